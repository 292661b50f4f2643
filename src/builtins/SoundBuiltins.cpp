// The sound resource built-ins. With the audio-engine option of the data
// file they answer for the audio engine's assets (or do nothing); without
// it for the legacy sound records.
#include "builtins/SoundBuiltins.h"

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "runner/Options.h"
#include "vm/Services.h"

SoundBuiltinServices g_SoundBuiltinServices;

namespace {
using Args = RValue*;
const SoundBuiltinServices& S = g_SoundBuiltinServices;

bool AudioEngine() { return g_Options.newAudioEngine; }

bool SoundExists(int32_t index) { return S.soundExists && S.soundExists(index); }

void F_SoundGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    const char* name = nullptr;
    if (AudioEngine())
        name = S.audioGetName ? S.audioGetName(index) : nullptr;
    else
        name = S.soundGetName ? S.soundGetName(index) : nullptr;
    Value_SetString(r, name ? name : "<undefined>");
}

void F_SoundExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    const bool exists = AudioEngine() ? S.audioExists && S.audioExists(index) : SoundExists(index);
    Result_Real(r, exists ? 1 : 0);
}

void F_SoundGetKind(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    Result_Real(r, SoundExists(index) && S.soundGetKind ? S.soundGetKind(index) : -1);
}

void F_SoundGetPreload(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    Result_Real(r, SoundExists(index) && S.soundGetPreload && S.soundGetPreload(index) ? 1 : 0);
}

void F_SoundDiscard(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!AudioEngine() && SoundExists(index) && S.soundDiscard) S.soundDiscard(index);
}

void F_SoundRestore(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!AudioEngine() && SoundExists(index) && S.soundRestore) S.soundRestore(index);
}

void F_SoundAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    if (AudioEngine()) return;
    ArgText file(a, argc, 0);
    Result_Real(r, S.soundAddFromFile ? S.soundAddFromFile(file.Get(), ArgInt(a, argc, 1), ArgBool(a, argc, 2)) : -1);
}

void F_SoundReplace(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    if (AudioEngine()) return;
    const int32_t index = ArgInt(a, argc, 0);
    ArgText file(a, argc, 1);
    const bool ok = SoundExists(index) && S.soundReplace &&
                    S.soundReplace(index, file.Get(), ArgInt(a, argc, 2), ArgBool(a, argc, 3));
    Result_Real(r, ok ? 1 : 0);
}

void F_SoundDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    if (AudioEngine()) return;
    const int32_t index = ArgInt(a, argc, 0);
    if (!SoundExists(index)) {
        Vm_ReportError("Trying to delete non-existing sound.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, S.soundRemove && S.soundRemove(index) ? 1 : 0);
}

constexpr GfxBuiltin kSounds[] = {
    {"sound_name", F_SoundGetName, 1, 0},
    {"sound_get_name", F_SoundGetName, 1, 0},
    {"sound_exists", F_SoundExists, 1, 0},
    {"sound_get_kind", F_SoundGetKind, 1, 0},
    {"sound_get_preload", F_SoundGetPreload, 1, 0},
    {"sound_discard", F_SoundDiscard, 1, 0},
    {"sound_restore", F_SoundRestore, 1, 0},
    {"sound_add", F_SoundAdd, 3, 1},
    {"sound_replace", F_SoundReplace, 4, 1},
    {"sound_delete", F_SoundDelete, 1, 1},
    {"audio_delete", F_SoundDelete, 1, 1},
};
}  // namespace

void SoundBuiltins_Register() { Gfx_AddBuiltins(kSounds); }
