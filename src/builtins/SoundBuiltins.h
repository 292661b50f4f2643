// What the sound resource built-ins ask of the audio area: the legacy sound
// records and the audio engine's assets by index. The audio area installs
// its routines; a null routine answers as though the sound did not exist
// (no name, no record), which is all a runtime without audio can say.
#pragma once

#include <cstdint>

struct SoundBuiltinServices {
    // Audio-engine assets (the options chunk's audio-engine option on).
    const char* (*audioGetName)(int32_t index);  // null when missing
    bool (*audioExists)(int32_t index);
    // Legacy sound records.
    const char* (*soundGetName)(int32_t index);  // null when missing
    bool (*soundExists)(int32_t index);
    int32_t (*soundGetKind)(int32_t index);
    bool (*soundGetPreload)(int32_t index);
    void (*soundDiscard)(int32_t index);
    void (*soundRestore)(int32_t index);
    int32_t (*soundAddFromFile)(const char* file, int32_t kind, bool preload);  // -1 on failure
    bool (*soundReplace)(int32_t index, const char* file, int32_t kind, bool preload);
    bool (*soundRemove)(int32_t index);
};
extern SoundBuiltinServices g_SoundBuiltinServices;

void SoundBuiltins_Register();
