// A whole game with sounds, played by the runner: its sounds come from the
// data file, a group from its own file beside it; the game's code reaches
// the audio built-ins through the built-in table and the group's event
// arrives at a later frame.
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "audio/Audio.h"
#include "core/RValue.h"
#include "runner/RoomState.h"
#include "support/WaveImage.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Room.h"

namespace {
double Call(CInstance* self, const char* name, std::vector<double> arguments) {
    int32_t id = -1;
    EXPECT_TRUE(Builtin_FindFunction(name, &id)) << name;
    std::vector<RValue> values;
    for (double a : arguments) values.push_back(Value_Real(a));
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    RValue result = Value_Real(-999);
    Builtin_CallByIndex(self, self, &result, static_cast<int32_t>(values.size()), id, pointers.data());
    return Value_Kind(&result) == VALUE_REAL ? result.real : -12345;
}

std::string CallText(CInstance* self, const char* name, double argument) {
    int32_t id = -1;
    EXPECT_TRUE(Builtin_FindFunction(name, &id)) << name;
    RValue value = Value_Real(argument);
    RValue* pointer = &value;
    RValue result = Value_Real(-999);
    Builtin_CallByIndex(self, self, &result, 1, id, &pointer);
    std::string text = Value_Kind(&result) == VALUE_STRING && result.str ? result.str->text : "(not a text)";
    Value_Release(&result);
    return text;
}

GameDescription SoundGame() {
    GameDescription d;
    d.options.flags |= 0x4;
    d.objects.push_back({});
    d.objects[0].name = "Player";
    d.objects[0].events = {{0, 0, {}, ""}, {3, 0, {}, ""}};
    d.rooms.resize(1);
    d.rooms[0].name = "Only";
    d.rooms[0].speed = 60;
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("Player");
    d.audioGroups = {{"audiogroup_default"}, {"music"}};
    SoundDesc hit, tune;
    hit.name = "snd_hit";
    hit.data = Wave_Image16(Wave_Sine(4410, 1, 44100, 440), 1, 44100);
    tune.name = "mus_tune";
    tune.data = Wave_Image16(Wave_Sine(44100, 2, 44100, 220), 2, 44100);
    tune.group = ResourceRef::Named("music");
    d.sounds = {hit, tune};
    return d;
}

double s_Voice = -1, s_LoadedAtStep = -1, s_TuneVoice = -1;
int s_Steps = 0;
}  // namespace

TEST(AudioGame, SoundsPlayAndGroupsLoadWhileTheGameRuns) {
    s_Steps = 0;
    TestGame::g_Actions["tsl_Object_Player_Create_0"] = [](CInstance* self) {
        s_Voice = Call(self, "audio_play_sound", {0, 10, 0});
        EXPECT_EQ(Call(self, "audio_is_playing", {s_Voice}), 1.0);
        EXPECT_EQ(Call(self, "audio_play_sound", {1, 10, 0}), -1.0);  // its group is not loaded yet
        EXPECT_EQ(Call(self, "audio_group_load", {1}), 1.0);
    };
    TestGame::g_Actions["tsl_Object_Player_Step_0"] = [](CInstance* self) {
        ++s_Steps;
        if (s_LoadedAtStep < 0 && Call(self, "audio_group_is_loaded", {1}) == 1.0) {
            s_LoadedAtStep = s_Steps;
            s_TuneVoice = Call(self, "audio_play_sound", {1, 10, 1});
        }
        if (s_Steps == 400 || (s_LoadedAtStep > 0 && s_Steps > s_LoadedAtStep + 3))
            g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(SoundGame()), 0);
    EXPECT_GE(s_Voice, AUDIO_FIRST_VOICE_ID);
    EXPECT_GT(s_LoadedAtStep, 0);
    EXPECT_GT(s_TuneVoice, s_Voice);
    TestGame::g_Actions.clear();
}

TEST(AudioGame, NoAudioPlaysNothing) {
    TestGame::g_Actions["tsl_Object_Player_Create_0"] = [](CInstance* self) {
        EXPECT_EQ(Call(self, "audio_play_sound", {0, 10, 0}), -12345.0);  // no result: undefined
        g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(SoundGame(), {"-noaudio"}), 0);
    TestGame::g_Actions.clear();
}

// The sound resource built-ins answer from the data file's sounds: the
// legacy records without the audio-engine option, the engine's assets with
// it (where adding and deleting do nothing).
TEST(AudioGame, SoundResourceBuiltinsAskTheEngineTheOptionSelects) {
    TestGame::g_Actions["tsl_Object_Player_Create_0"] = [](CInstance* self) {
        EXPECT_EQ(Call(self, "sound_exists", {0}), 1.0);
        EXPECT_EQ(CallText(self, "sound_get_name", 1), "mus_tune");
        EXPECT_EQ(CallText(self, "sound_get_name", 7), "<undefined>");
        EXPECT_EQ(Call(self, "sound_get_kind", {0}), -1.0);  // no legacy record
        EXPECT_EQ(Call(self, "sound_delete", {0}), -12345.0);  // no result, nothing deleted
        EXPECT_EQ(Call(self, "sound_exists", {0}), 1.0);
        g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(SoundGame()), 0);

    GameDescription legacy = SoundGame();
    legacy.options.flags &= ~0x4u;
    legacy.audioGroups.resize(1);
    for (SoundDesc& s : legacy.sounds) {
        s.kind = 0;
        s.group = ResourceRef::Index(0);  // without the engine the group word is the preload flag
    }
    TestGame::g_Actions["tsl_Object_Player_Create_0"] = [](CInstance* self) {
        EXPECT_EQ(Call(self, "sound_exists", {1}), 1.0);
        EXPECT_EQ(CallText(self, "sound_get_name", 0), "snd_hit");
        EXPECT_EQ(Call(self, "sound_get_kind", {0}), 0.0);
        EXPECT_EQ(Call(self, "sound_get_preload", {0}), 0.0);
        EXPECT_EQ(Call(self, "sound_get_preload", {5}), 0.0);
        EXPECT_EQ(Call(self, "sound_get_kind", {5}), -1.0);
        Call(self, "sound_discard", {0});
        Call(self, "sound_restore", {0});
        EXPECT_EQ(Call(self, "sound_delete", {1}), 1.0);
        EXPECT_EQ(Call(self, "sound_exists", {1}), 0.0);
        EXPECT_EQ(Call(self, "sound_delete", {1}), 0.0);  // reported, and nothing to delete
        g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(legacy), 0);
    TestGame::g_Actions.clear();
}
