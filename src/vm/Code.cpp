#include "vm/Code.h"

#include "core/Error.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "vm/Interpreter.h"
#include "vm/Profiler.h"
#include "vm/ScriptCall.h"
#include "vm/Services.h"

RValue g_ErrorPendingMessage = {{0}, 0, VALUE_UNDEFINED};
ByteCodeSource g_ByteCodeSource = {0, nullptr};
VmSwitches g_VmSwitches = {true, false};

namespace {

const CodeTableEntry* s_Table = nullptr;
int32_t s_TableCount = 0;

struct CodeList {
    CCode** items;
    int32_t capacity;
    int32_t count;
};
CodeList s_List;

CCode* s_ChainHead = nullptr;
int32_t s_ChainCount = 0;

}  // namespace

void Code_SetTable(const CodeTableEntry* table, int32_t count) {
    s_Table = table;
    s_TableCount = table ? count : 0;
}

const CodeTableEntry* Code_GetEntry(int32_t index) {
    return index >= 0 && index < s_TableCount ? &s_Table[index] : nullptr;
}

int32_t Code_TableCount() { return s_TableCount; }

VMBuffer::~VMBuffer() {
    if (handlerTable) Memory_Free(handlerTable);
    if (wordIndexTable) Memory_Free(wordIndexTable);
    if (ops) Memory_Free(ops);
    delete shapes;
    const bool inGameData = g_RunnerServices.isInGameData && g_RunnerServices.isInGameData(bytes);
    if (bytes && !inGameData && !borrowed) Memory_Free(bytes);
}

CCode::CCode(int32_t index, int32_t flag) : constantValue(Value_Real(0)), codeIndex(index) {
    CodeEntry e;
    if (const CodeTableEntry* entry = Code_GetEntry(index)) {
        name = entry->name;
        compiledEntry = entry;
    } else if (g_ByteCodeSource.entry && g_ByteCodeSource.entry(index, &e)) {
        // A code entry of the data file: its byte code stays in the file.
        name = e.name;
        sourceText = e.sourceText;
        byteCode = new VMBuffer();
        byteCode->size = e.size;
        byteCode->bytes = e.bytes;
        byteCode->borrowed = true;
        byteCode->localsCount = e.localsCount;
        byteCode->argumentWord = e.argumentWord;
        startOffset = e.startOffset;
        localsCount = e.localsCount;
        argumentCount = e.argumentWord & 0x1FFF;
        codeFlags = (e.argumentWord >> 13) & 7;
        if (e.debugWords) {
            debugTable = new VMBuffer();
            debugTable->bytes = e.debugWords;
            debugTable->size = e.debugBytes;
            debugTable->borrowed = true;
        }
    }
    displayText = sourceText;
    kind = flag == 1 ? CODE_KIND_FLAG1 : CODE_KIND_FLAG0;
    if (codeIndex >= 0) {
        next = s_ChainHead;
        s_ChainHead = this;
        ++s_ChainCount;
    }
}

CCode::~CCode() {
    if (!detached) {
        for (CCode** link = &s_ChainHead; *link; link = &(*link)->next) {
            if (*link != this) continue;
            *link = next;
            --s_ChainCount;
            break;
        }
    }
    delete byteCode;
    delete debugTable;
    Value_Release(&constantValue);
}

int32_t Code_Add(int32_t index, int32_t flag) {
    if (s_List.count == s_List.capacity) {
        int32_t grown = (s_List.capacity * 3 + 1) / 2;
        if (grown == 0) grown = s_TableCount > 0 ? s_TableCount : 1;
        s_List.items = static_cast<CCode**>(MEMORY_REALLOC(s_List.items, sizeof(CCode*) * grown));
        if (!s_List.items) return 0;
        s_List.capacity = grown;
    }
    s_List.items[s_List.count] = index != -1 ? new CCode(index, flag) : nullptr;
    return s_List.count++;
}

CCode* Code_GetByIndex(int32_t index) { return index >= 0 && index < s_List.count ? s_List.items[index] : nullptr; }

void Code_FreeList() {
    for (int32_t i = 0; i < s_List.count; ++i) delete s_List.items[i];
    if (s_List.items) Memory_Free(s_List.items);
    s_List = CodeList{};
}

CCode* Code_ChainHead() { return s_ChainHead; }
int32_t Code_ChainCount() { return s_ChainCount; }

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc) {
    if (!g_VmSwitches.executionEnabled) return true;
    g_ErrorPending = false;
    if (!code || code->kind <= 0) return true;
    if (code->kind == CODE_KIND_CONSTANT) {
        if (!result) return !g_ErrorPending;
        Value_Release(result);
        Value_Copy(result, &code->constantValue);
    } else if (const CodeTableEntry* entry = code->compiledEntry) {
        if (entry->event) {
            entry->event(self, other);
        } else if (entry->script) {
            // A script bound as a code object runs with no arguments; its
            // result is not the caller's.
            RValue scratch = Value_Real(0);
            entry->script(self, other, &scratch, 0, nullptr);
            Value_Release(&scratch);
        }
    } else if (code->byteCode && code->byteCode->size > 0) {
        // A script performed with arguments (Script_Perform sets them as the
        // current arguments) hands them to its byte code.
        if (g_ProfilerActive) Profiler_Enter(PROFILER_CODE, code->codeIndex);
        const bool hasArgs = argc > 0 && g_ScriptArguments;
        Code_ExecuteVM(code, self, other, result, nullptr, hasArgs ? argc : 0, hasArgs ? g_ScriptArguments : nullptr,
                       argc, nullptr);
        if (g_ProfilerActive) Profiler_Leave();
    }
    return !g_ErrorPending;
}

bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc) {
    return Code_Execute(self, other, code, result, argc) || Code_ReportPending();
}

bool Code_ReportPending() {
    const char* text = Value_GetStringText(&g_ErrorPendingMessage);
    Vm_ReportError(text ? text : "", false);
    g_ErrorPending = false;
    return false;
}

bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argc) {
    if (Code_Execute(self, other, code, result, argc)) return true;
    Value_SetString(result, "ERROR");
    return false;
}

void Code_Free(void* block) { Memory_Free(block); }
const char* Code_GetCallstackText() { return ""; }
void Code_FinaliseStub() {}
void Code_ShutdownStub() {}
