// String.prototype.split and replace of JavaScript mode on a 10 MB text,
// beside Node.js run with --jitless (its interpreter only; `node`, a child
// process of the same run that times its own calls with process.hrtime):
//   split_text     text.split(" "): about 1,700,000 pieces
//   split_pattern  text.split(/\s+/)
//   replace_global text.replace(/([aeiou])/g, "<$1>"): about 2,300,000
//                  matches, each with a capture and a template
// Both sides make the same text (words of 1 to 8 letters from one
// generator, a line break after every twelfth word) and call the methods as
// a script calls them: looked up on String.prototype, `this` the string's
// wrapper. Figures are ms per call after a warm-up call; each Node figure is
// its median of five runs after a warm-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "JsModeBench.h"
#include "NodePeer.h"
#include "core/Globals.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsRegExp.h"
#include "js/JsValue.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

namespace {

constexpr size_t TEXT_BYTES = 10 * 1000 * 1000;

void StartJsMode() { Bench_StartJsMode(); }

// The text both sides make: the generator's next number picks each word's
// length and letters.
const std::string& Text() {
    static std::string text;
    if (!text.empty()) return text;
    int64_t x = 1;
    auto next = [&x] { return x = x * 48271 % 2147483647; };
    for (int words = 0; text.size() < TEXT_BYTES; ++words) {
        const int64_t length = 1 + next() % 8;
        for (int64_t i = 0; i < length; ++i) text += static_cast<char>('a' + next() % 26);
        text += words % 12 == 11 ? '\n' : ' ';
    }
    return text;
}

// Calls String.prototype[method] with the text's wrapper as this; the
// result's element count (split) or byte length (replace).
double CallOnText(const char* method, RValue* args, int32_t argc) {
    RValue text;
    Value_MakeString(&text, Text().c_str());
    text.flags = 0;
    RValue wrapper = Value_Undefined();
    F_JS_ToObject(&wrapper, &text);
    RValue f = JS_Unset();
    JS_Get(wrapper.obj, &f, method);
    RValue result = Value_Undefined();
    JS_Call(wrapper.obj, &result, &f, argc, args);
    double measure = 0;
    if (ZVObjectBase* elements = JS_ObjectOf(&result) ? JS_ElementsOf(result.obj) : nullptr)
        measure = elements->slotCount;
    else if (Value_Kind(&result) == VALUE_STRING)
        measure = result.str->length;
    Value_Release(&result);
    Value_Release(&text);
    return measure;
}

RValue NewRegExp(const char* pattern, const char* flags) {
    RValue args[2];
    Value_MakeString(&args[0], pattern);
    Value_MakeString(&args[1], flags);
    args[0].flags = args[1].flags = 0;
    RValue rx = Value_Undefined();
    JS_RegExp_Construct(&rx, nullptr, nullptr, 2, args);
    Value_Release(&args[0]);
    Value_Release(&args[1]);
    g_GlobalObject->AddValueProperty("benchPattern", &rx, 7);  // kept from the collector
    return rx;
}

void Run(benchmark::State& state, const char* method, RValue* args, int32_t argc, const char* counter) {
    // A warm-up call, as on the Node side: the heap grows to the size the
    // timed calls reuse.
    double measure = CallOnText(method, args, argc);
    ZVObject_CollectGarbage();
    for (auto _ : state) {
        measure = CallOnText(method, args, argc);
        state.PauseTiming();
        ZVObject_CollectGarbage();
        state.ResumeTiming();
    }
    state.counters[counter] = measure;
}

void BM_SplitText(benchmark::State& state) {
    StartJsMode();
    Text();
    RValue separator;
    Value_MakeString(&separator, " ");
    separator.flags = 0;
    Run(state, "split", &separator, 1, "pieces");
    Value_Release(&separator);
}

void BM_SplitPattern(benchmark::State& state) {
    StartJsMode();
    Text();
    RValue rx = NewRegExp("\\s+", "");
    Run(state, "split", &rx, 1, "pieces");
}

void BM_ReplaceGlobal(benchmark::State& state) {
    StartJsMode();
    Text();
    RValue args[2] = {NewRegExp("([aeiou])", "g"), Value_Undefined()};
    Value_MakeString(&args[1], "<$1>");
    args[1].flags = 0;
    Run(state, "replace", args, 2, "bytes");
    Value_Release(&args[1]);
}

const char* const NODE_SCRIPT =
    "function med(f){f();const t=[];for(let k=0;k<5;k++){const s=process.hrtime.bigint();f();"
    "t.push(Number(process.hrtime.bigint()-s));}t.sort((a,b)=>a-b);return t[2]/1e6;}"
    "let x=1;const next=()=>(x=x*48271%2147483647);const parts=[];let n=0;"
    "for(let w=0;n<10000000;w++){const l=1+next()%8;let s='';for(let i=0;i<l;i++)"
    "s+=String.fromCharCode(97+next()%26);s+=w%12==11?'\\n':' ';parts.push(s);n+=s.length;}"
    "const text=parts.join('');let keep=0;"
    "const a=med(()=>{keep+=text.split(' ').length;});"
    "const b=med(()=>{keep+=text.split(/\\s+/).length;});"
    "const c=med(()=>{keep+=text.replace(/([aeiou])/g,'<$1>').length;});"
    "console.log('split_text='+a+' split_pattern='+b+' replace_global='+c+' keep='+keep);";

void BM_Node(benchmark::State& state, const char* figure) {
    static const NodePeerRun run = NodePeer_Run("", NODE_SCRIPT);
    NodePeer_Report(state, run, figure, "ms_per_call");
}

BENCHMARK(BM_SplitText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, split_text, "split_text")->Iterations(1);
BENCHMARK(BM_SplitPattern)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, split_pattern, "split_pattern")->Iterations(1);
BENCHMARK(BM_ReplaceGlobal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Node, replace_global, "replace_global")->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
