// The global-variables section of a saved game: the global slot count, one
// value record per global slot, the length of the global-variable flag
// array and one number per flag. Every number is an s32 item.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class IBuffer;

void Variable_SaveGlobals(IBuffer* buffer);
// Reads the section and puts it in place; false, with nothing changed, when
// the buffer ends inside it or the saved slot count is not the game's (the
// runtime error "Save game format has changed").
bool Variable_LoadGlobals(IBuffer* buffer);

// The section read but not yet put in place, so that a saved game can be
// read whole before any of the running game is replaced.
struct SavedGlobals {
    RValue* values = nullptr;  // one per global slot of the game
    int32_t count = 0;
    uint8_t* flags = nullptr;  // memory-manager block
    int32_t flagCount = 0;
    bool formatChanged = false;  // set by a refused read: the slot count differs
};
// False when the buffer ends inside the section or holds another slot count
// (`saved` then holds nothing but the reason).
bool SavedGlobals_Read(SavedGlobals* saved, IBuffer* buffer);
// Moves the values into the global object's slots and the flags into place;
// `saved` is left empty.
void SavedGlobals_Apply(SavedGlobals* saved);
void SavedGlobals_Free(SavedGlobals* saved);
