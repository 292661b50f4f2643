#include "vm/InstanceCommands.h"

#include <cstdio>

#include "core/Console.h"
#include "core/Error.h"
#include "vm/CollisionTree.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

RoomServices g_RoomServices;

namespace {

constexpr int32_t PENDING_ABORT = -400;

bool RoomExists(int32_t room) { return g_RoomServices.exists && g_RoomServices.exists(room); }

CInstance* Finish(CInstance* inst) {
    if (inst) Instance_RunCreateEvents(inst);
    return inst;
}

bool CheckObject(int32_t object) {
    if (Object_Exists(object)) return true;
    Instance_ReportNumber("Creating instance for non-existing object: ", object, false);
    return false;
}

void MarkForDeletion(CInstance* inst) {
    inst->marked = 1;
    if (g_RoomServices.destroyedCount) ++*g_RoomServices.destroyedCount;
}

}  // namespace

void Instance_ReportNumber(const char* message, int32_t number, bool fatal) {
    char text[256];
    std::snprintf(text, sizeof text, "%s%d", message, number);
    Vm_ReportError(text, fatal);
}

void Instance_RunCreateEvents(CInstance* inst) {
    Event_Perform(inst, inst, EVENT_PRECREATE, 0);
    Event_Perform(inst, inst, EVENT_CREATE, 0);
    inst->createEventsDone = 1;
}

CInstance* Instance_Create(int32_t object, float x, float y) {
    if (!CheckObject(object) || !g_CurrentRoom || !g_RoomServices.createInstance) return nullptr;
    return Finish(g_RoomServices.createInstance(g_CurrentRoom, x, y, object));
}

CInstance* Instance_CreateDepth(int32_t object, float x, float y, int32_t depth) {
    if (!CheckObject(object) || !g_CurrentRoom || !g_RoomServices.createInstanceAtDepth) return nullptr;
    return Finish(g_RoomServices.createInstanceAtDepth(g_CurrentRoom, x, y, depth, object));
}

CInstance* Instance_CreateLayerById(int32_t object, float x, float y, int32_t layerId) {
    if (!CheckObject(object) || !g_CurrentRoom) return nullptr;
    CInstance* inst = g_RoomServices.createInstanceOnLayer
                          ? g_RoomServices.createInstanceOnLayer(g_CurrentRoom, x, y, layerId, object)
                          : nullptr;
    if (!inst) {
        g_DebugConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return Finish(inst);
}

CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName) {
    if (!CheckObject(object) || !g_CurrentRoom) return nullptr;
    const int32_t layer =
        g_RoomServices.layerFindByName && layerName ? g_RoomServices.layerFindByName(g_CurrentRoom, layerName) : -1;
    CInstance* inst = layer >= 0 && g_RoomServices.createInstanceOnLayer
                          ? g_RoomServices.createInstanceOnLayer(g_CurrentRoom, x, y, layer, object)
                          : nullptr;
    if (!inst) {
        Error_Runtime("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
        return nullptr;
    }
    return Finish(inst);
}

void Instance_Destroy(CInstance* inst) {
    if (!inst || inst->destroying) return;
    inst->destroying = 1;
    Event_Perform(inst, inst, EVENT_DESTROY, 0);
    Event_Perform(inst, inst, EVENT_CLEANUP, 0);
    MarkForDeletion(inst);
}

void Instance_DestroyQuietly(CInstance* inst) {
    if (!inst) return;
    Event_Perform(inst, inst, EVENT_CLEANUP, 0);
    MarkForDeletion(inst);
}

void Instance_ChangeObject(CInstance* inst, int32_t object, bool performEvents) {
    if (!Object_Exists(object)) {
        Instance_ReportNumber("Asking to change into non-existing object: ", object, false);
        return;
    }
    if (!inst || inst->objectIndex == object) return;
    if (performEvents && !inst->destroying) {
        Event_Perform(inst, inst, EVENT_DESTROY, 0);
        Event_Perform(inst, inst, EVENT_CLEANUP, 0);
    }
    inst->ChangeObject(object);
    if (performEvents) {
        Event_Perform(inst, inst, EVENT_PRECREATE, 0);
        Event_Perform(inst, inst, EVENT_CREATE, 0);
    }
}

void Instance_SetSprite(CInstance* inst, int32_t sprite) {
    SpriteInfo info{};
    if (g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(sprite, &info)) {
        if (inst) inst->SetSpriteIndex(sprite);
        return;
    }
    Instance_ReportNumber("Setting instance to non-existing sprite: ", sprite, false);
}

// ---------------------------------------------------------------- rooms
bool Room_Goto(int32_t room) {
    g_PendingRoom = room;
    g_GameGlobals.transitionKind = 0;
    if (RoomExists(room)) return true;
    Instance_ReportNumber("Unexisting room number: ", room, true);
    g_PendingRoom = PENDING_ABORT;
    return false;
}

void Room_GotoPrevious() {
    const int32_t first = g_RoomServices.first ? g_RoomServices.first() : -1;
    if (g_CurrentRoomIndex == first || !g_RoomServices.previous) {
        Vm_ReportError("Moving to previous room before the first room.", true);
        g_PendingRoom = PENDING_ABORT;
        return;
    }
    Room_Goto(g_RoomServices.previous(g_CurrentRoomIndex));
}

void Room_GotoNext() {
    const int32_t last = g_RoomServices.last ? g_RoomServices.last() : -1;
    if (g_CurrentRoomIndex == last || !g_RoomServices.next) {
        Vm_ReportError("Moving to next room after the last room.", true);
        g_PendingRoom = PENDING_ABORT;
        return;
    }
    Room_Goto(g_RoomServices.next(g_CurrentRoomIndex));
}

void Room_Restart() {
    g_PendingRoom = g_CurrentRoomIndex;
    g_GameGlobals.transitionKind = 0;
    if (RoomExists(g_CurrentRoomIndex)) return;
    Instance_ReportNumber("Unexisting room number: ", g_CurrentRoomIndex, true);
    g_PendingRoom = PENDING_ABORT;
}

void Commands_InstallServices() {
    Collision_InstallServices();
    g_RunnerServices.roomGoto = [](int32_t room) { Room_Goto(room); };
}
