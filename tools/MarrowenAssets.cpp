// marrowen-assets: makes the game's data-file description from assets/ and
// checks a built data file against the game's rules.
//
//   marrowen-assets generate ASSETS_DIR OUT_DIR
//   marrowen-assets check DATA_FILE ASSETS_DIR CODE_DIR
//
// Exit codes: 0 done, 1 an asset error or a broken rule, 2 a usage error.
#include <cstdio>
#include <cstring>
#include <exception>

#include "assets/GameChecks.h"
#include "assets/GameGenerate.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: marrowen-assets generate ASSETS_DIR OUT_DIR\n"
                 "       marrowen-assets check DATA_FILE ASSETS_DIR CODE_DIR\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && !std::strcmp(argv[1], "generate")) {
            Game_Generate(argv[2], argv[3]);
            return 0;
        }
        if (argc == 5 && !std::strcmp(argv[1], "check")) {
            const std::vector<std::string> problems = Game_Check(argv[2], argv[3], argv[4]);
            for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", argv[2], p.c_str());
            return problems.empty() ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowen-assets: %s\n", e.what());
        return 1;
    }
    return Usage();
}
