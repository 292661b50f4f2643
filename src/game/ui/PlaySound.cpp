// Sound effects by short name: the game never names a sound asset when it
// plays an effect. Each name maps to its asset, a priority and what happens
// to voices of the same asset that are still playing.
#include <algorithm>
#include <cstring>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
constexpr double NO_VOICE = -4;
constexpr double FIRE_RESTART_AFTER = 9;  // seconds of crackle before it may start again
constexpr double SIDE_MENU_WIDTH = 210, HEARING_DISTANCE = 200;

enum class Overlap { LEFT_PLAYING, STOPS_FIRST, WHILE_PLAYING_NOTHING, FIRE };

struct SoundName {
    const char* name;
    int32_t asset;
    double priority;
    Overlap overlap;
};

// Matched in this order, exactly (case counts).
constexpr SoundName SOUND_NAMES[] = {
    {"click", GameSound::select_snd, 1, Overlap::LEFT_PLAYING},
    {"start", GameSound::start_snd, 1, Overlap::LEFT_PLAYING},
    {"craft", GameSound::craft_snd, 1, Overlap::LEFT_PLAYING},
    {"explode_pop", GameSound::explode_pop_snd, 3, Overlap::STOPS_FIRST},
    {"explode", GameSound::explode_snd, 3, Overlap::STOPS_FIRST},
    {"build", GameSound::build_snd, 3, Overlap::WHILE_PLAYING_NOTHING},
    {"fire", GameSound::fire_snd, 4, Overlap::FIRE},
    {"exp", GameSound::exp_snd, 3, Overlap::STOPS_FIRST},
    {"open", GameSound::open_snd, 3, Overlap::LEFT_PLAYING},
    {"knock", GameSound::knock_snd, 3, Overlap::LEFT_PLAYING},
    {"coin", GameSound::coin_snd, 3, Overlap::STOPS_FIRST},
    {"shoot", GameSound::shoot_snd, 2, Overlap::STOPS_FIRST},
    {"hit", GameSound::hit_snd, 2, Overlap::STOPS_FIRST},
    {"swing", GameSound::swing_snd, 2, Overlap::LEFT_PLAYING},
    {"dash", GameSound::swing_snd, 2, Overlap::LEFT_PLAYING},
    {"unlock", GameSound::unlock_snd, 2, Overlap::LEFT_PLAYING},
    {"energy", GameSound::energy_snd, 2, Overlap::STOPS_FIRST},
    {"energy_hit", GameSound::energy_hit_snd, 2, Overlap::STOPS_FIRST},
    {"level_up", GameSound::level_up_snd, 2, Overlap::LEFT_PLAYING},
    {"pickup", GameSound::pickup_snd, 3, Overlap::STOPS_FIRST},
    {"airstrike", GameSound::airstrike_snd, 1.5, Overlap::STOPS_FIRST},
};

double Play(CInstance* self, CInstance* other, const SoundName& s) {
    return CallBuiltin(self, other, Fn::audio_play_sound, s.asset, s.priority, 0).Real();
}
}  // namespace

// (name): the voice started, or -4 when nothing was started.
RValue* tsl_Script_PlaySound(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_PlaySound", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, NO_VOICE);
    if (!(GlobalReal(SoundsEnabled) > 0.5)) return result;

    trace.SetLine(2);
    const char* name = argc > 0 && Value_Kind(args[0]) == VALUE_STRING ? Value_GetStringText(args[0]) : nullptr;
    double voice = NO_VOICE;
    for (const SoundName& s : SOUND_NAMES) {
        if (!name || std::strcmp(name, s.name) != 0) continue;
        switch (s.overlap) {
        case Overlap::LEFT_PLAYING:
            voice = Play(self, other, s);
            break;
        case Overlap::STOPS_FIRST:
            CallBuiltin(self, other, Fn::audio_stop_sound, s.asset);
            voice = Play(self, other, s);
            break;
        case Overlap::WHILE_PLAYING_NOTHING:
            if (!CallBuiltin(self, other, Fn::audio_is_playing, s.asset).On()) voice = Play(self, other, s);
            break;
        case Overlap::FIRE: {
            const LocalValue fire(Global(FireSound));
            if (CallBuiltin(self, other, Fn::audio_is_playing, fire).On() &&
                CallBuiltin(self, other, Fn::audio_sound_get_track_position, fire).Real() < FIRE_RESTART_AFTER)
                break;
            CallBuiltin(self, other, Fn::audio_stop_sound, s.asset);
            voice = Play(self, other, s);
            SetGlobal(FireSound, voice);
            CallBuiltin(self, other, Fn::audio_sound_gain, voice, Global(SoundVolume), 0);
            Value_SetReal(result, voice);
            return result;
        }
        }
        break;
    }
    trace.SetLine(5);
    CallBuiltin(self, other, Fn::audio_sound_gain, voice, Global(SoundVolume), 0);
    Value_SetReal(result, voice);
    return result;
}

// (name, x, y): plays the sound and sets its gain by the distance from the
// listening point, the centre of the part of the view left of the side
// menu: full at that point, silent from 200 pixels away.
RValue* tsl_Script_PlaySoundAt(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                               RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_PlaySoundAt", 1);
    ScriptResult_Begin(result);
    if (!(GlobalReal(SoundsEnabled) > 0.5)) {
        Value_SetReal(result, NO_VOICE);
        return result;
    }
    trace.SetLine(2);
    const LocalValue name(argc > 0 ? *args[0] : Value_Undefined());
    LocalValue voice;
    RValue* playArgs[] = {const_cast<LocalValue*>(&name)};
    tsl_Script_PlaySound(self, other, &voice, 1, playArgs);
    const double x = argc > 1 ? Value_ToReal(args[1]) : 0, y = argc > 2 ? Value_ToReal(args[2]) : 0;

    trace.SetLine(3);
    double menuWidth = SIDE_MENU_WIDTH;
    CInstance* caller = self;
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) menuWidth = SlotReal(self, MenuSlideIn);
    const double lx = BuiltinReal(caller, BuiltinVar::view_xview.id, 0) +
                      (BuiltinReal(caller, BuiltinVar::view_wview.id, 0) - menuWidth) / 2;
    const double ly = BuiltinReal(caller, BuiltinVar::view_yview.id, 0) +
                      BuiltinReal(caller, BuiltinVar::view_hview.id, 0) / 2;
    const double d = CallBuiltin(self, other, Fn::point_distance, lx, ly, x, y).Real();
    const double gain =
        std::clamp(HEARING_DISTANCE - d, 0.0, HEARING_DISTANCE) / HEARING_DISTANCE * GlobalReal(SoundVolume);

    trace.SetLine(5);
    if (Value_Kind(&name) == VALUE_STRING && std::strcmp(Value_GetStringText(&name), "fire") == 0) {
        const double assetGain =
            CallBuiltin(self, other, Fn::audio_sound_get_gain, GameSound::fire_snd).Real();
        CallBuiltin(self, other, Fn::audio_sound_gain, GameSound::fire_snd, (assetGain + gain) / 2, 0);
    } else if (CallBuiltin(self, other, Fn::audio_exists, voice).On()) {
        CallBuiltin(self, other, Fn::audio_sound_gain, voice, gain, 0);
    }
    return result;
}
