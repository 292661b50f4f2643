#include "core/Globals.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"

PtrList g_GlobalVariableNames;
PtrList g_InstanceVariableNames;
InstanceArray g_ObjectChangeArray;
InstanceArray g_DepthChangeArray;
InstanceArray g_ActivationArray;

namespace {

bool s_Started = false;
bool s_TornDown = false;
// Heap-held so that no C++ static destructor can run before the teardowns.
std::vector<GlobalObjectRow>* s_Pending = nullptr;
std::vector<GlobalObjectRow>* s_Built = nullptr;

void MakeNameList(PtrList* list) {
    *list = PtrList{0, 0, 8, nullptr};
    PtrList_SetCapacity(list, 8);
}

// The names are the list's own memory-manager blocks.
void FreeNameList(PtrList* list) {
    for (int32_t i = 0; i < list->count; ++i) Memory_Free(list->items[i]);
    PtrList_SetCapacity(list, 0);
}

const GlobalObjectRow CORE_ROWS[] = {
    {6, "global variable names", [] { MakeNameList(&g_GlobalVariableNames); },
     [] { FreeNameList(&g_GlobalVariableNames); }},
    {7, "instance variable names", [] { MakeNameList(&g_InstanceVariableNames); },
     [] { FreeNameList(&g_InstanceVariableNames); }},
    {8, "start-up console", nullptr, nullptr},
    {15, "debug and output consoles", nullptr, Console_TearDown},
    {24, "changed-instance arrays",
     [] {
         InstanceArray_Init(&g_ObjectChangeArray, 32);
         InstanceArray_Init(&g_DepthChangeArray, 32);
         InstanceArray_Init(&g_ActivationArray, 32);
     },
     [] {
         InstanceArray_Free(&g_ObjectChangeArray);
         InstanceArray_Free(&g_DepthChangeArray);
         InstanceArray_Free(&g_ActivationArray);
     }},
};

void Construct(std::vector<GlobalObjectRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const GlobalObjectRow& a, const GlobalObjectRow& b) { return a.row < b.row; });
    for (const GlobalObjectRow& r : rows) {
        if (r.construct) r.construct();
        s_Built->push_back(r);
    }
}

}  // namespace

void Globals_Register(const GlobalObjectRow* rows, int32_t count) {
    if (!s_Pending) {
        s_Pending = new std::vector<GlobalObjectRow>();
        s_Built = new std::vector<GlobalObjectRow>();
    }
    std::vector<GlobalObjectRow> batch(rows, rows + count);
    if (!s_Started) {
        s_Pending->insert(s_Pending->end(), batch.begin(), batch.end());
        return;
    }
    Construct(batch);
}

void Globals_StartUp() {
    if (s_Started) return;
    Memory_StartUp();
    Globals_Register(CORE_ROWS, int32_t(sizeof CORE_ROWS / sizeof CORE_ROWS[0]));
    s_Started = true;
    std::vector<GlobalObjectRow> rows;
    rows.swap(*s_Pending);
    Construct(rows);
    std::atexit(Globals_TearDown);
}

void Globals_TearDown() {
    if (!s_Started || s_TornDown) return;
    s_TornDown = true;
    for (auto r = s_Built->rbegin(); r != s_Built->rend(); ++r)
        if (r->teardown) r->teardown();
    s_Built->clear();
}
