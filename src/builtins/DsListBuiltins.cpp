// ds_list_*: main-thread only; a clear takes DsMutex itself because it may
// destroy nested maps.
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/DsList.h"
#include "core/ValueArgs.h"

namespace {

CDS_List* ListArg(const RValue* args, int index) {
    return static_cast<CDS_List*>(DS_CheckedArg(&g_DsListTable, args, index));
}

DS_BUILTIN(F_DsListCreate) {
    const int32_t id = DS_ReserveIndex(&g_DsListTable);
    g_DsListTable.items[id] = new CDS_List();
    Value_SetReal(result, id);
}

DS_BUILTIN(F_DsListDestroy) {
    const int32_t id = Value_GetArgInt32(args, 0);
    if (!DS_IndexInTable(&g_DsListTable, id)) {
        DS_ReportBadIndex();
        return;
    }
    DS_DestroyListAt(id);
}

DS_BUILTIN(F_DsListClear) {
    if (CDS_List* l = ListArg(args, 0)) l->Clear();
}

DS_BUILTIN(F_DsListCopy) {
    CDS_List* dest = ListArg(args, 0);
    if (!dest) return;
    if (CDS_List* src = ListArg(args, 1)) dest->Copy(src);
}

DS_BUILTIN(F_DsListSize) {
    if (CDS_List* l = ListArg(args, 0)) Value_SetReal(result, l->Size());
}

DS_BUILTIN(F_DsListEmpty) {
    if (CDS_List* l = ListArg(args, 0)) Value_SetReal(result, l->Empty() ? 1 : 0);
}

DS_BUILTIN(F_DsListAdd) {
    if (argc < 2) {
        DS_ReportBadIndex();
        return;
    }
    if (CDS_List* l = ListArg(args, 0))
        for (int32_t i = 1; i < argc; ++i) l->Add(&args[i]);
}

DS_BUILTIN(F_DsListInsert) {
    if (CDS_List* l = ListArg(args, 0)) l->Insert(Value_GetArgInt32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListReplace) {
    if (CDS_List* l = ListArg(args, 0)) l->Replace(Value_GetArgInt32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListDelete) {
    if (CDS_List* l = ListArg(args, 0)) l->Delete(Value_GetArgInt32(args, 1));
}

DS_BUILTIN(F_DsListSet) {
    if (CDS_List* l = ListArg(args, 0)) l->Set(Value_GetArgInt32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListSetPost) {
    if (CDS_List* l = ListArg(args, 0)) l->Set(Value_GetArgInt32(args, 1), &args[2], result);
}

DS_BUILTIN(F_DsListSetPre) {
    CDS_List* l = ListArg(args, 0);
    if (!l) return;
    l->Set(Value_GetArgInt32(args, 1), &args[2]);
    Value_Assign(result, &args[2]);
}

DS_BUILTIN(F_DsListFindIndex) {
    if (CDS_List* l = ListArg(args, 0)) Value_SetReal(result, l->FindIndex(&args[1]));
}

DS_BUILTIN(F_DsListFindValue) {
    CDS_List* l = ListArg(args, 0);
    if (!l) return;
    if (RValue* e = l->Get(Value_GetArgInt32(args, 1))) DS_CopyOutStripped(result, e);
}

void Mark(RValue* result, RValue* args, uint32_t mark) {
    CDS_List* l = ListArg(args, 0);
    if (!l) return;
    RValue* e = l->Get(Value_GetArgInt32(args, 1));
    if (!e) return;
    e->kind |= mark;
    DS_CopyOutStripped(result, e);
}

DS_BUILTIN(F_DsListMarkAsList) {
    Mark(result, args, DS_MARK_LIST);
}
DS_BUILTIN(F_DsListMarkAsMap) {
    Mark(result, args, DS_MARK_MAP);
}

DS_BUILTIN(F_DsListSort) {
    if (CDS_List* l = ListArg(args, 0)) l->Sort(Value_GetArgBool(args, 1));
}

DS_BUILTIN(F_DsListShuffle) {
    if (CDS_List* l = ListArg(args, 0)) l->Shuffle();
}

DS_BUILTIN(F_DsListWrite) {
    if (CDS_List* l = ListArg(args, 0)) DS_ResultText(result, l->WriteToString());
}

DS_BUILTIN(F_DsListRead) {
    CDS_List* l = ListArg(args, 0);
    if (!l) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) l->ReadFromString(text.Get(), DS_LegacyArg(argc, args));
}

const DsBuiltinEntry kListBuiltins[] = {
    {"ds_list_create", F_DsListCreate, 0},
    {"ds_list_destroy", F_DsListDestroy, 1},
    {"ds_list_clear", F_DsListClear, 1},
    {"ds_list_copy", F_DsListCopy, 2},
    {"ds_list_size", F_DsListSize, 1},
    {"ds_list_empty", F_DsListEmpty, 1},
    {"ds_list_add", F_DsListAdd, -1},
    {"ds_list_insert", F_DsListInsert, 3},
    {"ds_list_replace", F_DsListReplace, 3},
    {"ds_list_delete", F_DsListDelete, 2},
    {"ds_list_find_index", F_DsListFindIndex, 2},
    {"ds_list_find_value", F_DsListFindValue, 2},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2},
    {"ds_list_sort", F_DsListSort, 2},
    {"ds_list_shuffle", F_DsListShuffle, 1},
    {"ds_list_write", F_DsListWrite, 1},
    {"ds_list_read", F_DsListRead, 2},
    {"ds_list_set", F_DsListSet, 3},
    {"ds_list_set_post", F_DsListSetPost, 3},
    {"ds_list_set_pre", F_DsListSetPre, 3},
};

}  // namespace

std::span<const DsBuiltinEntry> DS_ListBuiltins() {
    return kListBuiltins;
}

int32_t DS_ListCreate() {
    RValue result = Value_Undefined();
    F_DsListCreate(&result, nullptr, nullptr, 0, nullptr);
    return int32_t(result.real);
}

void DS_ListClear(int32_t listId) {
    RValue args[1] = {Value_Real(listId)};
    RValue result = Value_Undefined();
    F_DsListClear(&result, nullptr, nullptr, 1, args);
}

void DS_ListAddInt64(int32_t listId, int64_t value) {
    RValue args[2] = {Value_Real(listId), Value_Undefined()};
    args[1].i64 = value;
    args[1].kind = VALUE_INT64;
    RValue result = Value_Undefined();
    F_DsListAdd(&result, nullptr, nullptr, 2, args);
}

void DS_ListAddMap(int32_t listId, int32_t mapId) {
    RValue args[2] = {Value_Real(listId), Value_Real(mapId)};
    RValue result = Value_Undefined();
    F_DsListAdd(&result, nullptr, nullptr, 2, args);
    CDS_List* l = DS_ListAt(listId);
    if (!l || l->count == 0) return;
    args[1] = Value_Real(l->count - 1);
    F_DsListMarkAsMap(&result, nullptr, nullptr, 2, args);
    Value_Release(&result);
}

CDS_List* DS_GetList(int32_t listId) {
    CDS_List* l = DS_ListAt(listId);
    if (!l) DS_ReportBadIndex();
    return l;
}
