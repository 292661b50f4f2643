// Saved games: the whole running game written into a buffer, and read back
// at the start of the step after a load was asked for.
//
// A saved game is, in this order: the game-state section (tag 851, game
// id, room, pending room change, transition, score, lives and health with
// their switches and captions, cursor sprite, step count, draw switch); the
// global variables; the cameras; the room table (s32 length, s32 last
// instance id, s32 last tile id, then per slot s32 1 and the running room's
// record, or s32 0); the virtual buttons.
//
// Loading reads the whole saved game before it replaces anything: a buffer
// that is damaged or ends early is reported and leaves the running game as
// it was.
#pragma once

#include <cstdint>

class IBuffer;

constexpr int32_t SAVE_GAME_TAG = 851;

// Writes a saved game at the buffer's position.
void SaveGame_Write(IBuffer* buffer);
// Reads a saved game from the buffer's position and puts it in place; false,
// with nothing changed, when the buffer does not hold one whole, and then
// `failure` (when given) names why: "Save game format has changed" when the
// global variables are not the game's, else that the saved game is damaged.
bool SaveGame_Read(IBuffer* buffer, const char** failure = nullptr);

// game_save: the saved game as a whole file in the save area.
bool Run_SaveGame(const char* name);
// game_save_buffer: into a buffer of the buffer table; false when none.
bool Run_SaveGameToBuffer(int32_t bufferIndex);
// game_load: reads the file (save area first, then the game's directory)
// into a new buffer and queues it; the buffer is deleted after the load.
bool Run_LoadGame(const char* name);
// game_load_buffer: queues a buffer of the table (one load at a time).
bool Run_QueueLoadGame(int32_t bufferIndex);

// Whether a load is queued; the step's start then calls SaveGame_Load,
// which loads from the start of the queued buffer, shows why a saved game
// could not be read (the game goes on), and deletes a buffer that
// Run_LoadGame made.
bool SaveGame_Pending();
bool SaveGame_Load();
// Forgets a queued load (shut-down).
void SaveGame_Forget();
