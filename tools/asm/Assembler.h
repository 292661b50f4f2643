// The assembler and disassembler of the runtime's byte code: a readable
// text form, one instruction a line, in and out of the interpreter's words.
//
// The text form (docs/bytecode.md has the whole of it):
//
//   ; a comment runs to the end of the line
//   .instance vx vy          game-wide user instance variables
//   .global score            game-wide user global variables
//   .code name [locals=N] [args=N] [flags=N]
//   .locals i n              this code's local variable names
//   loop:                    a label
//       push.v self.vx       mnemonic, type suffixes (first type, then second)
//       push.d 1.5
//       add.v.d              left value + right real
//       pop.v.v self.vx      destination type, then source type
//       b loop
//
// Names are resolved by a later step, so that the same assembled code can
// be linked in place (tests) or laid into a data file whose variable and
// function chunks bind the names at load (the builder): every reference
// site is listed with its name, and its operand holds 0 until linked.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class AsmError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a variable name is, by its declarations.
enum class AsmVariableKind { Builtin, Instance, Global, Local };

struct AsmVariableRef {
    uint32_t offset;  // of the instruction; its reference word follows it
    std::string name;
    AsmVariableKind kind;
};
struct AsmFunctionRef {
    uint32_t offset;  // of the call instruction; the function id follows it
    std::string name;
};
struct AsmStringRef {
    uint32_t offset;  // of the push instruction; the string index follows it
    std::string text;
};

struct AsmCode {
    std::string name;
    int32_t locals = 0;     // local slots (at least the named locals)
    int32_t arguments = 0;  // the argument word's count (13 bits)
    int32_t flags = 0;      // the argument word's code flags (3 bits)
    std::vector<std::string> localNames;
    std::vector<uint8_t> bytes;
    std::vector<AsmVariableRef> variables;
    std::vector<AsmFunctionRef> functions;
    std::vector<AsmStringRef> strings;
    // {byte-code offset, byte position of the instruction's line in the
    // source text}: the code's debug table.
    std::vector<std::pair<int32_t, int32_t>> lines;
    std::string source;  // the text of this code, from its .code line on
};

struct AsmProgram {
    std::vector<std::string> instanceVariables;
    std::vector<std::string> globalVariables;
    std::vector<AsmCode> codes;
};

// Raises AsmError naming the line.
AsmProgram Asm_Assemble(const std::string& text);

// Writes ids into the reference sites: variable ids (-1 unknown), function
// call ids (-1 unknown) and string-table indices.
struct AsmLinker {
    std::function<int32_t(const std::string& name, AsmVariableKind kind, const AsmCode& code)> variable;
    std::function<int32_t(const std::string& name)> function;
    std::function<int32_t(const std::string& text)> string;
};
void Asm_Link(AsmCode& code, const AsmLinker& linker);

// The text of a code's byte code. With the code's reference lists (as the
// assembler or a data file's chunks give them) operands print as names;
// without, as raw words ("ref 0x...", "#id", "#index"). Assembling the text
// gives the same bytes and references back.
std::string Asm_Disassemble(const AsmCode& code);
// The same for a whole program: its declarations, then every code.
std::string Asm_DisassembleProgram(const AsmProgram& program);
