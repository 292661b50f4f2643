#include "input/EventGame.h"

#include <cstdio>

#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/InstanceArray.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinVariable.h"
#include "vm/CollisionMask.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/Object.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

std::vector<std::string> g_EventLog;
std::vector<EventData> g_EventLogData;

namespace {
void tsl_Object_Any_Event_0(CInstance* self, CInstance*) {
    char line[64];
    std::snprintf(line, sizeof line, "%d.%d:%d", g_CurrentEventKind, g_CurrentEventNumber,
                  self ? self->id : -1);
    g_EventLog.emplace_back(line);
    EventData data;
    if (CDS_Map* map = g_RunState.eventData >= 0 ? DS_MapAt(g_RunState.eventData) : nullptr) {
        for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
            const char* key = Value_GetStringText(&n->entry.key);
            char value[64];
            if (Value_Kind(&n->entry.value) == VALUE_REAL)
                std::snprintf(value, sizeof value, "%g", n->entry.value.real);
            else
                std::snprintf(value, sizeof value, "%s", Value_GetStringText(&n->entry.value));
            data[key ? key : ""] = value;
        }
    }
    g_EventLogData.push_back(data);
}

// Sprite 0 is a 10 x 10 box mask with its origin at the top left.
bool BoxSprite(int32_t index, MaskSprite* out) {
    if (index != 0) return false;
    *out = MaskSprite{{0, 0, 9, 9}, 0, 0, 1, false, false};
    return true;
}

const CodeTableEntry s_CodeTable[] = {{"tsl_Object_Any_Event_0", tsl_Object_Any_Event_0}};
VariableRecord* s_Variables[] = {nullptr};
BuiltinReference* s_Builtins[] = {nullptr};
}  // namespace

void EventGame::Build(const std::vector<std::vector<EventHandler>>& objects) {
    g_EventLog.clear();
    g_EventLogData.clear();
    GameGlobals_Reset();
    Builtin_InitVariables();
    Variable_InitGlobalFlags();
    GameLink link{};
    link.codeCount = 1;
    link.variables = s_Variables;
    link.builtins = s_Builtins;
    link.codeTable = s_CodeTable;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* object = new CObject(static_cast<int32_t>(i));
        object->SetName(("Object" + std::to_string(i)).c_str());
        object->parentIndex = -1;
        Object_Insert(object);
        for (const EventHandler& h : objects[i]) object->SetEvent(h.kind, h.subKind, 0);
    }
    Object_SetCount(static_cast<int32_t>(objects.size()));
    Object_LinkParents();
    GameLink_BindAfterChunks(&link);
    Object_BuildEventLists();
    room.width = 640;
    room.height = 480;
    g_CurrentRoom = &room;
    g_CurrentRoomIndex = 0;
    g_PendingRoom = -1;
    g_RunState.eventData = -1;
    g_CollisionMaskServices.sprite = BoxSprite;
}

void EventGame::TearDown() {
    Instance_DeleteAll();
    room.active = InstanceList{};
    room.deactivated = InstanceList{};
    Object_FreeTable();
    Code_FreeList();
    Builtin_FreeVariables();
    Variable_FreeNames();
    for (InstanceArray* a : {&g_ObjectChangeArray, &g_DepthChangeArray, &g_ActivationArray})
        InstanceArray_Free(a);
    if (g_GlobalObject) ZVObject_Dispose(g_GlobalObject);
    g_GlobalObject = nullptr;
    ZVObject_DeleteFreeList();
    g_InstanceVariableCount = g_GlobalVariableCount = 0;
    Code_SetTable(nullptr, 0);
    g_CurrentRoom = nullptr;
    g_CurrentRoomIndex = -1;
    g_PendingRoom = -1;
    g_EventRecursionDepth = 0;
    g_CollisionMaskServices = CollisionMaskServices{};
}

CInstance* EventGame::Spawn(int32_t object, int32_t x, int32_t y) {
    auto* inst = new CInstance(static_cast<float>(x), static_cast<float>(y), nextId++, object, true);
    Instance_AddToIdTable(inst);
    InstanceList_InsertByDepth(&room.active, inst);
    inst->spriteIndex = 0;
    inst->bboxDirty = 1;
    return inst;
}
