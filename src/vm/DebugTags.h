// Tags for the debugger: short texts that the runtime's event points (room
// switches, saved and loaded games, restarts, dialogs, the game's own debug
// messages) attach to the current frame. The debugger link drains them with
// every frame-data request. Tags are added only while they are switched on
// (a version-2 game whose header does not disable the debugger).
#pragma once

#include <cstdint>

enum DebugTagCategory : int32_t {
    DEBUG_TAG_USER = 1,      // dialogs and the game's own messages
    DEBUG_TAG_GAME = 2,      // rooms, saved games, restarts
    DEBUG_TAG_GRAPHICS = 4,  // surfaces and textures
};

constexpr int32_t DEBUG_TAGS_PER_FRAME = 4096;

struct DebugTag {
    int32_t category;
    char* text;  // a memory-manager copy
};

// Set by the runner when the game is of the kind that sends tags.
extern bool g_DebugTagsOn;

// Formats into 512 bytes and appends the tag; beyond 4096 tags in a frame
// the tag is dropped and a warning printed once. A text of the game itself
// is passed as the argument of "%s", never as the format.
void Debug_AddTag(int32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
int32_t Debug_TagCount();
const DebugTag* Debug_Tags();
// Frees every tag and re-arms the overflow warning.
void Debug_ClearTags();
