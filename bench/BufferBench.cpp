// Writing and reading 100 MB of u32 items through a binary buffer against
// memcpy of the same bytes: item by item (the path of buffer_write and
// buffer_read) and in bulk (fill, raw bytes, copy to memory).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/Globals.h"
#include "buffers/Buffer.h"

namespace {

constexpr int32_t BYTES = 100 * 1024 * 1024;
constexpr int32_t ITEMS = BYTES / 4;

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(BYTES, 1), b(BYTES);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        std::memcpy(b.data(), a.data(), BYTES);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_BufferWriteItems(benchmark::State& state) {
    Globals_StartUp();
    Buffer_Standard buffer(BYTES, BUFFER_FIXED, 4);
    RValue v = Value_Real(7);
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        for (int32_t i = 0; i < ITEMS; ++i) {
            v.real = i;
            buffer.Write(BUFFER_U32, &v);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_BufferReadItems(benchmark::State& state) {
    Globals_StartUp();
    Buffer_Standard buffer(BYTES, BUFFER_FIXED, 4);
    RValue v = Value_Undefined();
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        int64_t sum = 0;
        for (int32_t i = 0; i < ITEMS; ++i) {
            buffer.Read(BUFFER_U32, &v);
            sum += v.i64;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_BufferFill(benchmark::State& state) {
    Globals_StartUp();
    Buffer_Standard buffer(BYTES, BUFFER_FIXED, 4);
    RValue v = Value_Real(0x01020304);
    for (auto _ : state) {
        buffer.Fill(0, -1, BUFFER_U32, &v, -1, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES));
}

void BM_BufferWriteBytesReadBack(benchmark::State& state) {
    Globals_StartUp();
    std::vector<uint32_t> items(ITEMS, 7), back(ITEMS);
    Buffer_Standard buffer(BYTES, BUFFER_FIXED, 4);
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        buffer.WriteBytes(items.data(), 4, ITEMS);
        buffer.Seek(BUFFER_SEEK_START, 0);
        buffer.ReadBytes(back.data(), 4, ITEMS);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BYTES) * 2);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferWriteItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferReadItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferWriteBytesReadBack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
