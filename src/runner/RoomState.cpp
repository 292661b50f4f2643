#include "runner/RoomState.h"

#include "core/Memory.h"
#include "input/InputState.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/Options.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomTable.h"
#include "runner/RunState.h"
#include "runner/Runner.h"
#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "runner/CommandLine.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/ScriptObject.h"
#include "vm/DebugTags.h"

int32_t Run_StepCount = 0;
bool Run_RoomStarted = false;

namespace {
constexpr const char* RUN_FILE = "Files/Run/Run_Main";

CRoom** s_States = nullptr;
int32_t s_StateCount = 0;

// Copies of the persistent instances taken out of the room that ended,
// waiting for the next room.
CInstance** s_Carried = nullptr;
int32_t s_CarriedCount = 0;
int32_t s_CarriedCapacity = 0;

void CarriedReset(int32_t capacity) {
    Memory_Free(s_Carried);
    s_CarriedCapacity = capacity;
    s_CarriedCount = 0;
    s_Carried = static_cast<CInstance**>(
        Memory_Alloc(capacity * sizeof(CInstance*), RUN_FILE, __LINE__, true));
}

void CarriedAppend(CInstance* inst) {
    if (s_CarriedCount == s_CarriedCapacity) {
        s_CarriedCapacity += 5;
        s_Carried = static_cast<CInstance**>(
            MEMORY_REALLOC(s_Carried, s_CarriedCapacity * sizeof(CInstance*)));
    }
    s_Carried[s_CarriedCount++] = inst;
}

bool Version2() { return g_GameHeaderRead && g_GameHeader.Version2(); }

void RemoveMarked() { Room_RemoveMarkedInstances(g_CurrentRoom); }

void RunCode(CInstance* self, CCode* code) {
    if (!code) return;
    RValue result = Value_Real(0);
    Code_ExecuteOrReport(self, self, code, &result, 0);
    Value_Release(&result);
}
}  // namespace

void Room_SetCurrent(CRoom* room) { g_CurrentRoom = room; }

void Room_ResizeTable(int32_t count) {
    if (count == 0) {
        for (int32_t i = 0; i < s_StateCount; ++i) Room_Delete(s_States[i]);
        Memory_Free(s_States);
        s_States = nullptr;
        s_StateCount = 0;
        return;
    }
    s_States = static_cast<CRoom**>(MEMORY_REALLOC(s_States, count * sizeof(CRoom*)));
    for (int32_t i = s_StateCount; i < count; ++i) s_States[i] = nullptr;
    s_StateCount = count;
}

int32_t RoomState_Count() { return s_StateCount; }
CRoom* RoomState_Get(int32_t index) { return index >= 0 && index < s_StateCount ? s_States[index] : nullptr; }

void RoomState_Set(int32_t index, CRoom* room) {
    if (index >= 0 && index < s_StateCount) s_States[index] = room;
}

void RoomState_Forget() {
    g_CurrentRoom = nullptr;
    Run_StepCount = 0;
    Room_ResizeTable(0);
}

void Room_GoTo(int32_t index) {
    if (g_DebugTagsOn)
        Debug_AddTag(DEBUG_TAG_GAME, "Room switch from %s to %s", Room_GetName(g_CurrentRoomIndex),
                     Room_GetName(index));
    Memory_WriteEventRecord("SwitchRoom to %s", Room_GetName(index));
    Room_End(false);
    Room_Start(index, false);
}

void Room_End(bool gameEnding) {
    if (Version2() && g_FrameServices.camerasEndRoom) g_FrameServices.camerasEndRoom();
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    RemoveMarked();
    const int32_t pending = g_PendingRoom;
    g_PendingRoom = ROOM_NONE;
    Event_PerformAll(EVENT_OTHER, 5);
    RemoveMarked();
    if (gameEnding) {
        Room_CleanUpPersistent(room);
        Event_PerformAll(EVENT_OTHER, 3);
        RemoveMarked();
    }
    g_PendingRoom = pending;
    if (g_FrameServices.particlesEndRoom) g_FrameServices.particlesEndRoom();
    if (g_FrameServices.virtualKeysReset) g_FrameServices.virtualKeysReset();

    CarriedReset(10);
    for (CInstance* i = room->active.head; i; i = i->next) {
        if (i->marked || i->deactivated || !i->persistent) continue;
        auto* copy = new CInstance(i->x, i->y, i->id, i->objectIndex, false);
        copy->CopyFrom(i, false);
        CarriedAppend(copy);
        i->marked = 1;
    }
    RemoveMarked();

    if (room->persistent) {
        for (CInstance* i = room->active.head; i; i = i->next) {
            if (i->marked || i->deactivated || i->persistent) continue;
            if (i->object) i->object->RemoveInstance(i);
            // The instance keeps the id of its layer, so that the room's
            // start puts it back on that layer when the room is entered again.
            const int32_t layer = i->layerId;
            if (g_FrameServices.instanceDetach) g_FrameServices.instanceDetach(room, i);
            i->layerId = layer;
            Instance_RemoveFromIdTable(i);
        }
        if (g_FrameServices.layersRelease) g_FrameServices.layersRelease(room);
        if (g_FrameServices.treeReset) g_FrameServices.treeReset();
    } else {
        if (g_FrameServices.layersRelease) g_FrameServices.layersRelease(room);
        const int32_t index = g_CurrentRoomIndex;
        Room_Delete(room);
        g_CurrentRoom = nullptr;
        if (index >= 0 && index < s_StateCount) s_States[index] = nullptr;
    }
    g_ActivationArray.count = 0;
}

void Room_Start(int32_t index, bool gameStarting) {
    g_PendingRoom = ROOM_NONE;
    if (gameStarting) IO_Clear();
    if (g_FrameServices.effectsClear) g_FrameServices.effectsClear();

    if (index >= s_StateCount) Room_ResizeTable(index + 1);
    g_CurrentRoomIndex = index;
    g_CurrentRoom = s_States[index];
    const bool fresh = g_CurrentRoom == nullptr;
    if (!fresh) {
        for (CInstance* i = g_CurrentRoom->active.head; i; i = i->next) {
            if (i->object) i->object->AddInstance(i);
            Instance_AddToIdTable(i);
        }
        if (g_FrameServices.treeRebuild) g_FrameServices.treeRebuild();
    } else {
        CRoom* room = Room_New();
        s_States[index] = room;
        g_CurrentRoom = room;
        Room_CopyFrom(room, Room_GetByIndex(index), false, true);
    }
    CRoom* room = g_CurrentRoom;

    if (g_FrameServices.treeExists && !g_FrameServices.treeExists() && g_FrameServices.treeRebuild)
        g_FrameServices.treeRebuild();
    if (Version2() && g_FrameServices.camerasStartRoom) g_FrameServices.camerasStartRoom(room);
    if (g_FrameServices.layersStart) g_FrameServices.layersStart(room);
    if (Version2() && g_FrameServices.particlesStartRoom) g_FrameServices.particlesStartRoom();
    if (g_FrameServices.fitWindowToViews) g_FrameServices.fitWindowToViews(room);

    for (int32_t c = 0; c < s_CarriedCount; ++c) {
        CInstance* carried = s_Carried[c];
        CInstance* inst = Instance_FindById(carried->id);
        if (inst) {
            if (Version2() && g_FrameServices.instanceDetach) g_FrameServices.instanceDetach(room, inst);
            const int32_t layer = inst->layerId;
            inst->CopyFrom(carried, true);
            if (Version2()) inst->layerId = layer;
        } else {
            inst = new CInstance(carried->x, carried->y, carried->id, carried->objectIndex, true);
            inst->CopyFrom(carried, true);
            InstanceList_InsertByDepth(&room->active, inst);
            Instance_AddToIdTable(inst);
        }
        if (g_FrameServices.instancePlace) g_FrameServices.instancePlace(room, inst);
        inst->carriedOver = 1;
        delete carried;
    }
    s_CarriedCount = 0;

    if (fresh) {
        for (int32_t k = 0; k < room->createdCount; ++k) {
            CInstance* inst = Instance_FindById(room->createdIds[k]);
            if (!inst) continue;
            if (inst->carriedOver) {
                inst->carriedOver = 0;
                continue;
            }
            if (inst->marked) continue;
            Event_Perform(inst, inst, EVENT_PRECREATE, 0);
            RunCode(inst, inst->preCreateCode);
            Event_Perform(inst, inst, EVENT_CREATE, 0);
            RunCode(inst, inst->creationCode);
            inst->createEventsDone = 1;
        }
        Memory_Free(room->createdIds);
        room->createdIds = nullptr;
        room->createdCount = 0;
    }

    RemoveMarked();
    if (gameStarting) {
        Event_PerformAll(EVENT_OTHER, 2);
        RemoveMarked();
    }

    if (fresh && room->creationCode) {
        // A temporary instance at (0, 0) is self and other, also in the
        // object mode (the global object is no instance to run code on).
        auto* temporary = new CInstance(0, 0, 0, -1, false);
        RunCode(temporary, room->creationCode);
        delete temporary;
    }
    if (fresh && g_CommandLine.headless) Runner_Exit(0);

    Event_PerformAll(EVENT_OTHER, 4);
    RemoveMarked();
    Run_RoomStarted = true;
}

void Game_Start() {
    if (Version2() && g_FrameServices.setDrawColour) g_FrameServices.setDrawColour(g_Options.drawColour);
    Object_BuildEventLists();
    g_GameGlobals.score = 0;
    g_GameGlobals.lives = -1;
    g_GameGlobals.cursorSprite = -1;
    g_GameGlobals.transitionKind = 0;
    Run_StepCount = 0;
    if (g_FrameServices.extensionsInit && !g_FrameServices.extensionsInit()) return;
    if (g_FrameServices.setCursor) g_FrameServices.setCursor(g_Options.showCursor ? 0 : -1);
    if (g_FrameServices.setInterpolation) g_FrameServices.setInterpolation((g_GameHeader.infoFlags & INFO_INTERPOLATE) != 0);
    Room_ResizeTable(0);
    Room_ResizeTable(Room_GetCount() > 0 ? Room_GetCount() : 1);
    Carried_DestroyAll();
    if (!Run_DebuggerWait) Game_EnterFirstRoom();
}

void Game_EnterFirstRoom() {
    const int32_t first = Room_GetFirst();
    g_PendingRoom = first;
    Room_Start(first, true);
    if (g_PendingRoom >= 0) Room_GoTo(g_PendingRoom);
    Memory_ReportTotal();
}

void Game_End() {
    Room_End(true);
    Room_ResizeTable(0);
    g_CurrentRoom = nullptr;
    if (g_FrameServices.extensionsFinal && !g_FrameServices.extensionsFinal()) return;
    if (g_FrameServices.setCursor) g_FrameServices.setCursor(0);
    if (g_FrameServices.audioStopAll) g_FrameServices.audioStopAll();
    if (g_FrameServices.resetDrawState) g_FrameServices.resetDrawState();
    if (g_FrameServices.treeReset) g_FrameServices.treeReset();
    if (g_FrameServices.particlesFreeAll) g_FrameServices.particlesFreeAll();
    if (g_FrameServices.garbageCollect) g_FrameServices.garbageCollect();
}

void Carried_DestroyAll() {
    for (int32_t i = 0; i < s_CarriedCount; ++i) delete s_Carried[i];
    Memory_Free(s_Carried);
    s_Carried = nullptr;
    s_CarriedCount = s_CarriedCapacity = 0;
}

int32_t Carried_Count() { return s_CarriedCount; }
