// Memory_Alloc / Memory_Free against the C library's malloc / free, single
// threaded, for the sizes the pools serve (8-256 bytes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/Memory.h"

namespace {

struct Manager {
    static void* Alloc(uint32_t n) { return Memory_Alloc(n, __FILE__, __LINE__, false); }
    static void Free(void* p) { Memory_Free(p); }
};
struct CLibrary {
    static void* Alloc(uint32_t n) { return std::malloc(n); }
    static void Free(void* p) { std::free(p); }
};

// One allocation and its free, back to back.
template <typename A>
void BM_AllocFree(benchmark::State& state) {
    const auto size = uint32_t(state.range(0));
    for (auto _ : state) {
        void* p = A::Alloc(size);
        benchmark::DoNotOptimize(p);
        A::Free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

// 4096 live blocks of mixed sizes 8-256, freed in a scattered order.
template <typename A>
void BM_MixedBatch(benchmark::State& state) {
    constexpr int N = 4096;
    std::vector<uint32_t> sizes(N);
    std::vector<int> order(N);
    uint32_t seed = 12345;
    for (int i = 0; i < N; ++i) {
        seed = seed * 1664525u + 1013904223u;
        sizes[i] = 8 + (seed >> 8) % 249;
        order[i] = i;
    }
    for (int i = N - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(order[i], order[(seed >> 8) % uint32_t(i + 1)]);
    }
    std::vector<void*> blocks(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) blocks[i] = A::Alloc(sizes[i]);
        benchmark::ClobberMemory();
        for (int i = 0; i < N; ++i) A::Free(blocks[order[i]]);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_AllocFree, Manager)->Arg(8)->Arg(24)->Arg(64)->Arg(256);
BENCHMARK_TEMPLATE(BM_AllocFree, CLibrary)->Arg(8)->Arg(24)->Arg(64)->Arg(256);
BENCHMARK_TEMPLATE(BM_MixedBatch, Manager);
BENCHMARK_TEMPLATE(BM_MixedBatch, CLibrary);

BENCHMARK_MAIN();
