// ds_map_*: every routine holds DsMutex from entry to exit, the id check
// included, so that a worker thread filling an event map never sees a
// half-made change.
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/DsMap.h"
#include "core/Error.h"
#include "core/ErrorReport.h"
#include "core/String.h"
#include "core/ValueArgs.h"

namespace {

CDS_Map* MapArg(const RValue* args, int index) {
    return static_cast<CDS_Map*>(DS_CheckedArg(&g_DsMapTable, args, index));
}

void ReportValueError(const char* text) {
    Error_GetHooks()->reportError(text, false);
}

// Copies an entry's key or value out to the result with its marks removed;
// nothing found leaves the result undefined.
void ResultOf(RValue* result, const RValue* stored) {
    if (stored) DS_CopyOutStripped(result, stored);
}

DS_BUILTIN(F_DsMapCreate) {
    const int32_t buckets = argc > 0 ? Value_GetArgInt32(args, 0) : CDS_Map::DEFAULT_BUCKETS;
    DsLockGuard lock;
    const int32_t id = DS_MapReserveIndex();
    g_DsMapTable.items[id] = new CDS_Map(buckets);
    Value_SetReal(result, id);
}

DS_BUILTIN(F_DsMapDestroy) {
    const int32_t id = Value_GetArgInt32(args, 0);
    DsLockGuard lock;
    if (!DS_IndexInTable(&g_DsMapTable, id)) {
        DS_ReportBadIndex();
        return;
    }
    DS_DestroyMapAt(id);
}

DS_BUILTIN(F_DsMapClear) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) m->Clear();
}

DS_BUILTIN(F_DsMapCopy) {
    DsLockGuard lock;
    CDS_Map* dest = MapArg(args, 0);
    if (!dest) return;
    if (CDS_Map* src = MapArg(args, 1)) dest->Copy(src);
}

DS_BUILTIN(F_DsMapSize) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) Value_SetReal(result, m->Size());
}

DS_BUILTIN(F_DsMapEmpty) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) Value_SetReal(result, m->Empty() ? 1 : 0);
}

DS_BUILTIN(F_DsMapAdd) {
    Value_SetReal(result, 0);
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) Value_SetReal(result, m->Add(&args[1], &args[2]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapSet) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) m->Set(&args[1], &args[2]);
}

DS_BUILTIN(F_DsMapSetPre) {
    Value_Assign(result, &args[2]);
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) m->Set(&args[1], &args[2]);
}

DS_BUILTIN(F_DsMapSetPost) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) m->Set(&args[1], &args[2], result);
}

// The add-with-mark pair: the value must be a plain real naming a container
// of the kind; the mark is written into the caller's argument itself.
void AddMarked(RValue* result, RValue* args, DsIndexTable* nested, uint32_t mark, const char* error) {
    Value_SetReal(result, 0);
    DsLockGuard lock;
    CDS_Map* m = MapArg(args, 0);
    if (!m) return;
    RValue* value = &args[2];
    if (value->kind != VALUE_REAL || !DS_Slot(nested, Value_GetArgInt32(args, 2))) {
        ReportValueError(error);
        return;
    }
    value->kind = mark;
    Value_SetReal(result, m->Add(&args[1], value) ? 1 : 0);
}

DS_BUILTIN(F_DsMapAddList) {
    AddMarked(result, args, &g_DsListTable, DS_MARK_LIST, "Invalid list index for value");
}
DS_BUILTIN(F_DsMapAddMap) {
    AddMarked(result, args, &g_DsMapTable, DS_MARK_MAP, "Invalid map index for value");
}

DS_BUILTIN(F_DsMapReplace) {
    Value_SetReal(result, 0);
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) Value_SetReal(result, m->Replace(&args[1], &args[2]) ? 1 : 0);
}

// The replace-with-mark pair converts its value argument, so the id may come
// as any number or text.
void ReplaceMarked(RValue* result, RValue* args, DsIndexTable* nested, uint32_t mark, const char* error) {
    Value_SetReal(result, 0);
    DsLockGuard lock;
    CDS_Map* m = MapArg(args, 0);
    if (!m) return;
    const int32_t nestedId = Value_GetArgInt32(args, 2);
    if (!DS_Slot(nested, nestedId)) {
        ReportValueError(error);
        return;
    }
    if (nested == &g_DsMapTable && nestedId == Value_GetArgInt32(args, 0)) {
        ReportValueError("Unable to use same map for replace");
        return;
    }
    RValue* value = &args[2];
    value->kind = (value->kind & 0x0FFFFFFFu) | mark;
    Value_SetReal(result, m->Replace(&args[1], value) ? 1 : 0);
}

DS_BUILTIN(F_DsMapReplaceList) {
    ReplaceMarked(result, args, &g_DsListTable, DS_MARK_LIST, "Invalid list index for value");
}
DS_BUILTIN(F_DsMapReplaceMap) {
    ReplaceMarked(result, args, &g_DsMapTable, DS_MARK_MAP, "Invalid map index for value");
}

DS_BUILTIN(F_DsMapDelete) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) m->Delete(&args[1]);
}

DS_BUILTIN(F_DsMapExists) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) Value_SetReal(result, m->Exists(&args[1]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapFindValue) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) {
        CDS_MapEntry* e = m->Find(&args[1]);
        ResultOf(result, e ? &e->value : nullptr);
    }
}

DS_BUILTIN(F_DsMapFindFirst) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) {
        CDS_MapEntry* e = m->FindFirst();
        ResultOf(result, e ? &e->key : nullptr);
    }
}

DS_BUILTIN(F_DsMapFindLast) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) {
        CDS_MapEntry* e = m->FindLast();
        ResultOf(result, e ? &e->key : nullptr);
    }
}

DS_BUILTIN(F_DsMapFindNext) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) {
        CDS_MapEntry* e = m->FindNext(&args[1]);
        ResultOf(result, e ? &e->key : nullptr);
    }
}

DS_BUILTIN(F_DsMapFindPrevious) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) {
        CDS_MapEntry* e = m->FindPrevious(&args[1]);
        ResultOf(result, e ? &e->key : nullptr);
    }
}

DS_BUILTIN(F_DsMapWrite) {
    DsLockGuard lock;
    if (CDS_Map* m = MapArg(args, 0)) DS_ResultText(result, m->WriteToString());
}

DS_BUILTIN(F_DsMapRead) {
    DsLockGuard lock;
    CDS_Map* m = MapArg(args, 0);
    if (!m) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) m->ReadFromString(text.Get());
}

const DsBuiltinEntry kMapBuiltins[] = {
    {"ds_map_create", F_DsMapCreate, 0},
    {"ds_map_destroy", F_DsMapDestroy, 1},
    {"ds_map_clear", F_DsMapClear, 1},
    {"ds_map_copy", F_DsMapCopy, 2},
    {"ds_map_size", F_DsMapSize, 1},
    {"ds_map_empty", F_DsMapEmpty, 1},
    {"ds_map_add", F_DsMapAdd, 3},
    {"ds_map_set", F_DsMapSet, 3},
    {"ds_map_set_pre", F_DsMapSetPre, 3},
    {"ds_map_set_post", F_DsMapSetPost, 3},
    {"ds_map_add_list", F_DsMapAddList, 3},
    {"ds_map_add_map", F_DsMapAddMap, 3},
    {"ds_map_replace", F_DsMapReplace, 3},
    {"ds_map_replace_list", F_DsMapReplaceList, 3},
    {"ds_map_replace_map", F_DsMapReplaceMap, 3},
    {"ds_map_delete", F_DsMapDelete, 2},
    {"ds_map_exists", F_DsMapExists, 2},
    {"ds_map_find_value", F_DsMapFindValue, 2},
    {"ds_map_find_previous", F_DsMapFindPrevious, 2},
    {"ds_map_find_next", F_DsMapFindNext, 2},
    {"ds_map_find_first", F_DsMapFindFirst, 1},
    {"ds_map_find_last", F_DsMapFindLast, 1},
    {"ds_map_write", F_DsMapWrite, 1},
    {"ds_map_read", F_DsMapRead, 2},
};

// A temporary string key for the C-level adders.
struct KeyText {
    RValue v = Value_Undefined();
    explicit KeyText(const char* text) { Value_SetString(&v, text); }
    ~KeyText() { Value_Release(&v); }
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;
};

// Calls a map built-in with the id and up to two more arguments.
void CallMap(BuiltinRoutine routine, RValue* result, int32_t mapId, RValue* key = nullptr,
             RValue* value = nullptr) {
    RValue args[3] = {Value_Real(mapId), Value_Undefined(), Value_Undefined()};
    if (key) args[1] = *key;
    if (value) args[2] = *value;
    routine(result, nullptr, nullptr, value ? 3 : key ? 2 : 1, args);
}

bool AddThroughBuiltin(int32_t mapId, const char* key, RValue* value) {
    KeyText k(key);
    RValue result = Value_Undefined();
    CallMap(F_DsMapAdd, &result, mapId, &k.v, value);
    return Value_Kind(&result) == VALUE_REAL && result.real > 0.5;
}

// The networking events add to maps they made themselves, without a report;
// a slot that holds no map still adds nothing.
bool AddUnchecked(int32_t mapId, const char* key, RValue* value) {
    KeyText k(key);
    DsLockGuard lock;
    auto* m = static_cast<CDS_Map*>(DS_Slot(&g_DsMapTable, mapId));
    return m && m->Add(&k.v, value);
}

}  // namespace

std::span<const DsBuiltinEntry> DS_MapBuiltins() {
    return kMapBuiltins;
}

bool DS_MapAdd(int32_t mapId, RValue* key, RValue* value) {
    DsLockGuard lock;
    auto* m = static_cast<CDS_Map*>(DS_Slot(&g_DsMapTable, mapId));
    if (!m) {
        Error_Runtime("Data structure with index %d, does not exist", mapId);
        return false;
    }
    return m->Add(key, value);
}

int32_t DS_MapCreate() {
    RValue result = Value_Undefined();
    F_DsMapCreate(&result, nullptr, nullptr, 0, nullptr);
    return int32_t(result.real);
}

void DS_MapClear(int32_t mapId) {
    RValue result = Value_Undefined();
    CallMap(F_DsMapClear, &result, mapId);
}

bool DS_MapAddInt(int32_t mapId, const char* key, int32_t value) {
    RValue v = Value_Real(value);
    return AddThroughBuiltin(mapId, key, &v);
}

bool DS_MapAddReal(int32_t mapId, const char* key, double value) {
    RValue v = Value_Real(value);
    return AddThroughBuiltin(mapId, key, &v);
}

bool DS_MapAddInt64(int32_t mapId, const char* key, int64_t value) {
    RValue v = Value_Undefined();
    v.i64 = value;
    v.kind = VALUE_INT64;
    return AddThroughBuiltin(mapId, key, &v);
}

bool DS_MapAddString(int32_t mapId, const char* key, const char* value) {
    KeyText v(value);
    return AddThroughBuiltin(mapId, key, &v.v);
}

bool DS_MapAddList(int32_t mapId, const char* key, int32_t listId) {
    KeyText k(key);
    RValue v = Value_Real(listId);
    RValue result = Value_Undefined();
    CallMap(F_DsMapAddList, &result, mapId, &k.v, &v);
    return Value_Kind(&result) == VALUE_REAL && result.real > 0.5;
}

bool DS_MapAddRealUnchecked(int32_t mapId, const char* key, double value) {
    RValue v = Value_Real(value);
    return AddUnchecked(mapId, key, &v);
}

bool DS_MapAddStringUnchecked(int32_t mapId, const char* key, const char* value) {
    KeyText v(value);
    return AddUnchecked(mapId, key, &v.v);
}

int32_t Network_ResetAsyncMap() {
    DsLockGuard lock;
    if (g_NetworkEventMapIndex >= 0 && DS_MapAt(g_NetworkEventMapIndex)) {
        DS_MapClear(g_NetworkEventMapIndex);
    } else {
        RValue size = Value_Real(8);
        RValue result = Value_Undefined();
        F_DsMapCreate(&result, nullptr, nullptr, 1, &size);
        g_NetworkEventMapIndex = int32_t(result.real);
    }
    return g_NetworkEventMapIndex;
}
