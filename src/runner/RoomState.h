// The live state of visited rooms, the current room, the room changes and
// the carrying of persistent instances from room to room.
//
// The room-state table has one slot per room index. Entering a room builds
// its running room from the stored one unless the slot already holds a
// state (a persistent room entered again, which keeps its instances);
// leaving a room keeps its state only when the room is persistent.
#pragma once

#include <cstdint>

struct CRoom;
class CInstance;

// Run_NewRoom is vm's g_PendingRoom: -1 none; -100 end the game; -200
// restart; -300 load the queued saved game; -400 end at once; 0 or more: go
// to that room.
constexpr int32_t ROOM_NONE = -1;
constexpr int32_t ROOM_END_GAME = -100;
constexpr int32_t ROOM_RESTART_GAME = -200;
constexpr int32_t ROOM_ABORT_GAME = -400;
// A saved game is queued: the next step loads it before its stages.
constexpr int32_t ROOM_LOAD_GAME = -300;

extern int32_t Run_StepCount;   // steps run in the current room
extern bool Run_RoomStarted;    // a room has started since the game began

void Room_SetCurrent(CRoom* room);
void Room_ResizeTable(int32_t count);
int32_t RoomState_Count();
CRoom* RoomState_Get(int32_t index);
// Puts a running room in a slot of the table (0 <= index < count); the
// room that was there is the caller's.
void RoomState_Set(int32_t index, CRoom* room);
// Forgets the current room, resets the step counter, deletes every state.
void RoomState_Forget();

void Room_GoTo(int32_t index);
void Room_End(bool gameEnding);
void Room_Start(int32_t index, bool gameStarting);
// Starts the game; its first room is entered at once unless the debugger is
// being waited for (Game_EnterFirstRoom then enters it).
void Game_Start();
void Game_EnterFirstRoom();
void Game_End();

void Carried_DestroyAll();
int32_t Carried_Count();
