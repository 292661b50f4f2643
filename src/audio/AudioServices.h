// What the audio engine asks of the rest of the runtime: the game's files,
// script buffers, asynchronous events, the error report, the frame speed
// that gain fades count in, and the debug overlay's drawing. The runtime
// fills the table at start-up (Audio_InstallServices); a null routine means
// its owner is not running, and the engine does what is true without it (no
// file exists, no buffer exists, no event is posted, nothing is drawn).
#pragma once

#include <cstddef>
#include <cstdint>

struct DsNamedValue;

struct AudioServices {
    // The game's bundle (its directory) and save area.
    void (*resolveBundlePath)(char* out, size_t size, const char* name);
    bool (*existsInBundle)(const char* name);
    uint8_t* (*loadFromBundle)(const char* name, int32_t* size);  // a memory-manager block, or null
    void (*resolveSavePath)(char* out, size_t size, const char* name);
    bool (*existsInSave)(const char* name);
    const char* (*gameDirectory)();  // with its trailing '/'

    // Script buffers: the bytes and used size of a buffer (false: none);
    // its use count; a new fast buffer of `size` bytes (-1: none).
    bool (*bufferData)(int32_t id, uint8_t** data, int32_t* size, int32_t* usedSize);
    void (*bufferUse)(int32_t id, int32_t delta);
    int32_t (*bufferCreate)(int32_t size);
    void (*bufferSetUsed)(int32_t id, int32_t usedSize);

    // An asynchronous event of `kind` carrying a new ds_map of the entries
    // (and, for recordings, a script buffer handed over; -1 none).
    void (*postEvent)(int32_t kind, const DsNamedValue* entries, int32_t count, int32_t buffer);
    // The runtime's error report, not aborting.
    void (*showError)(const char* message);
    // The frames per second a fade counts in: the game speed of the
    // version-2 timer, else the room's speed, 30 without a room.
    int32_t (*frameSpeed)();

    // The debug overlay's drawing: text in `colour` over an outline; filled
    // rectangles; the debug font's widths and line height.
    void (*drawTextOutlined)(float x, float y, uint32_t outline, uint32_t colour, const char* text);
    void (*fillRect)(float x, float y, float width, float height, uint32_t colour);
    int32_t (*textWidth)(const char* text);
    int32_t (*lineHeight)();
    uint32_t* debugFlags;  // the overlay's flag word
};
extern AudioServices g_AudioServices;
