// INI open/read/write/close of a 10,000-key file, and beside it the same work
// on a plain std::map of strings written out with the same quoting, as the
// reference for what holding the file in memory costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/Globals.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "files/IniFile.h"

namespace {
constexpr int KEYS = 10000;
constexpr int SECTIONS = 10;

struct Sandbox {
    std::filesystem::path root;
    Sandbox() {
        Globals_StartUp();
        root = std::filesystem::temp_directory_path() / "marrowen-ini-bench";
        std::filesystem::create_directories(root / "game");
        std::filesystem::create_directories(root / "save");
        std::filesystem::current_path(root);
        File_SetGameDirectory((root / "game").c_str());
        File_SetSaveArea((root / "save").c_str());
        std::ofstream out(root / "game" / "bench.ini", std::ios::binary);
        for (int s = 0; s < SECTIONS; ++s) {
            out << "[section" << s << "]\r\n";
            for (int k = 0; k < KEYS / SECTIONS; ++k) out << "key" << k << "=" << (k * 0.5) << "\r\n";
        }
    }
    ~Sandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Sandbox& Box() {
    static Sandbox box;
    return box;
}

void BM_IniOpenReadWriteClose(benchmark::State& state) {
    Box();
    char section[32], key[32];
    for (auto _ : state) {
        Ini_Open("bench.ini");
        double sum = 0;
        for (int s = 0; s < SECTIONS; ++s) {
            std::snprintf(section, sizeof section, "section%d", s);
            for (int k = 0; k < KEYS / SECTIONS; ++k) {
                std::snprintf(key, sizeof key, "key%d", k);
                sum += Ini_ReadReal(section, key, 0);
                Ini_WriteReal(section, key, k + 1.0);
            }
        }
        benchmark::DoNotOptimize(sum);
        Memory_Free(Ini_Close());
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}
BENCHMARK(BM_IniOpenReadWriteClose)->Unit(benchmark::kMillisecond);

// Reference: parse lines into a std::map, read and replace every value, write
// the whole text back.
void BM_StdMapReference(benchmark::State& state) {
    Sandbox& box = Box();
    const auto in = box.root / "game" / "bench.ini";
    const auto out = box.root / "save" / "reference.ini";
    char key[32], value[64];
    for (auto _ : state) {
        std::map<std::string, std::map<std::string, std::string>> ini;
        std::ifstream f(in, std::ios::binary);
        std::string line, current;
        while (std::getline(f, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '[') {
                current = line.substr(1, line.find(']') - 1);
            } else if (auto eq = line.find('='); eq != std::string::npos) {
                ini[current][line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        double sum = 0;
        for (auto& [name, keys] : ini) {
            for (int k = 0; k < KEYS / SECTIONS; ++k) {
                std::snprintf(key, sizeof key, "key%d", k);
                auto& v = keys[key];
                sum += std::atof(v.c_str());
                std::snprintf(value, sizeof value, "%f", k + 1.0);
                v = value;
            }
        }
        benchmark::DoNotOptimize(sum);
        std::string text;
        for (auto& [name, keys] : ini) {
            text += "[" + name + "]\r\n";
            for (auto& [k, v] : keys) text += k + "=\"" + v + "\"\r\n";
        }
        std::ofstream(out, std::ios::binary) << text;
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}
BENCHMARK(BM_StdMapReference)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
