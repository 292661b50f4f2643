// ds_stack_*, ds_queue_* and ds_priority_*: three families built alike, all
// on the main thread without a lock. Unlike lists and maps, destroying an
// id whose slot is already empty is an id error.
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/ValueArgs.h"

namespace {

template <typename T>
T* Arg(DsIndexTable* table, const RValue* args, int index) {
    return static_cast<T*>(DS_CheckedArg(table, args, index));
}

template <typename T>
void Create(DsIndexTable* table, RValue* result) {
    const int32_t id = DS_ReserveIndex(table);
    table->items[id] = new T();
    Value_SetReal(result, id);
}

template <typename T>
void Destroy(DsIndexTable* table, const RValue* args) {
    if (Arg<T>(table, args, 0)) DS_DestroyAnyAt(table, Value_GetArgInt32(args, 0));
}

template <typename T>
void Copy(DsIndexTable* table, const RValue* args) {
    T* dest = Arg<T>(table, args, 0);
    if (!dest) return;
    if (T* src = Arg<T>(table, args, 1)) dest->Copy(src);
}

void CopyOut(RValue* result, const RValue* stored) {
    if (stored) Value_Assign(result, stored);
}

// ---- stacks ----

CDS_Stack* StackArg(const RValue* args) {
    return Arg<CDS_Stack>(&g_DsStackTable, args, 0);
}

DS_BUILTIN(F_DsStackCreate) {
    Create<CDS_Stack>(&g_DsStackTable, result);
}
DS_BUILTIN(F_DsStackDestroy) {
    Destroy<CDS_Stack>(&g_DsStackTable, args);
}
DS_BUILTIN(F_DsStackClear) {
    if (CDS_Stack* s = StackArg(args)) s->Clear();
}
DS_BUILTIN(F_DsStackCopy) {
    Copy<CDS_Stack>(&g_DsStackTable, args);
}
DS_BUILTIN(F_DsStackSize) {
    if (CDS_Stack* s = StackArg(args)) Value_SetReal(result, s->Size());
}
DS_BUILTIN(F_DsStackEmpty) {
    if (CDS_Stack* s = StackArg(args)) Value_SetReal(result, s->Empty() ? 1 : 0);
}
DS_BUILTIN(F_DsStackPush) {
    if (argc < 2) {
        DS_ReportBadIndex();
        return;
    }
    if (CDS_Stack* s = StackArg(args))
        for (int32_t i = 1; i < argc; ++i) s->Push(&args[i]);
}
DS_BUILTIN(F_DsStackPop) {
    if (CDS_Stack* s = StackArg(args)) CopyOut(result, s->Pop());
}
DS_BUILTIN(F_DsStackTop) {
    if (CDS_Stack* s = StackArg(args)) CopyOut(result, s->Top());
}
DS_BUILTIN(F_DsStackWrite) {
    if (CDS_Stack* s = StackArg(args)) DS_ResultText(result, s->WriteToString());
}
DS_BUILTIN(F_DsStackRead) {
    CDS_Stack* s = StackArg(args);
    if (!s) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) s->ReadFromString(text.Get(), DS_LegacyArg(argc, args));
}

// ---- queues ----

CDS_Queue* QueueArg(const RValue* args) {
    return Arg<CDS_Queue>(&g_DsQueueTable, args, 0);
}

DS_BUILTIN(F_DsQueueCreate) {
    Create<CDS_Queue>(&g_DsQueueTable, result);
}
DS_BUILTIN(F_DsQueueDestroy) {
    Destroy<CDS_Queue>(&g_DsQueueTable, args);
}
DS_BUILTIN(F_DsQueueClear) {
    if (CDS_Queue* q = QueueArg(args)) q->Clear();
}
DS_BUILTIN(F_DsQueueCopy) {
    Copy<CDS_Queue>(&g_DsQueueTable, args);
}
DS_BUILTIN(F_DsQueueSize) {
    if (CDS_Queue* q = QueueArg(args)) Value_SetReal(result, q->Size());
}
DS_BUILTIN(F_DsQueueEmpty) {
    if (CDS_Queue* q = QueueArg(args)) Value_SetReal(result, q->Empty() ? 1 : 0);
}
DS_BUILTIN(F_DsQueueEnqueue) {
    if (argc < 2) {
        DS_ReportBadIndex();
        return;
    }
    if (CDS_Queue* q = QueueArg(args))
        for (int32_t i = 1; i < argc; ++i) q->Enqueue(&args[i]);
}
DS_BUILTIN(F_DsQueueDequeue) {
    if (CDS_Queue* q = QueueArg(args)) CopyOut(result, q->Dequeue());
}
DS_BUILTIN(F_DsQueueHead) {
    if (CDS_Queue* q = QueueArg(args)) CopyOut(result, q->Head());
}
DS_BUILTIN(F_DsQueueTail) {
    if (CDS_Queue* q = QueueArg(args)) CopyOut(result, q->Tail());
}
DS_BUILTIN(F_DsQueueWrite) {
    if (CDS_Queue* q = QueueArg(args)) DS_ResultText(result, q->WriteToString());
}
DS_BUILTIN(F_DsQueueRead) {
    CDS_Queue* q = QueueArg(args);
    if (!q) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) q->ReadFromString(text.Get(), DS_LegacyArg(argc, args));
}

// ---- priority queues ----

CDS_Priority* PriorityArg(const RValue* args) {
    return Arg<CDS_Priority>(&g_DsPriorityTable, args, 0);
}

DS_BUILTIN(F_DsPriorityCreate) {
    Create<CDS_Priority>(&g_DsPriorityTable, result);
}
DS_BUILTIN(F_DsPriorityDestroy) {
    Destroy<CDS_Priority>(&g_DsPriorityTable, args);
}
DS_BUILTIN(F_DsPriorityClear) {
    if (CDS_Priority* p = PriorityArg(args)) p->Clear();
}
DS_BUILTIN(F_DsPriorityCopy) {
    Copy<CDS_Priority>(&g_DsPriorityTable, args);
}
DS_BUILTIN(F_DsPrioritySize) {
    if (CDS_Priority* p = PriorityArg(args)) Value_SetReal(result, p->Size());
}
DS_BUILTIN(F_DsPriorityEmpty) {
    if (CDS_Priority* p = PriorityArg(args)) Value_SetReal(result, p->Empty() ? 1 : 0);
}
DS_BUILTIN(F_DsPriorityAdd) {
    if (CDS_Priority* p = PriorityArg(args)) p->Add(&args[1], &args[2]);
}
DS_BUILTIN(F_DsPriorityChangePriority) {
    if (CDS_Priority* p = PriorityArg(args)) p->ChangePriority(&args[1], &args[2]);
}
DS_BUILTIN(F_DsPriorityFindPriority) {
    if (CDS_Priority* p = PriorityArg(args)) CopyOut(result, p->FindPriority(&args[1]));
}
DS_BUILTIN(F_DsPriorityDeleteValue) {
    if (CDS_Priority* p = PriorityArg(args)) p->DeleteValue(&args[1]);
}
DS_BUILTIN(F_DsPriorityDeleteMin) {
    Value_SetReal(result, 0);
    if (CDS_Priority* p = PriorityArg(args)) p->DeleteMin(result);
}
DS_BUILTIN(F_DsPriorityDeleteMax) {
    Value_SetReal(result, 0);
    if (CDS_Priority* p = PriorityArg(args)) p->DeleteMax(result);
}
DS_BUILTIN(F_DsPriorityFindMin) {
    if (CDS_Priority* p = PriorityArg(args)) CopyOut(result, p->FindMin());
}
DS_BUILTIN(F_DsPriorityFindMax) {
    if (CDS_Priority* p = PriorityArg(args)) CopyOut(result, p->FindMax());
}
DS_BUILTIN(F_DsPriorityWrite) {
    if (CDS_Priority* p = PriorityArg(args)) DS_ResultText(result, p->WriteToString());
}
DS_BUILTIN(F_DsPriorityRead) {
    CDS_Priority* p = PriorityArg(args);
    if (!p) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) p->ReadFromString(text.Get(), argc >= 3 && Value_GetArgBool(args, 2));
}

const DsBuiltinEntry kSequenceBuiltins[] = {
    {"ds_stack_create", F_DsStackCreate, 0},
    {"ds_stack_destroy", F_DsStackDestroy, 1},
    {"ds_stack_clear", F_DsStackClear, 1},
    {"ds_stack_copy", F_DsStackCopy, 2},
    {"ds_stack_size", F_DsStackSize, 1},
    {"ds_stack_empty", F_DsStackEmpty, 1},
    {"ds_stack_push", F_DsStackPush, -1},
    {"ds_stack_pop", F_DsStackPop, 1},
    {"ds_stack_top", F_DsStackTop, 1},
    {"ds_stack_write", F_DsStackWrite, 1},
    {"ds_stack_read", F_DsStackRead, 2},
    {"ds_queue_create", F_DsQueueCreate, 0},
    {"ds_queue_destroy", F_DsQueueDestroy, 1},
    {"ds_queue_clear", F_DsQueueClear, 1},
    {"ds_queue_copy", F_DsQueueCopy, 2},
    {"ds_queue_size", F_DsQueueSize, 1},
    {"ds_queue_empty", F_DsQueueEmpty, 1},
    {"ds_queue_enqueue", F_DsQueueEnqueue, -1},
    {"ds_queue_dequeue", F_DsQueueDequeue, 1},
    {"ds_queue_head", F_DsQueueHead, 1},
    {"ds_queue_tail", F_DsQueueTail, 1},
    {"ds_queue_write", F_DsQueueWrite, 1},
    {"ds_queue_read", F_DsQueueRead, 2},
    {"ds_priority_create", F_DsPriorityCreate, 0},
    {"ds_priority_destroy", F_DsPriorityDestroy, 1},
    {"ds_priority_clear", F_DsPriorityClear, 1},
    {"ds_priority_copy", F_DsPriorityCopy, 2},
    {"ds_priority_size", F_DsPrioritySize, 1},
    {"ds_priority_empty", F_DsPriorityEmpty, 1},
    {"ds_priority_add", F_DsPriorityAdd, 3},
    {"ds_priority_change_priority", F_DsPriorityChangePriority, 3},
    {"ds_priority_find_priority", F_DsPriorityFindPriority, 2},
    {"ds_priority_delete_value", F_DsPriorityDeleteValue, 2},
    {"ds_priority_delete_min", F_DsPriorityDeleteMin, 1},
    {"ds_priority_find_min", F_DsPriorityFindMin, 1},
    {"ds_priority_delete_max", F_DsPriorityDeleteMax, 1},
    {"ds_priority_find_max", F_DsPriorityFindMax, 1},
    {"ds_priority_write", F_DsPriorityWrite, 1},
    {"ds_priority_read", F_DsPriorityRead, 2},
};

}  // namespace

std::span<const DsBuiltinEntry> DS_SequenceBuiltins() {
    return kSequenceBuiltins;
}
