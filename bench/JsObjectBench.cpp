// The script object runtime of JavaScript mode beside Node.js run with
// --jitless (its interpreter only; `node`, a child process of the same run
// that times its own loops with process.hrtime):
//   property   get and set by name on an object of 8 properties, ns per
//              access (one get and one set are two), 1,000 rounds a pass
//   push       Array.prototype.push of 1,000,000 numbers, looked up and
//              called as a script calls it, ns per push
//   index      reading those 1,000,000 elements by number, ns per read
//   collect    one full collection over 1,000,000 live objects held by an
//              Array on the global object with 100,000 dropped beside
//              them, ms per pass (Node: gc() of --expose-gc over the same)
// Each Node figure is its median of five runs after a warm-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "JsModeBench.h"
#include "NodePeer.h"
#include "core/Globals.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

namespace {

constexpr int32_t ELEMENTS = 1000000;
constexpr int32_t LIVE = 1000000;
constexpr int32_t GARBAGE = 100000;
const char* const NAMES[8] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"};

// Time inside the timed loop only (the collections that clear the last
// pass's objects are left out).
struct Clock {
    std::chrono::steady_clock::time_point at;
    double ns = 0;
    void Start() { at = std::chrono::steady_clock::now(); }
    void Stop() { ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - at).count(); }
    double NsPer(double operations) const { return operations > 0 ? ns / operations : 0; }
};

void StartJsMode() { Bench_StartJsMode(); }

void BM_Property(benchmark::State& state) {
    StartJsMode();
    RValue holder;
    ZVObjectBase* o = JS_NewObject(&holder);
    for (int32_t i = 0; i < 8; ++i) {
        const RValue v = Value_Real(i);
        JS_Put(o, &v, NAMES[i], false);
    }
    g_GlobalObject->AddValueProperty("benchObject", &holder, 7);
    double sum = 0;
    Clock clock;
    constexpr int32_t ROUNDS = 1000;
    for (auto _ : state) {
        clock.Start();
        for (int32_t r = 0; r < ROUNDS; ++r) {
            for (int32_t i = 0; i < 8; ++i) {
                RValue v = JS_Unset();
                JS_Get(o, &v, NAMES[i]);
                v.real += 1;
                sum += v.real;
                JS_Put(o, &v, NAMES[i], false);
            }
        }
        clock.Stop();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_access"] = clock.NsPer(static_cast<double>(state.iterations()) * ROUNDS * 16);
}

// A new Array on the global object, filled by push as a script pushes.
ZVObjectBase* PushAll(int32_t count, const char* name) {
    RValue holder;
    ZVObjectBase* a = JS_NewArray(&holder, 0);
    g_GlobalObject->AddValueProperty(name, &holder, 7);
    RValue pushValue = JS_Unset();
    JS_Get(a, &pushValue, "push");
    CScriptRef* push = JS_FunctionOf(&pushValue);
    RValue result = Value_Undefined();
    for (int32_t i = 0; i < count; ++i) {
        RValue v = Value_Real(i);
        JS_CallFunction(a, &result, push, 1, &v);
    }
    return a;
}

void BM_Push(benchmark::State& state) {
    StartJsMode();
    Clock clock;
    for (auto _ : state) {
        clock.Start();
        PushAll(ELEMENTS, "benchPushed");
        clock.Stop();
        state.PauseTiming();
        ZVObject_CollectGarbage();  // the Array before this one goes
        state.ResumeTiming();
    }
    state.counters["ns_per_push"] = clock.NsPer(static_cast<double>(state.iterations()) * ELEMENTS);
}

void BM_Index(benchmark::State& state) {
    StartJsMode();
    RValue array = JS_ObjectValue(PushAll(ELEMENTS, "benchIndexed"));
    double sum = 0;
    Clock clock;
    for (auto _ : state) {
        clock.Start();
        RValue key = Value_Real(0), v = Value_Undefined();
        for (int32_t i = 0; i < ELEMENTS; ++i) {
            key.real = i;
            JS_Array_GetOwnElement(&array, &key, &v);
            sum += v.real;
        }
        clock.Stop();
    }
    if (sum <= 0) state.SkipWithError("the elements read back wrong");
    state.counters["ns_per_read"] = clock.NsPer(static_cast<double>(state.iterations()) * ELEMENTS);
}

void BM_Collect(benchmark::State& state) {
    StartJsMode();
    // The live objects: each an element of an Array the global object holds.
    RValue holder;
    ZVObjectBase* live = JS_NewArray(&holder, LIVE);
    g_GlobalObject->AddValueProperty("benchLive", &holder, 7);
    for (int32_t i = 0; i < LIVE; ++i) {
        RValue o;
        JS_NewObject(&o);
        JS_Array_Push(live, &o);
    }
    ZVObject_CollectGarbage();
    double total = 0;
    int64_t passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < GARBAGE; ++i) {
            RValue o;
            JS_NewObject(&o);
        }
        const uint64_t disposedBefore = g_CollectorCounters.disposed;
        state.ResumeTiming();
        ZVObject_CollectGarbage();
        state.PauseTiming();
        total += g_CollectorCounters.lastMilliseconds;
        ++passes;
        if (g_CollectorCounters.disposed - disposedBefore < GARBAGE) state.SkipWithError("the garbage was not freed");
        state.ResumeTiming();
    }
    state.counters["ms_per_pass"] = passes ? total / static_cast<double>(passes) : 0;
}

// The Node side: five timed runs of each part after a warm-up inside one
// `node --jitless --expose-gc` process; medians.
const char* const NODE_SCRIPT =
    "function med(f){f();const t=[];for(let k=0;k<5;k++){const s=process.hrtime.bigint();f();"
    "t.push(Number(process.hrtime.bigint()-s));}t.sort((a,b)=>a-b);return t[2];}"
    "const o={p0:0,p1:1,p2:2,p3:3,p4:4,p5:5,p6:6,p7:7};let sum=0;const R=200000;"
    "const prop=med(()=>{for(let r=0;r<R;r++){o.p0=o.p0+1;o.p1=o.p1+1;o.p2=o.p2+1;o.p3=o.p3+1;"
    "o.p4=o.p4+1;o.p5=o.p5+1;o.p6=o.p6+1;o.p7=o.p7+1;sum+=o.p7;}})/(R*16);"
    "let a;const push=med(()=>{a=[];for(let i=0;i<1000000;i++)a.push(i);})/1000000;"
    "const index=med(()=>{for(let i=0;i<1000000;i++)sum+=a[i];})/1000000;"
    "globalThis.live=[];for(let i=0;i<1000000;i++)live.push({});gc();const c=[];"
    "for(let k=0;k<6;k++){for(let i=0;i<100000;i++){let x={};}const s=process.hrtime.bigint();gc();"
    "if(k>0)c.push(Number(process.hrtime.bigint()-s));}c.sort((x,y)=>x-y);const collect=c[2]/1e6;"
    "console.log('property='+prop+' push='+push+' index='+index+' collect='+collect+' sum='+sum);";

void BM_Node(benchmark::State& state, const char* figure, const char* counter) {
    static const NodePeerRun run = NodePeer_Run("--expose-gc", NODE_SCRIPT);
    NodePeer_Report(state, run, figure, counter);
}

BENCHMARK(BM_Property);
BENCHMARK_CAPTURE(BM_Node, property, "property", "ns_per_access")->Iterations(1);
BENCHMARK(BM_Push)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, push, "push", "ns_per_push")->Iterations(1);
BENCHMARK(BM_Index)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, index, "index", "ns_per_read")->Iterations(1);
BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, collect, "collect", "ms_per_pass")->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
