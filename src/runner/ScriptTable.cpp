#include "runner/ScriptTable.h"

#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "runner/ChunkDispatch.h"
#include "runner/RunnerErrors.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/ScriptCall.h"
#include "vm/ScriptObject.h"

namespace {
constexpr const char* SCRIPT_FILE = "Files/Script/Script_Main";

int32_t s_Count = 0;
CScript** s_Scripts = nullptr;
char** s_Names = nullptr;

char* Duplicate(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text) + 1;
    auto* c = static_cast<char*>(Memory_Alloc(n, SCRIPT_FILE, __LINE__, false));
    std::memcpy(c, text, n);
    return c;
}

// Binds a script to the game module's routine for its code index. A code
// index the module does not have leaves the script without a routine: it
// then runs nothing when called.
bool Prepare(CScript* s) {
    s->compiledEntry = Code_GetEntry(s->codeIndex);
    if (s->compiledEntry && s->compiledEntry->script) return true;
    // A game of byte code: the script's code object holds its entry.
    if (!s->code && s->codeIndex >= 0 && s->codeIndex < g_ByteCodeSource.count) s->code = new CCode(s->codeIndex, 0);
    if (!s->code || !s->code->byteCode)
        g_TraceConsole->Output("Script %s: code %d is not in the game module; it does nothing\n", s->name,
                               s->codeIndex);
    return true;
}
}  // namespace

bool Text_Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

void Script_FreeTable() {
    for (int32_t i = 0; i < s_Count; ++i) {
        if (s_Scripts[i]) {
            delete s_Scripts[i]->code;
            Memory_Free(s_Scripts[i]->name);
            delete s_Scripts[i];
        }
        Memory_Free(s_Names[i]);
    }
    Memory_Free(s_Scripts);
    Memory_Free(s_Names);
    s_Scripts = nullptr;
    s_Names = nullptr;
    s_Count = 0;
}

bool Script_LoadChunk(const ChunkBody& chunk) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    const uint32_t n = r.List(body, "script list");
    Script_FreeTable();
    if (n > 0) {
        s_Scripts = static_cast<CScript**>(Memory_Alloc(n * sizeof(CScript*), SCRIPT_FILE, __LINE__, true));
        s_Names = static_cast<char**>(Memory_Alloc(n * sizeof(char*), SCRIPT_FILE, __LINE__, true));
    }
    s_Count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t record = r.U32(body + 4 + 4 * i, "script record offset");
        if (record == 0) continue;
        const char* name = r.StringField(record, "script name");
        const int32_t codeIndex = r.I32(record + 4, "script code index");
        auto* s = new CScript();
        s->name = Duplicate(name);
        s->codeIndex = codeIndex;
        s_Scripts[i] = s;
        s_Names[i] = Duplicate(name);
    }
    return true;
}

int32_t Script_GetCount() { return s_Count; }
bool Script_Exists(int32_t index) { return index >= 0 && index < s_Count && s_Scripts[index]; }
const char* Script_GetName(int32_t index) { return Script_Exists(index) ? s_Names[index] : "<undefined>"; }
CScript* Script_GetByIndex(int32_t index) { return index >= 0 && index < s_Count ? s_Scripts[index] : nullptr; }

int32_t Script_FindByName(const char* name) {
    for (int32_t i = s_Count - 1; i >= 0; --i)
        if (s_Scripts[i] && Text_Equal(s_Names[i], name)) return i;
    return -1;
}

CScript* Script_FindCodeOwner(const char* name) {
    const int32_t index = Script_FindByName(name);
    if (index < 0) return nullptr;
    const CCode* named = s_Scripts[index]->code;
    for (int32_t i = s_Count - 1; i >= 0; --i) {
        CScript* s = s_Scripts[i];
        if (!s || !s->code || s->code->detached || !named) continue;
        const VMBuffer* a = s->code->byteCode;
        const VMBuffer* b = named->byteCode;
        if (a && b && a->bytes == b->bytes) return s;
    }
    return nullptr;
}

bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t count, RValue* result,
                    ScriptArgs* arguments) {
    if (!Script_Exists(index)) return false;
    CScript* s = s_Scripts[index];
    RValue* const savedArgs = g_ScriptArguments;
    const int32_t savedCount = g_ScriptArgumentCount;
    if (s->code && (s->code->compiledEntry || (s->code->byteCode && s->code->byteCode->size == 0))) return true;

    RValue* values = arguments ? arguments->values : nullptr;
    // Never more values than the block holds.
    if (!values) count = 0;
    if (arguments && count > arguments->capacity) count = arguments->capacity;
    g_ScriptArguments = values;
    g_ScriptArgumentCount = count;
    bool ok = true;
    if (s->code) {
        if (!Code_ExecuteOrError(self, other, s->code, result, count)) {
            char text[1024];
            const char* pending =
                Value_Kind(&g_ErrorPendingMessage) == VALUE_STRING && g_ErrorPendingMessage.str
                    ? g_ErrorPendingMessage.str->text
                    : "";
            std::snprintf(text, sizeof text, "In script %s:\n%s", s->name, pending ? pending : "");
            Value_SetString(&g_ErrorPendingMessage, text);
            ok = false;
        }
    } else if (s->compiledEntry && s->compiledEntry->script) {
        RValue* pointers[64];
        RValue** argv = pointers;
        if (count > 64)
            argv = static_cast<RValue**>(Memory_Alloc(uint64_t(count) * sizeof(RValue*), SCRIPT_FILE,
                                                      __LINE__, false));
        for (int32_t i = 0; i < count; ++i) argv[i] = &values[i];
        s->compiledEntry->script(self, other, result, count, argv);
        if (argv != pointers) Memory_Free(argv);
    }
    for (int32_t i = 0; i < count; ++i) Value_SetUndefined(&values[i]);
    g_ScriptArguments = savedArgs;
    g_ScriptArgumentCount = savedCount;
    return ok;
}

bool Script_Prepare() {
    for (int32_t i = 0; i < s_Count; ++i) {
        if (!s_Scripts[i] || Prepare(s_Scripts[i])) continue;
        char text[2048];
        std::snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", s_Scripts[i]->name, "");
        Runner_ShowError(text, true);
        return false;
    }
    // The initialisers reach the globals through the global object itself;
    // as self and other they get a plain instance, since the global object
    // is no instance of an object.
    CInstance self(0, 0, 0, -1, false);
    for (uint32_t i = 0; i < g_GlobalInits.count; ++i) {
        CCode code(GlobalInit_CodeIndex(i), 0);
        RValue result = Value_Real(0);
        Code_ExecuteOrReport(&self, &self, &code, &result, 0);
        Value_Release(&result);
    }
    return true;
}
