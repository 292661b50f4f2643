#include "runner/SaveGame.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "gfx/Camera.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "files/FileLocations.h"
#include "runner/GlobalsRecord.h"
#include "input/InputState.h"
#include "runner/CameraSave.h"
#include "runner/FrameServices.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomSerialise.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/RunState.h"
#include "vm/CollisionTree.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/DebugTags.h"

namespace {
constexpr const char* SAVE_FILE = "Files/Run/Run_Command";
constexpr int32_t SAVE_BUFFER_START = 131072;

int32_t s_QueuedIndex = -1;  // the buffer to load, -1 none
int32_t s_OwnedIndex = -1;   // the buffer Run_LoadGame made for it, -1 none

// The game-state section as read.
struct SavedGameState {
    int32_t gameId, room, pending, transition, score;
    bool showScore, captionChanged;
    char* captionScore;
    int32_t lives;
    bool showLives;
    char* captionLives;
    double health;
    bool showHealth;
    char* captionHealth;
    int32_t cursorSprite, stepCount;
    bool drawEnabled;
};

struct SavedRooms {
    CRoom** rooms = nullptr;
    int32_t count = 0;
    int32_t lastInstanceId = 0, lastTileId = 0;
};

// ---------------------------------------------------------------- writing
const char* TextOf(const RefString* record) { return record ? record->text : nullptr; }

void WriteGameState(IBuffer* b) {
    const GameGlobals& g = g_GameGlobals;
    b->WriteS32(SAVE_GAME_TAG);
    b->WriteS32(g_GameInfo.gameId);
    b->WriteS32(g_CurrentRoomIndex);
    b->WriteS32(g_PendingRoom);
    b->WriteS32(g.transitionKind);
    b->WriteS32(g.score);
    b->WriteS32(g.showScore);
    b->WriteS32(g.captionChanged);
    SaveText_Write(b, TextOf(g.captionScore));
    b->WriteS32(g.lives);
    b->WriteS32(g.showLives);
    SaveText_Write(b, TextOf(g.captionLives));
    Value_SetReal(&b->scratch, g.health);
    b->Write(BUFFER_F64, &b->scratch);
    b->WriteS32(g.showHealth);
    SaveText_Write(b, TextOf(g.captionHealth));
    b->WriteS32(g.cursorSprite);
    b->WriteS32(Run_StepCount);
    b->WriteS32(Run_DrawEnabled);
}

void WriteRooms(IBuffer* b) {
    const int32_t count = RoomState_Count();
    b->WriteS32(count);
    b->WriteS32(Room_GetLastInstanceId());
    b->WriteS32(Room_GetLastTileId());
    for (int32_t i = 0; i < count; ++i) {
        CRoom* room = RoomState_Get(i);
        b->WriteS32(room ? 1 : 0);
        if (room) Room_Serialise(room, b);
    }
}

void ButtonWrite(void* ctx, int type, double value) {
    auto* b = static_cast<IBuffer*>(ctx);
    Value_SetReal(&b->scratch, value);
    b->Write(type, &b->scratch);
}

bool ButtonRead(void* ctx, int type, double* value) {
    auto* b = static_cast<IBuffer*>(ctx);
    const bool ok = b->Read(type, &b->scratch) == 0;
    *value = Value_GetArgReal(&b->scratch, 0);
    return ok;
}

// ---------------------------------------------------------------- reading
bool GetFlag(IBuffer* b) { return b->ReadS32() != 0; }

void FreeState(SavedGameState* s) {
    for (char* text : {s->captionScore, s->captionLives, s->captionHealth}) Memory_Free(text);
    s->captionScore = s->captionLives = s->captionHealth = nullptr;
}

// The game-state section; false when the tag is not 851.
bool Run_ReadGameState(IBuffer* b, SavedGameState* s) {
    *s = SavedGameState{};
    if (b->ReadS32() != SAVE_GAME_TAG) return false;
    s->gameId = b->ReadS32();
    s->room = b->ReadS32();
    s->pending = b->ReadS32();
    s->transition = b->ReadS32();
    s->score = b->ReadS32();
    s->showScore = GetFlag(b);
    s->captionChanged = GetFlag(b);
    s->captionScore = SaveText_Read(b);
    s->lives = b->ReadS32();
    s->showLives = GetFlag(b);
    s->captionLives = SaveText_Read(b);
    b->Read(BUFFER_F64, &b->scratch);
    s->health = Value_GetArgReal(&b->scratch, 0);
    s->showHealth = GetFlag(b);
    s->captionHealth = SaveText_Read(b);
    s->cursorSprite = b->ReadS32();
    s->stepCount = b->ReadS32();
    s->drawEnabled = GetFlag(b);
    return !b->readFailed;
}

// Deletes a running room with no events run and no camera destroyed: the
// room is either one read from a saved game (its camera ids are the saved
// game's) or one being replaced after the cameras were.
void DropRoom(CRoom* room) {
    if (!room) return;
    for (RoomView& v : room->views) v.cameraId = -1;
    Room_DeleteAllInstances(room);
    Room_DeleteAllDeactivated(room);
    Room_Delete(room);
}

void FreeRooms(SavedRooms* r) {
    for (int32_t i = 0; i < r->count; ++i) DropRoom(r->rooms[i]);
    Memory_Free(r->rooms);
    *r = SavedRooms{};
}

bool ReadRooms(IBuffer* b, SavedRooms* r, int32_t current) {
    const int32_t count = b->ReadS32();
    if (count <= 0 || count > (b->size - b->position) / 4) return false;
    r->lastInstanceId = b->ReadS32();
    r->lastTileId = b->ReadS32();
    r->rooms = static_cast<CRoom**>(Memory_Alloc(uint64_t(count) * sizeof(CRoom*), SAVE_FILE, __LINE__, true));
    r->count = count;
    for (int32_t i = 0; i < count && !b->readFailed; ++i) {
        if (!GetFlag(b)) continue;
        r->rooms[i] = Room_New();
        if (!Room_Deserialise(r->rooms[i], b, i == current)) return false;
    }
    return !b->readFailed;
}

// Reads the virtual-button block through without keeping it, so that
// putting it in place later cannot fail; the position is left as it was.
bool CheckButtons(IBuffer* b) {
    const int32_t start = b->position;
    bool ok = b->ReadS32() == VIRTUAL_BUTTON_SAVE_VERSION;
    const int32_t count = ok ? b->ReadS32() : 0;
    for (int32_t i = 0; ok && i < count && !b->readFailed; ++i) {
        b->Read(BUFFER_S16, &b->scratch);
        b->Read(BUFFER_S16, &b->scratch);
        for (int j = 0; j < 10; ++j) b->Read(BUFFER_S32, &b->scratch);
    }
    ok = ok && !b->readFailed;
    b->position = start;
    return ok;
}

// ---------------------------------------------------------------- putting in place
void TakeText(RefString** record, char* text) {
    if (*record) RefString_Release(*record);
    *record = nullptr;
    if (text) {
        RValue v;
        Value_MakeString(&v, text);
        *record = v.str;
    }
}

void ApplyGameState(SavedGameState* s) {
    GameGlobals& g = g_GameGlobals;
    g_GameInfo.gameId = s->gameId;
    g_CurrentRoomIndex = s->room;
    g_PendingRoom = s->pending;
    g.transitionKind = s->transition;
    g.score = s->score;
    g.showScore = s->showScore;
    g.captionChanged = s->captionChanged;
    TakeText(&g.captionScore, s->captionScore);
    g.lives = s->lives;
    g.showLives = s->showLives;
    TakeText(&g.captionLives, s->captionLives);
    g.health = s->health;
    g.showHealth = s->showHealth;
    TakeText(&g.captionHealth, s->captionHealth);
    g.cursorSprite = s->cursorSprite;
    Run_StepCount = s->stepCount;
    Run_DrawEnabled = s->drawEnabled ? 1 : 0;
    FreeState(s);
}

// Every running room and every instance goes; the saved rooms take their
// slots, and the current room's instances join their objects' lists, the
// instance-id table and their layers.
void ApplyRooms(SavedRooms* r) {
    for (int32_t i = 0; i < RoomState_Count(); ++i) {
        DropRoom(RoomState_Get(i));
        RoomState_Set(i, nullptr);
    }
    Carried_DestroyAll();
    // What is still filed by id belongs to a stored room (room_assign makes
    // instances there): it leaves the table and stays with its room.
    CHashIterator<CInstance> it;
    for (CInstance* inst = it.First(&g_InstanceIdTable); inst; inst = it.First(&g_InstanceIdTable))
        Instance_RemoveFromIdTable(inst);
    Object_ClearAllInstanceLists();

    Room_ResizeTable(0);
    Room_ResizeTable(r->count);
    for (int32_t i = 0; i < r->count; ++i) RoomState_Set(i, r->rooms[i]);
    Room_SetLastInstanceId(r->lastInstanceId);
    Room_SetLastTileId(r->lastTileId);
    Memory_Free(r->rooms);
    *r = SavedRooms{};

    CRoom* room = RoomState_Get(g_CurrentRoomIndex);
    Room_SetCurrent(room);
    for (InstanceList* list : {&room->active, &room->deactivated}) {
        for (CInstance* inst = list->head; inst; inst = inst->next) {
            if (inst->object && !inst->deactivated) inst->object->AddInstance(inst);
            if (inst->id >= 0 && !Instance_FindById(inst->id)) Instance_AddToIdTable(inst);
            if (g_FrameServices.instancePlace) g_FrameServices.instancePlace(room, inst);
        }
    }
    CameraManager_RefreshSlots();
    if (g_FrameServices.treeReset) g_FrameServices.treeReset();
    if (g_FrameServices.treeRebuild) g_FrameServices.treeRebuild();
    for (CInstance* inst = room->active.head; inst; inst = inst->next) Collision_QueueCheck(inst);
}

constexpr const char* DAMAGED = "Load game failed: the saved game is damaged or incomplete, and nothing was loaded";
constexpr const char* OTHER_FORMAT = "Save game format has changed";

}  // namespace

void SaveGame_Write(IBuffer* b) {
    WriteGameState(b);
    Variable_SaveGlobals(b);
    CameraManager_Save(b);
    WriteRooms(b);
    VirtualButton_Save(ButtonWrite, b);
}

bool SaveGame_Read(IBuffer* b, const char** failure) {
    const bool failedBefore = b->readFailed;
    b->readFailed = false;
    SavedGameState state{};
    SavedGlobals globals;
    SavedCameras cameras;
    SavedRooms rooms;
    bool ok = Run_ReadGameState(b, &state) && SavedGlobals_Read(&globals, b) && SavedCameras_Read(&cameras, b) &&
              ReadRooms(b, &rooms, state.room);
    // The current room must be one of the rooms read.
    ok = ok && state.room >= 0 && state.room < rooms.count && rooms.rooms[state.room] && CheckButtons(b);
    if (ok) {
        ApplyGameState(&state);
        SavedGlobals_Apply(&globals);
        SavedCameras_Apply(&cameras);
        ApplyRooms(&rooms);
        VirtualButton_Load(ButtonRead, b);
    } else {
        if (failure) *failure = globals.formatChanged ? OTHER_FORMAT : DAMAGED;
        FreeState(&state);
        SavedGlobals_Free(&globals);
        SavedCameras_Free(&cameras);
        FreeRooms(&rooms);
    }
    b->readFailed |= failedBefore;
    return ok;
}

bool Run_SaveGameToBuffer(int32_t bufferIndex) {
    IBuffer* b = Buffer_Get(bufferIndex);
    if (!b) return false;
    SaveGame_Write(b);
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_GAME, "Save game");
    return true;
}

bool Run_SaveGame(const char* name) {
    if (!name) return false;
    Buffer_Standard b(SAVE_BUFFER_START, BUFFER_GROW, 1);
    SaveGame_Write(&b);
    return File_WriteToSave(name, b.data, b.position);
}

bool Run_QueueLoadGame(int32_t bufferIndex) {
    if (s_QueuedIndex >= 0) {
        g_DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!Buffer_Get(bufferIndex)) {
        g_DebugConsole->Output("WARNING: No buffer available for %d\n", bufferIndex);
        return false;
    }
    s_QueuedIndex = bufferIndex;
    g_PendingRoom = ROOM_LOAD_GAME;
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_GAME, "Load game");
    return true;
}

bool Run_LoadGame(const char* name) {
    if (!name) {
        g_DebugConsole->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSaveOrBundle(name, &size);
    if (!bytes) {
        char path[1024];
        File_ResolveSavePath(path, sizeof path, name);
        g_DebugConsole->Output("WARNING: Game load failed, %s not found\n", path);
        return false;
    }
    const int32_t id = Buffer_Create(size, BUFFER_GROW, 1);
    IBuffer* b = Buffer_Get(id);
    if (b && size > 0) std::memcpy(b->data, bytes, size_t(size));
    Memory_Free(bytes);
    if (!Run_QueueLoadGame(id)) {
        Buffer_Delete(id);
        return false;
    }
    s_OwnedIndex = id;
    return true;
}

bool SaveGame_Pending() { return s_QueuedIndex >= 0; }

bool SaveGame_Load() {
    const int32_t index = s_QueuedIndex;
    s_QueuedIndex = -1;
    if (index < 0) return false;
    if (g_PendingRoom == ROOM_LOAD_GAME) g_PendingRoom = ROOM_NONE;
    bool ok = false;
    const char* failure = DAMAGED;
    if (IBuffer* b = Buffer_Get(index)) {
        b->Seek(BUFFER_SEEK_START, 0);
        ok = SaveGame_Read(b, &failure);
    }
    if (!ok) Vm_ShowError(failure, false);
    if (s_OwnedIndex >= 0) Buffer_Delete(s_OwnedIndex);
    s_OwnedIndex = -1;
    return ok;
}

void SaveGame_Forget() {
    if (s_OwnedIndex >= 0) Buffer_Delete(s_OwnedIndex);
    s_QueuedIndex = s_OwnedIndex = -1;
}
