#include "runner/RoomTable.h"

#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "files/PlatformBuiltins.h"
#include "gfx/Surface.h"
#include "gfx/ViewArea.h"
#include "runner/ChunkDispatch.h"
#include "runner/GameHeader.h"
#include "runner/RoomClass.h"
#include "runner/RoomState.h"

namespace {
constexpr const char* ROOM_MAIN_FILE = "Files/Room/Room_Main";

int32_t s_Count = 0;
CRoom** s_Rooms = nullptr;
char** s_Names = nullptr;
int32_t s_OrderCount = 0;
int32_t* s_Order = nullptr;
int32_t s_LastInstanceId = 100000;
int32_t s_LastTileId = 10000000;

char* Duplicate(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* c = static_cast<char*>(Memory_Alloc(n, ROOM_MAIN_FILE, __LINE__, false));
    std::memcpy(c, text, n);
    return c;
}

void Resize(int32_t count) {
    s_Rooms = static_cast<CRoom**>(
        MEMORY_REALLOC(s_Rooms, (count > 0 ? count : 1) * sizeof(CRoom*)));
    s_Names = static_cast<char**>(
        MEMORY_REALLOC(s_Names, (count > 0 ? count : 1) * sizeof(char*)));
    for (int32_t i = s_Count; i < count; ++i) {
        s_Rooms[i] = nullptr;
        s_Names[i] = nullptr;
    }
    s_Count = count;
}

int32_t AppendNamed() {
    const int32_t k = s_Count;
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", k);
    Resize(k + 1);
    s_Names[k] = Duplicate(name);
    s_Rooms[k] = Room_New();
    Room_SetName(s_Rooms[k], name);
    return k;
}
}  // namespace

void Room_SetLastInstanceId(int32_t id) { s_LastInstanceId = id; }
void Room_SetLastTileId(int32_t id) { s_LastTileId = id; }
int32_t Room_GetLastInstanceId() { return s_LastInstanceId; }
int32_t Room_GetLastTileId() { return s_LastTileId; }
int32_t Room_NextInstanceId() { return ++s_LastInstanceId; }
int32_t Room_NextTileId() { return ++s_LastTileId; }

bool Room_LoadChunk(const ChunkBody& chunk) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    const uint32_t n = r.List(body, "room list");
    for (int32_t i = 0; i < s_Count; ++i) Room_Delete(s_Rooms[i]);
    for (int32_t i = 0; i < s_Count; ++i) Memory_Free(s_Names[i]);
    s_Count = 0;
    Resize(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t record = r.U32(body + 4 + 4 * i, "room record offset");
        if (record == 0) continue;
        CRoom* room = Room_New();
        s_Rooms[i] = room;
        Room_LoadFromChunk(room, r, record);
        s_Names[i] = Duplicate(room->name);
    }
    return true;
}

bool RoomOrder_Load(const DataImage& image, const GameHeader& header) {
    Memory_Free(s_Order);
    s_Order = nullptr;
    s_OrderCount = static_cast<int32_t>(header.roomCount);
    if (s_OrderCount > 0) {
        s_Order = static_cast<int32_t*>(
            Memory_Alloc(uint64_t(s_OrderCount) * 4, ROOM_MAIN_FILE, __LINE__, false));
        for (int32_t i = 0; i < s_OrderCount; ++i) s_Order[i] = header.RoomOrderEntry(image, i);
    }
    return true;
}

void Room_ResetTables() {
    for (int32_t i = 0; i < s_Count; ++i) {
        Room_Delete(s_Rooms[i]);
        Memory_Free(s_Names[i]);
    }
    Memory_Free(s_Rooms);
    Memory_Free(s_Names);
    s_Rooms = nullptr;
    s_Names = nullptr;
    s_Count = 0;
    Memory_Free(s_Order);
    s_Order = nullptr;
    s_OrderCount = 0;
    Room_FreeCreationCodes();
    // The drawing globals the rooms keep start afresh with every load: the
    // view-to-window scales, the GUI layer's size, offsets and scales, and
    // whether a change of the GUI layer applies at once (only inside the GUI
    // passes).
    Graphics_PortScaleX = Graphics_PortScaleY = 1.0f;
    g_GuiLayer = GuiLayerSettings{};
    Surface_InGuiPass = false;
}

bool Room_Prepare() { return true; }

int32_t Room_GetCount() { return s_Count; }
bool Room_Exists(int32_t index) { return index >= 0 && index < s_Count && s_Rooms[index]; }
CRoom* Room_GetByIndex(int32_t index) { return index >= 0 && index < s_Count ? s_Rooms[index] : nullptr; }
const char* Room_GetName(int32_t index) { return Room_Exists(index) ? s_Names[index] : "<undefined>"; }

int32_t Room_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < s_Count; ++i)
        if (s_Rooms[i] && s_Names[i] && std::strcmp(s_Names[i], name) == 0) return i;
    return -1;
}

int32_t RoomOrder_GetCount() { return s_OrderCount; }
int32_t RoomOrder_Get(int32_t i) { return i >= 0 && i < s_OrderCount ? s_Order[i] : -1; }
// With an empty room order there is no first or last room: -1.
int32_t Room_GetFirst() { return s_OrderCount > 0 ? s_Order[0] : -1; }
int32_t Room_GetLast() { return s_OrderCount > 0 ? s_Order[s_OrderCount - 1] : -1; }

int32_t Room_GetPrevious(int32_t room) {
    if (s_OrderCount < 2) return -1;
    for (int32_t i = 1; i < s_OrderCount; ++i)
        if (s_Order[i] == room) return s_Order[i - 1];
    return -1;
}

int32_t Room_GetNext(int32_t room) {
    if (s_OrderCount < 2) return -1;
    for (int32_t i = s_OrderCount - 2; i >= 0; --i)
        if (s_Order[i] == room) return s_Order[i + 1];
    return -1;
}

int32_t Room_Add() {
    const int32_t k = AppendNamed();
    Room_CreateEmptyDefinition(s_Rooms[k]);
    return k;
}

int32_t Room_Duplicate(int32_t source) {
    if (!Room_Exists(source)) return -1;
    const int32_t k = AppendNamed();
    s_Rooms[k]->ownsDefinition = true;
    Room_CopyFrom(s_Rooms[k], s_Rooms[source], false, false);
    return k;
}

bool Room_Assign(int32_t target, int32_t source) {
    if (!Room_Exists(target) || !Room_Exists(source)) return false;
    // The room the slot held is released: nothing else refers to a stored
    // room (running rooms keep only its shared code and data pointers).
    CRoom* fresh = Room_New();
    Room_SetName(fresh, s_Names[target]);
    Room_CopyFrom(fresh, s_Rooms[source], false, true);
    Room_Delete(s_Rooms[target]);
    s_Rooms[target] = fresh;
    return true;
}

void Room_FreeAll() {
    RoomState_Forget();
    Room_ResetTables();
}
