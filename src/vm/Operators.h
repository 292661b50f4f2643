// The operand protocol of the interpreter's operators, shared by their
// handlers and the verifier.
#pragma once

#include <cstdint>

// The slot type a binary operator's result takes (from its declared pair and
// mode): a typed slot, a value slot, or -1 when the pair has no result slot
// (the handler then raises its error).
int32_t VM_BinaryResultType(int32_t handler, uint32_t word);
// The slot type neg and not leave: the operand's own in the plain forms.
int32_t VM_UnaryResultType(int32_t handler, uint32_t word);
// Whether the instruction takes its member's object-mode form.
bool VM_ObjectModeForm(int32_t handler, uint32_t word);
