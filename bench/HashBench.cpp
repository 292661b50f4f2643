// CHash against std::unordered_map: inserting and finding 1,000,000
// integer keys. CHash has a fixed bucket count, so both tables are sized for
// the keys up front (2^20 buckets; reserve for the standard map).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "core/Hash.h"

namespace {

constexpr int KEYS = 1000000;
constexpr int32_t BUCKETS = 1 << 20;

const std::vector<int32_t>& Keys() {
    static const std::vector<int32_t> keys = [] {
        std::vector<int32_t> k(KEYS);
        std::mt19937 random(7);
        for (int32_t& key : k) key = int32_t(random());
        return k;
    }();
    return keys;
}

int g_Value;

void BM_CHashInsert(benchmark::State& state) {
    const auto& keys = Keys();
    for (auto _ : state) {
        CHash<int> table(BUCKETS);
        for (int32_t k : keys) table.Insert(k, &g_Value);
        benchmark::DoNotOptimize(table.count);
        state.PauseTiming();
        table.Destroy(HASH_DISPOSE_NONE);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

void BM_UnorderedMapInsert(benchmark::State& state) {
    const auto& keys = Keys();
    for (auto _ : state) {
        std::unordered_map<int32_t, int*> table;
        table.reserve(KEYS);
        for (int32_t k : keys) table.emplace(k, &g_Value);
        benchmark::DoNotOptimize(table.size());
        state.PauseTiming();
        table = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

void BM_CHashFind(benchmark::State& state) {
    const auto& keys = Keys();
    CHash<int> table(BUCKETS);
    for (int32_t k : keys) table.Insert(k, &g_Value);
    for (auto _ : state) {
        int found = 0;
        for (int32_t k : keys) found += table.Find(k) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

void BM_UnorderedMapFind(benchmark::State& state) {
    const auto& keys = Keys();
    std::unordered_map<int32_t, int*> table;
    table.reserve(KEYS);
    for (int32_t k : keys) table.emplace(k, &g_Value);
    for (auto _ : state) {
        int found = 0;
        for (int32_t k : keys) found += table.find(k) != table.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

}  // namespace

BENCHMARK(BM_CHashInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CHashFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
