// Feeds arbitrary bytes to the zip extraction as an archive file: nothing
// may crash, and nothing may be written outside the destination folder of
// the save area.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "builtins/ZipExtract.h"
#include "core/Globals.h"
#include "files/FileLocations.h"

namespace {
std::filesystem::path s_Root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    s_Root = std::filesystem::temp_directory_path() / ("marrowen-zipfuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(s_Root / "game");
    std::filesystem::create_directories(s_Root / "save" / "out");
    File_SetGameDirectory((s_Root / "game").c_str());
    File_SetSaveArea((s_Root / "save").c_str());
    std::filesystem::current_path(s_Root / "game");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string archive = (s_Root / "game" / "input.zip").string();
    if (FILE* f = std::fopen(archive.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    char names[8][128];
    Zip_Extract("input.zip", "out", 8, 128, &names[0][0]);
    // Everything extracted stays under save/out.
    for (const auto& e : std::filesystem::directory_iterator(s_Root / "save"))
        if (e.path().filename() != "out") std::abort();
    std::error_code ec;
    std::filesystem::remove_all(s_Root / "save" / "out", ec);
    std::filesystem::create_directories(s_Root / "save" / "out", ec);
    return 0;
}
