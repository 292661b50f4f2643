#include "runner/RoomInstances.h"

#include "runner/FrameServices.h"
#include "runner/Options.h"
#include "runner/RoomTable.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

int32_t Instance_DestroyedCount = 0;

namespace {
CInstance* NewInstance(float x, float y, int32_t object) {
    return new CInstance(x, y, Room_NextInstanceId(), object, true);
}

void Register(CRoom* room, CInstance* inst) {
    if (g_FrameServices.instanceCreateBody) g_FrameServices.instanceCreateBody(inst, room);
    InstanceList_InsertByDepth(&room->active, inst);
    Instance_AddToIdTable(inst);
}

void Unlink(InstanceList* list, CInstance* inst) {
    if (inst->prev)
        inst->prev->next = inst->next;
    else if (list->head == inst)
        list->head = inst->next;
    else
        return;
    if (inst->next)
        inst->next->prev = inst->prev;
    else
        list->tail = inst->prev;
    inst->next = inst->prev = nullptr;
    --list->count;
}

bool Contains(const InstanceList* list, const CInstance* inst) {
    for (const CInstance* i = list->head; i; i = i->next)
        if (i == inst) return true;
    return false;
}

void Detach(CRoom* room, CInstance* inst) {
    if (g_FrameServices.instanceDetach) g_FrameServices.instanceDetach(room, inst);
    Instance_RemoveFromIdTable(inst);
}
}  // namespace

void InstanceList_Append(InstanceList* list, CInstance* inst) {
    inst->next = nullptr;
    inst->prev = list->tail;
    if (list->tail)
        list->tail->next = inst;
    else
        list->head = inst;
    list->tail = inst;
    ++list->count;
}

CInstance* Room_CreateInstance(CRoom* room, float x, float y, int32_t object) {
    CInstance* inst = NewInstance(x, y, object);
    Register(room, inst);
    if (g_FrameServices.instancePlace) g_FrameServices.instancePlace(room, inst);
    if (g_FrameServices.treeAdd) g_FrameServices.treeAdd(inst);
    return inst;
}

CInstance* Room_CreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth, int32_t object) {
    CInstance* inst = NewInstance(x, y, object);
    inst->depth = static_cast<float>(depth);
    Register(room, inst);
    if (g_FrameServices.instancePlace) g_FrameServices.instancePlace(room, inst);
    if (g_FrameServices.treeAdd) g_FrameServices.treeAdd(inst);
    return inst;
}

CInstance* Room_CreateInstanceOnLayer(CRoom* room, float x, float y, void* layer, float layerDepth,
                                      void (*addToLayer)(CRoom*, void*, CInstance*), int32_t object) {
    if (!layer) return nullptr;
    CInstance* inst = NewInstance(x, y, object);
    inst->depth = layerDepth;
    Register(room, inst);
    if (addToLayer) addToLayer(room, layer, inst);
    if (g_FrameServices.treeAdd) g_FrameServices.treeAdd(inst);
    return inst;
}

void Room_RemoveInstance(CRoom* room, CInstance* inst) {
    while (Contains(&room->deactivated, inst)) Unlink(&room->deactivated, inst);
    while (Contains(&room->active, inst)) Unlink(&room->active, inst);
}

void Room_DeleteInstance(CRoom* room, CInstance* inst) {
    Detach(room, inst);
    // The flag alone does not tell the list: an instance deactivated or
    // reactivated during this stage still sits in its old list until the
    // step moves it, so the deactivated list is searched.
    if (Contains(&room->deactivated, inst))
        Unlink(&room->deactivated, inst);
    else
        Unlink(&room->active, inst);
    delete inst;
}

void Room_RemoveMarkedInstances(CRoom* room) {
    if (!room) return;
    const bool dropTree = g_Options.collisionTree && Instance_DestroyedCount > ROOM_TREE_REBUILD_THRESHOLD &&
                          g_FrameServices.treeDelete;
    if (dropTree) g_FrameServices.treeDelete();
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        if (!i->marked) continue;
        InstanceArray_Remove(&g_DepthChangeArray, i);
        Room_DeleteInstance(room, i);
    }
    if (dropTree && g_FrameServices.treeRebuild) g_FrameServices.treeRebuild();
    Instance_DestroyedCount = 0;
}

void Room_UpdateActivation(CRoom* room) {
    for (CInstance *i = room->deactivated.head, *next; i; i = next) {
        next = i->next;
        if (i->deactivated) continue;
        Unlink(&room->deactivated, i);
        InstanceList_InsertByDepth(&room->active, i);
        if (i->object) i->object->AddInstance(i);
    }
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        if (!i->deactivated) continue;
        Unlink(&room->active, i);
        InstanceList_Append(&room->deactivated, i);
        if (i->object) i->object->RemoveInstance(i);
    }
}

void Room_DeleteAllInstances(CRoom* room) {
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        Detach(room, i);
        i->next = i->prev = nullptr;
        InstanceArray_Remove(&g_ActivationArray, i);
        InstanceArray_Remove(&g_ObjectChangeArray, i);
        InstanceArray_Remove(&g_DepthChangeArray, i);
        delete i;
    }
    room->active = InstanceList{};
}

void Room_DeleteAllDeactivated(CRoom* room) {
    for (CInstance *i = room->deactivated.head, *next; i; i = next) {
        next = i->next;
        Detach(room, i);
        i->next = i->prev = nullptr;
        delete i;
    }
    room->deactivated = InstanceList{};
}

void Room_CleanUpPersistent(CRoom* room) {
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        if (i->persistent) Event_Perform(i, i, EVENT_CLEANUP, 0);
    }
}
