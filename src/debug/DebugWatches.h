// Watches and breakpoints of the debugger. The debugger compiles every
// watch and breakpoint condition to byte code and sends it with fix-ups:
// variable and function sites that only the game can resolve by name, and
// sites of the expression's own string constants. The game patches the
// code, verifies it like any byte code, and runs it in the context of the
// script that is stopped, or else of the evaluation instance.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct CStream;
struct VMBuffer;

// Command 10: u32 W, W x {u32 id, expression} -> u32 W, W x {u32 id, value}.
void Debug_EvaluateWatches(CStream* request, CStream* reply);
// Command 9 (the whole request): u32 count, count x {u64 address, u32 set,
// and in version-2 games u32 L and L condition bytes}.
void Debug_SetBreakpoints(const uint8_t* request, int32_t size);
// Reads one expression from the stream, patches and runs it.
void Debug_EvaluateCondition(RValue* result, CStream* in);
// The interpreter's hook for a breakpoint condition block.
void Debug_EvaluateConditionBytes(RValue* result, const uint8_t* condition, int32_t length);
// Runs patched code; result unset when it leaves nothing, the string
// "Unable to evaluate" when it failed.
void Debug_EvaluateCode(const char* text, VMBuffer* code, RValue* result);
