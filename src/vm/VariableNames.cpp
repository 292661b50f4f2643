#include "vm/VariableNames.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/OpenHashMap.h"
#include "core/PtrList.h"
#include "core/String.h"
#include "vm/BuiltinVariable.h"
#include "vm/Limits.h"
#include "vm/ScriptObject.h"
#include "vm/Interpreter.h"
#include "vm/Services.h"

int32_t g_InstanceVariableCount = 0;
int32_t g_GlobalVariableCount = 0;

namespace {

const char UNKNOWN_VARIABLE[] = "<unknown variable>";
constexpr int32_t NAME_LIST_STEP = 8;

struct ScriptLocals {
    char* codeName;
    int32_t count;
    char** names;
};

struct Registries {
    PtrList users;      // id = 100000 + position
    OpenHashMap<const char*, int32_t> instanceHash;
    PtrList instanceHashNames;  // the texts the hash points at
    ScriptLocals* locals;
    int32_t localsCount;
};
// The global and instance names by slot are core's global objects
// g_GlobalVariableNames and g_InstanceVariableNames.
Registries s_Names = {{0, 0, NAME_LIST_STEP, nullptr}, {}, {0, 0, NAME_LIST_STEP, nullptr}, nullptr, 0};

const char* NameAt(const PtrList& list, int32_t i) {
    return i >= 0 && i < list.count ? static_cast<const char*>(list.items[i]) : nullptr;
}

int32_t List_Find(const PtrList& list, const char* name) {
    for (int32_t i = 0; i < list.count; ++i) {
        const char* entry = NameAt(list, i);
        if (entry && std::strcmp(entry, name) == 0) return i;
    }
    return -1;
}

void List_Clear(PtrList* list) {
    for (int32_t i = 0; i < list->count; ++i)
        if (list->items[i]) Memory_Free(list->items[i]);
    PtrList_SetCapacity(list, 0);
}

void List_SetCopy(PtrList* list, int32_t index, const char* name) {
    if (void* old = PtrList_Get(list, index); old && index < list->count) Memory_Free(old);
    PtrList_Set(list, index, String_Duplicate(name));
}

const ScriptLocals* FindLocals(const char* codeName) {
    if (!codeName) return nullptr;
    for (int32_t i = 0; i < s_Names.localsCount; ++i)
        if (std::strcmp(s_Names.locals[i].codeName, codeName) == 0) return &s_Names.locals[i];
    return nullptr;
}

// Recent instance-name lookups by the caller's text pointer. Property
// access looks names up on every get and put, mostly with the same few
// texts; a hit needs only a comparison of the text with the table's own
// copy, no hash. The pointer only picks the entry: a caller's buffer that
// now holds another text fails the comparison and takes the hash. Emptied
// whenever the table changes.
struct NameCacheEntry {
    const char* asked;   // the caller's pointer
    const char* stored;  // the table's copy of the text
    int32_t slot;
};
constexpr int32_t NAME_CACHE_BITS = 6;
constexpr int32_t NAME_CACHE_SIZE = 1 << NAME_CACHE_BITS;
NameCacheEntry s_NameCache[NAME_CACHE_SIZE];

void NameCache_Clear() { std::memset(s_NameCache, 0, sizeof s_NameCache); }

NameCacheEntry& NameCache_At(const char* name) {
    // Every bit of the address counts: texts packed a few bytes apart (the
    // literals of one file) must not share an entry.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull;
    return s_NameCache[mixed >> (64 - NAME_CACHE_BITS)];
}

void InstanceHash_Insert(const char* name, int32_t slot) {
    if (!s_Names.instanceHash.entries) s_Names.instanceHash.Init(128);
    char* copy = String_Duplicate(name);
    PtrList_Add(&s_Names.instanceHashNames, copy);
    s_Names.instanceHash.InsertStr(copy, slot);
    NameCache_Clear();
}

int32_t InstanceHash_Find(const char* name) {
    if (!s_Names.instanceHash.entries) return -1;
    NameCacheEntry& cached = NameCache_At(name);
    if (cached.asked == name && cached.stored && OpenHashMap<const char*, int32_t>::SameText(cached.stored, name))
        return cached.slot;
    const int32_t at = s_Names.instanceHash.FindStrExact(name);
    if (at < 0) return -1;
    cached = {name, s_Names.instanceHash.entries[at].key, s_Names.instanceHash.entries[at].value};
    return cached.slot;
}

}  // namespace

int32_t Variable_FindOrAddUser(const char* name) {
    int32_t at = List_Find(s_Names.users, name);
    if (at < 0) {
        at = s_Names.users.count;
        PtrList_Set(&s_Names.users, at, String_Duplicate(name));
    }
    return VARIABLE_SLOT_BASE + at;
}

int32_t Variable_FindOrAddId(const char* name) {
    const int32_t builtin = Builtin_FindVariable(name);
    return builtin >= 0 ? builtin : Variable_FindOrAddUser(name);
}

void Variable_ResetNames(int32_t globalCount, int32_t instanceCount) {
    NameCache_Clear();
    List_Clear(&g_GlobalVariableNames);
    List_Clear(&g_InstanceVariableNames);
    List_Clear(&s_Names.instanceHashNames);
    if (s_Names.instanceHash.entries) s_Names.instanceHash.Free();
    if (globalCount > 0) PtrList_SetCapacity(&g_GlobalVariableNames, globalCount);
    if (instanceCount > 0) PtrList_SetCapacity(&g_InstanceVariableNames, instanceCount);
    s_Names.instanceHash.Init(128);
}

int32_t Variable_Register(const char* name, int32_t scope, int32_t index) {
    switch (scope) {
        case SCOPE_ANY: {
            int32_t slot = List_Find(g_GlobalVariableNames, name);
            if (slot < 0) slot = InstanceHash_Find(name);
            if (slot < 0) return Builtin_FindVariable(name);
            return slot + VARIABLE_SLOT_BASE;
        }
        case SCOPE_GLOBAL:
            if (index >= 0) List_SetCopy(&g_GlobalVariableNames, index, name);
            break;
        case SCOPE_INSTANCE:
            if (index >= 0 && index < g_InstanceVariableNames.capacity)
                List_SetCopy(&g_InstanceVariableNames, index, name);
            InstanceHash_Insert(name, index);
            break;
        default:
            break;
    }
    return index + VARIABLE_SLOT_BASE;
}

int32_t Variable_FindGlobalSlot(const char* name) { return List_Find(g_GlobalVariableNames, name); }
int32_t Variable_FindInstanceSlot(const char* name) { return InstanceHash_Find(name); }

int32_t Variable_FindSlot(const ZVObjectBase* object, const char* name) {
    if (object == g_GlobalObject && !g_ObjectModelEnabled) return Variable_FindGlobalSlot(name);
    return Variable_FindInstanceSlot(name);
}

int32_t Variable_FindOrAddSlot(ZVObjectBase* object, const char* name) {
    int32_t slot = Variable_FindSlot(object, name);
    if (slot >= 0) return slot;
    if (object == g_GlobalObject && !g_ObjectModelEnabled) return PtrList_Add(&g_GlobalVariableNames, String_Duplicate(name));
    slot = PtrList_Add(&g_InstanceVariableNames, String_Duplicate(name));
    InstanceHash_Insert(name, slot);
    return slot;
}

int32_t Variable_FindIdByName(const char* name, int32_t scope) {
    const int32_t builtin = Builtin_FindVariable(name);
    if (builtin >= 0) return builtin;
    if (scope == DEBUG_SCOPE_INSTANCE || scope == DEBUG_SCOPE_ANY) {
        const int32_t slot = InstanceHash_Find(name);
        if (slot >= 0) return slot + VARIABLE_SLOT_BASE;
    }
    if (scope == DEBUG_SCOPE_GLOBAL || scope == DEBUG_SCOPE_ANY) {
        const int32_t slot = Variable_FindGlobalSlot(name);
        if (slot >= 0) return slot + VARIABLE_SLOT_BASE;
    }
    const VMFrame* running = Code_CurrentFrame();
    if ((scope == DEBUG_SCOPE_LOCAL || scope == DEBUG_SCOPE_ANY) && running) {
        if (const ScriptLocals* locals = FindLocals(running->scriptName)) {
            for (int32_t i = 0; i < locals->count; ++i)
                if (std::strcmp(locals->names[i], name) == 0) return i + VARIABLE_SLOT_BASE;
        }
    }
    return -1;
}

int32_t Variable_ScriptLocalsTableCount() { return s_Names.localsCount; }

bool Variable_ScriptLocalsTable(int32_t table, const char** codeName, int32_t* count, const char* const** names) {
    if (table < 0 || table >= s_Names.localsCount) return false;
    const ScriptLocals& entry = s_Names.locals[table];
    *codeName = entry.codeName;
    *count = entry.count;
    *names = entry.names;
    return true;
}

const char* Variable_GetName(const char* codeName, int32_t scope, int32_t id) {
    if (id < VARIABLE_SLOT_BASE) return Builtin_GetVariableName(id);
    return Variable_GetUserName(codeName, scope, id);
}

const char* Variable_GetUserName(const char* codeName, int32_t scope, int32_t id) {
    const int32_t index = id - VARIABLE_SLOT_BASE;
    const char* name = nullptr;
    if (index < 0) return UNKNOWN_VARIABLE;
    if (g_GameInfo.formatVersion < 15) {
        name = NameAt(s_Names.users, index);
    } else if (scope == SCOPE_GLOBAL) {
        name = NameAt(g_GlobalVariableNames, index);
    } else if (scope == SCOPE_LOCAL || scope == SCOPE_LOCAL_ALT) {
        const ScriptLocals* locals = FindLocals(codeName);
        if (!locals && g_ObjectModelEnabled && codeName) {
            char scriptName[1024];
            std::snprintf(scriptName, sizeof scriptName, "tsl_Script_%s", codeName);
            locals = FindLocals(scriptName);
        }
        if (locals && index < locals->count) name = locals->names[index];
    } else if (scope == SCOPE_INSTANCE || scope == SCOPE_INSTANCE_ALT || scope == SCOPE_INSTANCE_ALT2 ||
               scope > VARIABLE_SLOT_BASE) {
        name = NameAt(g_InstanceVariableNames, index);
        const auto& hash = s_Names.instanceHash;
        for (int32_t i = hash.capacity - 1; !name && i >= 0; --i)
            if (hash.entries[i].hash && hash.entries[i].value == index) name = hash.entries[i].key;
    }
    return name ? name : UNKNOWN_VARIABLE;
}

void Variable_AddScriptLocals(const char* codeName, int32_t count, const char* const* names) {
    s_Names.locals = static_cast<ScriptLocals*>(
        MEMORY_REALLOC(s_Names.locals, sizeof(ScriptLocals) * (s_Names.localsCount + 1)));
    ScriptLocals& entry = s_Names.locals[s_Names.localsCount++];
    entry.codeName = String_Duplicate(codeName);
    entry.count = count > 0 ? count : 0;
    entry.names = static_cast<char**>(MEMORY_ALLOC(sizeof(char*) * (entry.count > 0 ? entry.count : 1), true));
    for (int32_t i = 0; i < entry.count; ++i) entry.names[i] = String_Duplicate(names[i]);
}

int32_t Variable_GlobalNameCount() { return g_GlobalVariableNames.count; }
int32_t Variable_InstanceNameCount() { return g_InstanceVariableNames.count; }

void Variable_FreeNames() {
    NameCache_Clear();
    List_Clear(&s_Names.users);
    List_Clear(&g_GlobalVariableNames);
    List_Clear(&g_InstanceVariableNames);
    List_Clear(&s_Names.instanceHashNames);
    if (s_Names.instanceHash.entries) s_Names.instanceHash.Free();
    for (int32_t i = 0; i < s_Names.localsCount; ++i) {
        ScriptLocals& entry = s_Names.locals[i];
        for (int32_t j = 0; j < entry.count; ++j) Memory_Free(entry.names[j]);
        Memory_Free(entry.names);
        Memory_Free(entry.codeName);
    }
    if (s_Names.locals) Memory_Free(s_Names.locals);
    s_Names.locals = nullptr;
    s_Names.localsCount = 0;
}
