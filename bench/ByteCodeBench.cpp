// Three programs run by the byte-code interpreter, each beside the same
// program in Lua 5.4 (`lua5.4`, run as a child process in the same run that
// times its own loop with os.clock):
//   fib       recursive fib(27), a script calling itself
//   add       10 million real additions into a local
//   array     100,000 writes of a local array, then 100,000 reads
// Each reports ms per run; the Lua side's figure is its median of five.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asm/Assembler.h"
#include "core/Console.h"
#include "core/Error.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "vm/BuiltinVariable.h"
#include "vm/ByteCode.h"
#include "vm/Code.h"
#include "vm/GameGlobals.h"
#include "vm/GameLink.h"
#include "vm/Interpreter.h"
#include "vm/Object.h"
#include "vm/VariableNames.h"

namespace {

const char* const FIB = R"(
.code main
    push.d 27
    conv.d.v
    call.i fib 1
    ret.v
.code fib args=1
    push.v arg.0
    push.d 2
    set.d.v lt
    bf recurse
    push.v arg.0
    ret.v
recurse:
    push.v arg.0
    push.d 1
    sub.d.v
    call.i fib 1
    push.v arg.0
    push.d 2
    sub.d.v
    call.i fib 1
    add.v.v
    ret.v
)";

const char* const ADD = R"(
.code main locals=2
.locals s i
    push.d 0
    pop.v.d local.s
    push.d 0
    pop.v.d local.i
loop:
    push.l.v s
    push.d 1.5
    add.d.v
    pop.v.v local.s
    push.l.v i
    push.d 1
    add.d.v
    pop.v.v local.i
    push.l.v i
    push.d 10000000
    set.d.v lt
    bt loop
    push.l.v s
    ret.v
)";

const char* const ARRAY = R"(
.code main locals=3
.locals a i s
    push.d 0
    pop.v.d local.s
    push.d 0
    pop.v.d local.i
write:
    push.l.v i
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
    push.l.v i
    push.d 1
    add.d.v
    pop.v.v local.i
    push.l.v i
    push.d 100000
    set.d.v lt
    bt write
    push.d 0
    pop.v.d local.i
read:
    push.l.v s
    push.l.v i
    conv.v.i
    push.v local.a[]
    add.v.v
    pop.v.v local.s
    push.l.v i
    push.d 1
    add.d.v
    pop.v.v local.i
    push.l.v i
    push.d 100000
    set.d.v lt
    bt read
    push.l.v s
    ret.v
)";

const char* const LUA_FIB =
    "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end "
    "local function run() return fib(27) end";
const char* const LUA_ADD =
    "local function run() local s = 0.0 for i = 0, 9999999 do s = s + 1.5 end return s end";
const char* const LUA_ARRAY =
    "local function run() local a = {} for i = 0, 99999 do a[i] = i end "
    "local s = 0 for i = 0, 99999 do s = s + a[i] end return s end";

// The loaded program: its codes, bound in place like the tests' fixture.
struct Program {
    std::vector<std::unique_ptr<CCode>> codes;
    std::vector<std::string> names;
    CCode* main = nullptr;
};
Program* s_Program = nullptr;

bool ScriptCode(int32_t script, CCode** code, const char** name) {
    if (!s_Program || script < 0 || size_t(script) + 1 >= s_Program->codes.size()) return false;
    *code = s_Program->codes[size_t(script) + 1].get();
    *name = s_Program->names[size_t(script) + 1].c_str();
    return true;
}
int32_t LocalSlots() { return 16; }

void StartUp() {
    static bool done = false;
    if (done) return;
    done = true;
    Globals_StartUp();
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_OutputConsole = &quiet;
    g_TraceConsole = &quiet;
    GameGlobals_Reset();
    Builtin_InitVariables();
    static GameLink link{};
    link.globalSlotCount = 16;
    link.instanceSlotCount = 16;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    GameLink_BindAfterChunks(&link);
    g_InterpreterServices.scriptCode = ScriptCode;
    g_InterpreterServices.localSlotCount = LocalSlots;
}

// "main" comes first in each text, so script i is code i + 1.
std::unique_ptr<Program> Load(const char* text) {
    auto p = std::make_unique<Program>();
    AsmProgram program = Asm_Assemble(text);
    for (const AsmCode& code : program.codes) p->names.push_back(code.name);
    AsmLinker linker;
    linker.variable = [](const std::string& name, AsmVariableKind, const AsmCode& code) -> int32_t {
        const auto at = std::find(code.localNames.begin(), code.localNames.end(), name);
        return at == code.localNames.end() ? -1 : VARIABLE_SLOT_BASE + int32_t(at - code.localNames.begin());
    };
    linker.function = [&p](const std::string& name) -> int32_t {
        for (size_t i = 1; i < p->names.size(); ++i)
            if (p->names[i] == name) return VM_CALL_SCRIPT_BASE + int32_t(i - 1);
        return -1;
    };
    linker.string = [](const std::string&) { return 0; };
    int32_t index = 0;
    for (AsmCode& code : program.codes) {
        Asm_Link(code, linker);
        auto c = std::make_unique<CCode>(index++, 0);
        c->compiledEntry = nullptr;
        c->name = p->names[size_t(index - 1)].c_str();
        c->byteCode = new VMBuffer();
        c->byteCode->size = int32_t(code.bytes.size());
        c->byteCode->bytes = static_cast<uint8_t*>(MEMORY_ALLOC(uint32_t(code.bytes.size()) + 4, false));
        std::memcpy(c->byteCode->bytes, code.bytes.data(), code.bytes.size());
        c->localsCount = code.locals;
        c->argumentCount = code.arguments;
        c->byteCode->localsCount = code.locals;
        p->codes.push_back(std::move(c));
    }
    p->main = p->codes.front().get();
    return p;
}

double RunOnce(Program* p) {
    RValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNSET;
    g_ErrorPending = false;
    Code_ExecuteVM(p->main, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
    const double v = result.real;
    Value_Release(&result);
    return v;
}

void BM_ByteCode(benchmark::State& state, const char* text, double expected) {
    StartUp();
    std::unique_ptr<Program> program = Load(text);
    s_Program = program.get();
    double got = 0;
    for (auto _ : state) got = RunOnce(program.get());
    s_Program = nullptr;
    if (got != expected || g_ErrorPending) state.SkipWithError(("wrong result " + std::to_string(got)).c_str());
}

// The Lua side: five timed runs after one warm-up inside one lua5.4
// process; the median in ms.
void BM_Lua(benchmark::State& state, const char* program) {
    if (std::system("command -v lua5.4 >/dev/null") != 0) {
        state.SkipWithError("Lua 5.4 not run: install lua5.4 (scripts/deps.sh bench)");
        return;
    }
    const std::string script = std::string(program) +
                               " run() local t = {} for k = 1, 5 do local c = os.clock() run() t[k] = os.clock() - c end "
                               "table.sort(t) print(string.format('ms=%.3f', t[3] * 1000))";
    const std::string command = "lua5.4 -e \"" + script + "\"";
    double ms = -1;
    for (auto _ : state) {
        FILE* p = popen(command.c_str(), "r");
        char line[256];
        while (p && std::fgets(line, sizeof line, p))
            if (const char* at = std::strstr(line, "ms=")) ms = std::atof(at + 3);
        if (p) pclose(p);
    }
    if (ms < 0) {
        state.SkipWithError("Lua 5.4 ran but printed no figure");
        return;
    }
    state.counters["ms_per_run"] = ms;
}

BENCHMARK_CAPTURE(BM_ByteCode, fib27, FIB, 196418)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, fib27, LUA_FIB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ByteCode, add10M, ADD, 15000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, add10M, LUA_ADD)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ByteCode, array100k, ARRAY, 4999950000.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, array100k, LUA_ARRAY)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
