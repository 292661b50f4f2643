// ds_map set/get of 1,000,000 string keys against
// std::unordered_map<std::string, double>, and ds_list add/sort of
// 1,000,000 reals against std::vector + std::sort.
//
// A ds_map keeps the bucket count it was made with: 256 by default, or the
// size a script passes to ds_map_create. Every set and get walks its key's
// bucket chain, so with 256 buckets the cost grows with the square of the
// key count (1,000,000 keys take many minutes): that case is measured with
// 100,000 keys, beside std::unordered_map with as many.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/Globals.h"
#include "core/String.h"

namespace {

constexpr int KEYS = 1000000;

const std::vector<std::string>& KeyTexts() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k(KEYS);
        std::mt19937 random(11);
        for (std::string& key : k)
            key = "key_" + std::to_string(random()) + "_" + std::to_string(random() % 1000);
        return k;
    }();
    return keys;
}

// The keys as script string values, made once.
const std::vector<RValue>& KeyValues() {
    static const std::vector<RValue> keys = [] {
        std::vector<RValue> k(KEYS);
        for (size_t i = 0; i < k.size(); ++i) {
            k[i] = Value_Undefined();
            Value_SetString(&k[i], KeyTexts()[i].c_str());
        }
        return k;
    }();
    return keys;
}

void BM_DsMapSetGet(benchmark::State& state) {
    Globals_StartUp();
    const auto& keys = KeyValues();
    const int32_t buckets = int32_t(state.range(0));
    const int n = int(state.range(1));
    for (auto _ : state) {
        CDS_Map map(buckets);
        for (int i = 0; i < n; ++i) {
            RValue v = Value_Real(i);
            map.Set(&keys[size_t(i)], &v);
        }
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += map.Find(&keys[size_t(i)])->value.real;
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        map.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_UnorderedMapSetGet(benchmark::State& state) {
    const auto& keys = KeyTexts();
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::unordered_map<std::string, double> map;
        for (int i = 0; i < n; ++i) map[keys[size_t(i)]] = i;
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += map.find(keys[size_t(i)])->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

const std::vector<double>& Reals() {
    static const std::vector<double> reals = [] {
        std::vector<double> r(KEYS);
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> d(-1e6, 1e6);
        for (double& x : r) x = d(random);
        return r;
    }();
    return reals;
}

void BM_DsListAddSort(benchmark::State& state) {
    Globals_StartUp();
    const auto& reals = Reals();
    for (auto _ : state) {
        CDS_List list;
        for (double x : reals) {
            RValue v = Value_Real(x);
            list.Add(&v);
        }
        list.Sort(true);
        benchmark::DoNotOptimize(list.items[0].real);
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

void BM_VectorAddSort(benchmark::State& state) {
    const auto& reals = Reals();
    for (auto _ : state) {
        std::vector<double> list;
        for (double x : reals) list.push_back(x);
        std::sort(list.begin(), list.end());
        benchmark::DoNotOptimize(list[0]);
    }
    state.SetItemsProcessed(state.iterations() * KEYS);
}

}  // namespace

BENCHMARK(BM_DsMapSetGet)
    ->Args({1 << 20, KEYS})
    ->Args({256, KEYS / 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_UnorderedMapSetGet)->Arg(KEYS)->Arg(KEYS / 10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DsListAddSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorAddSort)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
