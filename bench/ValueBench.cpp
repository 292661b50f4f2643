// The script value against plain C++ doing the same work: assign and release
// of reals, strings and arrays; string concatenation; array growth. Each
// value benchmark has its reference (double, std::string, std::vector) in
// the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Globals.h"
#include "core/RValue.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/ValueOps.h"

namespace {

constexpr const char* TEXT = "a text longer than any small-string buffer";

// Two sources assigned alternately into one target: every assign releases
// what the target held. The sources are released afterwards.
void AssignAlternately(benchmark::State& state, RValue (&src)[2]) {
    RValue dst = Value_Undefined();
    int i = 0;
    for (auto _ : state) {
        Value_Assign(&dst, &src[i ^= 1]);
        benchmark::DoNotOptimize(dst);
    }
    for (RValue* v : {&src[0], &src[1], &dst}) Value_Release(v);
}

void BM_AssignReal_Value(benchmark::State& state) {
    RValue src[2] = {Value_Real(1.5), Value_Real(2.5)};
    AssignAlternately(state, src);
}
void BM_AssignReal_Double(benchmark::State& state) {
    double src[2] = {1.5, 2.5};
    double dst = 0;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dst = src[i ^= 1]);
    }
}

void BM_AssignString_Value(benchmark::State& state) {
    RValue src[2];
    Value_MakeString(&src[0], TEXT);
    Value_MakeString(&src[1], TEXT);
    AssignAlternately(state, src);
}
void BM_AssignString_StdString(benchmark::State& state) {
    std::string src[2] = {TEXT, std::string(TEXT) + "!"};
    std::string dst;
    int i = 0;
    for (auto _ : state) {
        dst = src[i ^= 1];
        benchmark::DoNotOptimize(dst.data());
    }
}

// Arrays of 100 reals: the value shares by count, the vector copies.
void BM_AssignArray_Value(benchmark::State& state) {
    RValue src[2] = {Value_Undefined(), Value_Undefined()};
    for (RValue& a : src)
        for (int k = 0; k < 100; ++k) {
            RValue n = Value_Real(k);
            Value_SetIndexed(&a, &n, k);
        }
    AssignAlternately(state, src);
}
void BM_AssignArray_StdVector(benchmark::State& state) {
    std::vector<double> src[2] = {std::vector<double>(100, 1.0), std::vector<double>(100, 2.0)};
    std::vector<double> dst;
    int i = 0;
    for (auto _ : state) {
        dst = src[i ^= 1];
        benchmark::DoNotOptimize(dst.data());
    }
}

// Real arithmetic through the operators: the compiled code's a = a + b.
void BM_AddReals_Value(benchmark::State& state) {
    RValue a = Value_Real(0), b = Value_Real(1.25), sum;
    for (auto _ : state) {
        Value_Add(&sum, &a, &b);
        a = sum;
        benchmark::DoNotOptimize(a);
    }
}
void BM_AddReals_Double(benchmark::State& state) {
    double a = 0, b = 1.25;
    for (auto _ : state) {
        a = a + b;
        benchmark::DoNotOptimize(a);
    }
}

// s += "abc", 1000 times: a string value makes a new record each time (its
// text never changes), the builder and std::string append in place.
void BM_Concat1000_Value(benchmark::State& state) {
    for (auto _ : state) {
        RValue s;
        Value_MakeString(&s, "");
        for (int k = 0; k < 1000; ++k) Value_AddText(&s, "abc");
        benchmark::DoNotOptimize(s);
        Value_Release(&s);
    }
}
void BM_Concat1000_StringBuilder(benchmark::State& state) {
    for (auto _ : state) {
        StringBuilder b = {nullptr, 0, 0};
        for (int k = 0; k < 1000; ++k) StringBuilder_AppendText(&b, "abc");
        benchmark::DoNotOptimize(b.text);
        StringBuilder_Free(&b);
    }
}
void BM_Concat1000_StdString(benchmark::State& state) {
    for (auto _ : state) {
        std::string s;
        for (int k = 0; k < 1000; ++k) s += "abc";
        benchmark::DoNotOptimize(s.data());
    }
}

// 100,000 elements written in ascending order (rows of 32000, each growing by
// one element per write), written last-first (each row sized by its first
// write), and pushed onto a vector.
void BM_Grow100k_ValueAscending(benchmark::State& state) {
    for (auto _ : state) {
        RValue a = Value_Undefined();
        RValue n = Value_Real(1);
        for (int32_t k = 0; k < 100000; ++k) Value_SetIndexed(&a, &n, k);
        benchmark::DoNotOptimize(a);
        Value_Release(&a);
    }
}
void BM_Grow100k_ValueLastFirst(benchmark::State& state) {
    for (auto _ : state) {
        RValue a = Value_Undefined();
        RValue n = Value_Real(1);
        for (int32_t k = 99999; k >= 0; --k) Value_SetIndexed(&a, &n, k);
        benchmark::DoNotOptimize(a);
        Value_Release(&a);
    }
}
void BM_Grow100k_StdVector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> v;
        for (int32_t k = 0; k < 100000; ++k) v.push_back(1.0);
        benchmark::DoNotOptimize(v.data());
    }
}

}  // namespace

BENCHMARK(BM_AssignReal_Value);
BENCHMARK(BM_AssignReal_Double);
BENCHMARK(BM_AssignString_Value);
BENCHMARK(BM_AssignString_StdString);
BENCHMARK(BM_AssignArray_Value);
BENCHMARK(BM_AssignArray_StdVector);
BENCHMARK(BM_AddReals_Value);
BENCHMARK(BM_AddReals_Double);
BENCHMARK(BM_Concat1000_Value);
BENCHMARK(BM_Concat1000_StringBuilder);
BENCHMARK(BM_Concat1000_StdString);
BENCHMARK(BM_Grow100k_ValueAscending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grow100k_ValueLastFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grow100k_StdVector)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Globals_StartUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
