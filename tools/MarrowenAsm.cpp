// marrowen-asm: the byte-code assembler and disassembler on the command line.
//
//   marrowen-asm check FILE.asm        assembles; reports the first error
//   marrowen-asm disassemble FILE      the text of FILE.asm (assembled and
//                                      turned back) or of the byte code of
//                                      a data file, names restored
//
// Exit codes: 0 done, 1 an error in the input, 2 a usage error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "asm/Assembler.h"
#include "builder/Builder.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: marrowen-asm check FILE.asm\n"
                 "       marrowen-asm disassemble FILE.asm|DATAFILE\n");
    return 2;
}

bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "check") && std::strcmp(argv[1], "disassemble"))) return Usage();
    std::string text;
    if (!ReadFile(argv[2], text)) {
        std::fprintf(stderr, "marrowen-asm: cannot read %s\n", argv[2]);
        return 1;
    }
    try {
        const bool dataFile = text.compare(0, 4, "FORM") == 0;
        const AsmProgram program = dataFile ? Builder_ReadByteCode(std::vector<uint8_t>(text.begin(), text.end()))
                                            : Asm_Assemble(text);
        if (!std::strcmp(argv[1], "check")) {
            size_t bytes = 0;
            for (const AsmCode& c : program.codes) bytes += c.bytes.size();
            std::printf("%s: %zu code%s, %zu bytes\n", argv[2], program.codes.size(), program.codes.size() == 1 ? "" : "s", bytes);
        } else {
            std::fputs(Asm_DisassembleProgram(program).c_str(), stdout);
        }
    } catch (const AsmError& e) {
        std::fprintf(stderr, "marrowen-asm: %s: %s\n", argv[2], e.what());
        return 1;
    } catch (const BuildError& e) {
        std::fprintf(stderr, "marrowen-asm: %s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
