// MD5 and SHA-1 of 100 MB against the system's md5sum and sha1sum on a file
// of the same bytes (kept in the page cache by the first run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Checksum.h"

namespace {

constexpr int32_t BYTES = 100 * 1024 * 1024;

const std::vector<uint8_t>& Data() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(BYTES);
        std::mt19937 random(3);
        for (uint8_t& b : d) b = uint8_t(random());
        return d;
    }();
    return data;
}

const std::string& DataFile() {
    static const std::string path = [] {
        std::string p = "/tmp/marrowen-checksum-bench.bin";
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(Data().data()), BYTES);
        return p;
    }();
    return path;
}

void BM_Md5(benchmark::State& state) {
    const auto& d = Data();
    for (auto _ : state) {
        MD5_Context ctx;
        MD5_Init(&ctx);
        MD5_Update(&ctx, d.data(), BYTES);
        MD5_Final(&ctx);
        benchmark::DoNotOptimize(ctx.digest[0]);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_Sha1(benchmark::State& state) {
    const auto& d = Data();
    for (auto _ : state) {
        SHA1_Context ctx;
        SHA1_Init(&ctx);
        SHA1_Update(&ctx, d.data(), BYTES);
        SHA1_Finish(&ctx);
        benchmark::DoNotOptimize(ctx.hash[0]);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

// The command's wall time, including its start-up and the file read.
void RunTool(benchmark::State& state, const char* tool) {
    const std::string command = std::string(tool) + " " + DataFile() + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("tool not available");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("tool failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_Md5sumTool(benchmark::State& state) {
    RunTool(state, "md5sum");
}
void BM_Sha1sumTool(benchmark::State& state) {
    RunTool(state, "sha1sum");
}

}  // namespace

BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5sumTool)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1sumTool)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
