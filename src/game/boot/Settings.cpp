// The settings file through the INI built-ins. Every value is a number: the
// file keeps "%f" text and a key that does not read as a number reads 0.
// The race tokens live under two keys; reading takes the larger of the two
// and every write stores the same count in both.
#include "game/boot/Settings.h"

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
struct SettingKey {
    const char* section;
    const char* key;
    int32_t global;
};

// The keys read and written one for one, in the order they are written
// around the race tokens and the vertex buffer.
constexpr SettingKey OPTIONS_FIRST[] = {
    {"graphics", "bloom", GameVar::Options_Bloom},
    {"gameplay", "advanced_mode", GameVar::Advanced_Mode},
};
constexpr SettingKey OPTIONS_GRAPHICS[] = {
    {"graphics", "fullscreen", GameVar::Fullscreen},
    {"graphics", "show_keybinds", GameVar::ShowKeybinds},
    {"graphics", "damage_numbers", GameVar::DamageNumbers},
    {"graphics", "screen_shake", GameVar::ScreenShakeOption},
};
constexpr SettingKey OPTIONS_LAST[] = {
    {"controls", "up", GameVar::UPKEY},
    {"controls", "down", GameVar::DOWNKEY},
    {"controls", "left", GameVar::LEFTKEY},
    {"controls", "right", GameVar::RIGHTKEY},
    {"controls", "interact", GameVar::INTERACTKEY},
    {"controls", "pause", GameVar::PAUSEKEY},
    {"controls", "inv", GameVar::INVKEY},
    {"controls", "eat", GameVar::EATKEY},
    {"audio", "sound", GameVar::SoundsEnabled},
    {"audio", "music", GameVar::MusicEnabled},
    {"audio", "sound_volume", GameVar::SoundVolume},
    {"audio", "music_volume", GameVar::MusicVolume},
};

// Each global is read with its current value as the default.
template <size_t N>
void ReadKeys(CInstance* self, CInstance* other, const SettingKey (&keys)[N]) {
    for (const SettingKey& k : keys)
        SetGlobal(k.global, CallBuiltin(self, other, Fn::ini_read_real, k.section, k.key, Global(k.global)));
}
template <size_t N>
void WriteKeys(CInstance* self, CInstance* other, const SettingKey (&keys)[N]) {
    for (const SettingKey& k : keys) CallBuiltin(self, other, Fn::ini_write_real, k.section, k.key, Global(k.global));
}
}  // namespace

void Settings_ReadAtStartUp(CInstance* self, CInstance* other) {
    using namespace GameVar;
    SetGlobal(Options_Bloom, 1);
    SetGlobal(Option_ShockWave, 1);  // never stored
    SetGlobal(Advanced_Mode, 0);
    SetGlobal(Fullscreen, 0);
    SetGlobal(ShowKeybinds, 1);
    SetGlobal(DamageNumbers, 1);
    SetGlobal(ScreenShakeOption, 1);
    SetGlobal(RaceTokens, 0);
    SetGlobal(UPKEY, 87);        // W
    SetGlobal(DOWNKEY, 83);      // S
    SetGlobal(LEFTKEY, 65);      // A
    SetGlobal(RIGHTKEY, 68);     // D
    SetGlobal(INTERACTKEY, 69);  // E
    SetGlobal(PAUSEKEY, 32);     // space
    SetGlobal(INVKEY, 9);        // Tab
    SetGlobal(EATKEY, -4);       // no key
    SetGlobal(SoundsEnabled, 1);
    SetGlobal(MusicEnabled, 1);
    SetGlobal(SoundVolume, 0.5);
    SetGlobal(MusicVolume, 0.5);

    CallBuiltin(self, other, Fn::ini_open, "settings.ini");
    ReadKeys(self, other, OPTIONS_FIRST);
    SetGlobal(RaceTokens, CallBuiltin(self, other, Fn::max,
                                      CallBuiltin(self, other, Fn::ini_read_real, "debug", "force_crash", Global(RaceTokens)),
                                      CallBuiltin(self, other, Fn::ini_read_real, "gameplay", "debug", Global(RaceTokens))));
    ReadKeys(self, other, OPTIONS_GRAPHICS);
    SetGlobal(VertexBuffer, CallBuiltin(self, other, Fn::ini_read_real, "graphics", "vertex_buffer", 0.0));
    ReadKeys(self, other, OPTIONS_LAST);
    CallBuiltin(self, other, Fn::ini_close);
}

// Writes every key but the "races" section, values as they stand.
RValue* tsl_Script_SaveSettings(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_SaveSettings", 1);
    ScriptResult_Begin(result);
    CallBuiltin(self, other, Fn::ini_open, "settings.ini");
    WriteKeys(self, other, OPTIONS_FIRST);
    CallBuiltin(self, other, Fn::ini_write_real, "debug", "force_crash", Global(GameVar::RaceTokens));
    CallBuiltin(self, other, Fn::ini_write_real, "gameplay", "debug", Global(GameVar::RaceTokens));
    WriteKeys(self, other, OPTIONS_GRAPHICS);
    CallBuiltin(self, other, Fn::ini_write_real, "graphics", "vertex_buffer", Global(GameVar::VertexBuffer));
    WriteKeys(self, other, OPTIONS_LAST);
    CallBuiltin(self, other, Fn::ini_close);
    return result;
}
