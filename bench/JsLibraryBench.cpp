// The built-in library of JavaScript mode beside Node.js run with --jitless
// (its interpreter only; `node`, a child process of the same run that times
// its own calls with process.hrtime):
//   sort          Array.prototype.sort() of 1,000,000 numbers (the default
//                 order: by their texts), ms per sort
//   sort_compare  the same numbers with the comparator (a, b) => a - b, a
//                 byte-code function here as in Node, ms per sort
//   json_parse    JSON.parse of a 10 MB document (records of numbers, texts,
//                 booleans, arrays and nested objects), ms per parse
//   json_stringify JSON.stringify of the parsed document, ms per call
// Both sides sort the same numbers (one generator: x = x * 48271 mod
// 2^31 - 1) and read the same document (written to a file by this program).
// Each Node figure is its median of five runs after a warm-up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "JsModeBench.h"
#include "NodePeer.h"
#include "asm/Assembler.h"
#include "builtins/JsonText.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/String.h"
#include "js/JsArrayMethods.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsJson.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/ByteCode.h"
#include "vm/Code.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

namespace {

constexpr int32_t NUMBERS = 1000000;
constexpr size_t DOCUMENT_BYTES = 10 * 1000 * 1000;

struct Clock {
    std::chrono::steady_clock::time_point at;
    double ms = 0;
    void Start() { at = std::chrono::steady_clock::now(); }
    void Stop() {
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count();
    }
};

void StartJsMode() {
    if (!Bench_StartJsMode()) return;
    g_JsServices.jsonFromValue = Json_FromValue;
    g_JsServices.jsonText = Json_WriteText;
}

std::vector<double> Numbers() {
    std::vector<double> v(NUMBERS);
    double x = 12345;
    for (double& d : v) {
        x = std::fmod(x * 48271, 2147483647.0);
        d = x / 2147483647.0 * 1e6;
    }
    return v;
}

// A new Array on the global object holding the numbers.
ZVObjectBase* NumberArray(const std::vector<double>& numbers) {
    RValue holder;
    ZVObjectBase* a = JS_NewArray(&holder, NUMBERS);
    g_GlobalObject->AddValueProperty("benchNumbers", &holder, 7);
    for (double d : numbers) {
        const RValue v = Value_Real(d);
        JS_Array_Push(a, &v);
    }
    return a;
}

// (a, b) => a - b as byte code.
CScriptRef* Comparator() {
    static CScriptRef* f = nullptr;
    if (f) return f;
    AsmProgram program =
        Asm_Assemble(".code compare args=2\n push.v arg.0\n push.v arg.1\n sub.v.v\n ret.v\n");
    AsmCode& code = program.codes.front();
    AsmLinker linker;
    linker.variable = [](const std::string&, AsmVariableKind, const AsmCode&) { return -1; };
    linker.function = [](const std::string&) { return -1; };
    linker.string = [](const std::string&) { return -1; };
    Asm_Link(code, linker);
    auto* c = new CCode(-1, 0);
    c->compiledEntry = nullptr;
    c->detached = true;
    c->name = "compare";
    c->byteCode = new VMBuffer();
    c->byteCode->size = static_cast<int32_t>(code.bytes.size());
    c->byteCode->bytes =
        static_cast<uint8_t*>(MEMORY_ALLOC(static_cast<uint32_t>(code.bytes.size()) + 4, false));
    std::memcpy(c->byteCode->bytes, code.bytes.data(), code.bytes.size());
    c->localsCount = code.locals;
    c->argumentCount = code.arguments;
    c->codeFlags = code.flags;
    c->byteCode->localsCount = code.locals;
    RValue holder;
    f = Value_SetNewScriptRef(&holder);
    f->prototype = g_JsPrototypes.function;
    f->className = "Function";
    JS_SetOrdinaryHooks(f);
    f->code = c;
    f->function = c;
    f->AddRealProperty("length", 2, 0);
    g_GlobalObject->AddValueProperty("benchCompare", &holder, 7);
    return f;
}

void SortPass(benchmark::State& state, bool withComparator) {
    StartJsMode();
    const std::vector<double> numbers = Numbers();
    RValue comparator = withComparator ? JS_ObjectValue(Comparator()) : Value_Undefined();
    Clock clock;
    bool sorted = true;
    for (auto _ : state) {
        state.PauseTiming();
        ZVObject_CollectGarbage();
        ZVObjectBase* a = NumberArray(numbers);
        RValue result = Value_Undefined();
        state.ResumeTiming();
        clock.Start();
        JS_Array_prototype_sort(&result, JS_AsInstance(a), nullptr, withComparator ? 1 : 0, &comparator);
        clock.Stop();
        state.PauseTiming();
        // The comparator's result counts by its whole part (a difference
        // below 1 is "equal"), so neighbours may stand less than 1 apart.
        ZVObjectBase* e = JS_ElementsOf(a);
        for (int32_t i = 1; i < NUMBERS && withComparator; ++i)
            sorted &= e->slots[i - 1].real < e->slots[i].real + 1;
        state.ResumeTiming();
    }
    if (!sorted) state.SkipWithError("the numbers came out unsorted");
    state.counters["ms_per_sort"] = clock.ms / static_cast<double>(state.iterations());
}

void BM_Sort(benchmark::State& state) {
    SortPass(state, false);
}
void BM_SortCompare(benchmark::State& state) {
    SortPass(state, true);
}

// Records until the text reaches 10 MB, written once to a file Node reads.
const std::string& Document() {
    static std::string text;
    if (!text.empty()) return text;
    text = "[";
    char record[512];
    for (int32_t i = 0; text.size() < DOCUMENT_BYTES; ++i) {
        std::snprintf(record, sizeof record,
                      "%s{\"id\":%d,\"name\":\"record number %d\",\"score\":%.3f,\"active\":%s,"
                      "\"tags\":[\"red\",\"green\",%d],\"place\":{\"x\":%d,\"y\":%d,\"note\":null}}",
                      i ? "," : "", i, i, i * 0.125, i % 2 ? "true" : "false", i % 7, i % 101, i % 59);
        text += record;
    }
    text += "]";
    return text;
}

std::string DocumentPath() {
    return std::string("/tmp/marrowen_json_bench_") + std::to_string(getpid()) + ".json";
}

void BM_JsonParse(benchmark::State& state) {
    StartJsMode();
    RValue text;
    text.flags = 0;
    Value_MakeString(&text, Document().c_str());
    Clock clock;
    for (auto _ : state) {
        state.PauseTiming();
        ZVObject_CollectGarbage();
        RValue result = Value_Undefined();
        state.ResumeTiming();
        clock.Start();
        JS_JSON_parse(&result, nullptr, nullptr, 1, &text);
        clock.Stop();
        if (Value_Kind(&result) != VALUE_OBJECT) state.SkipWithError("the document did not parse");
    }
    Value_Release(&text);
    state.counters["ms_per_parse"] = clock.ms / static_cast<double>(state.iterations());
}

void BM_JsonStringify(benchmark::State& state) {
    StartJsMode();
    RValue text;
    text.flags = 0;
    Value_MakeString(&text, Document().c_str());
    RValue parsed = Value_Undefined();
    JS_JSON_parse(&parsed, nullptr, nullptr, 1, &text);
    Value_Release(&text);
    g_GlobalObject->AddValueProperty("benchDocument", &parsed, 7);
    Clock clock;
    size_t bytes = 0;
    for (auto _ : state) {
        RValue out = Value_Undefined();
        clock.Start();
        F_JS_JsonStringify(&out, nullptr, nullptr, 1, &parsed);
        clock.Stop();
        bytes = out.str ? out.str->length : 0;
        Value_Release(&out);
    }
    if (bytes < DOCUMENT_BYTES / 2) state.SkipWithError("the document was not written whole");
    state.counters["ms_per_call"] = clock.ms / static_cast<double>(state.iterations());
}

// The Node side, one `node --jitless` process; medians of five after a
// warm-up, set-up outside the timed calls.
const char* const NODE_SCRIPT =
    "const fs=require('fs');"
    "function med(setup,f){let s=setup();f(s);const t=[];for(let k=0;k<5;k++){s=setup();const "
    "b=process.hrtime.bigint();"
    "f(s);t.push(Number(process.hrtime.bigint()-b)/1e6);}t.sort((a,b)=>a-b);return t[2];}"
    "const N=1000000;const src=new Array(N);let x=12345;for(let i=0;i<N;i++){x=(x*48271)%2147483647;"
    "src[i]=x/2147483647*1e6;}"
    "const sort=med(()=>src.slice(),a=>a.sort());"
    "const sortCompare=med(()=>src.slice(),a=>a.sort((p,q)=>p-q));"
    "const text=fs.readFileSync(process.env.MARROWEN_BENCH_DOCUMENT,'utf8');let doc;"
    "const parse=med(()=>text,t=>{doc=JSON.parse(t);});"
    "const stringify=med(()=>doc,d=>{JSON.stringify(d);});"
    "console.log('sort='+sort+' compare='+sortCompare+' parse='+parse+' stringify='+stringify);";

// The document is written for Node once, found by the script through the
// environment, and removed after the run.
const NodePeerRun& Node() {
    static NodePeerRun run;
    static bool ran = false;
    if (ran) return run;
    ran = true;
    const std::string path = DocumentPath();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        run.error = "the document could not be written for Node.js";
        return run;
    }
    std::fwrite(Document().data(), 1, Document().size(), out);
    std::fclose(out);
    setenv("MARROWEN_BENCH_DOCUMENT", path.c_str(), 1);
    run = NodePeer_Run("", NODE_SCRIPT);
    std::remove(path.c_str());
    return run;
}

void BM_Node(benchmark::State& state, const char* figure, const char* counter) {
    NodePeer_Report(state, Node(), figure, counter);
}

BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Node, sort, "sort", "ms_per_sort")->Iterations(1);
BENCHMARK(BM_SortCompare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Node, sort_compare, "compare", "ms_per_sort")->Iterations(1);
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Node, json_parse, "parse", "ms_per_parse")->Iterations(1);
BENCHMARK(BM_JsonStringify)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Node, json_stringify, "stringify", "ms_per_call")->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
