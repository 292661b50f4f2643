// The audio built-ins called the way compiled game code calls them: by
// index through the built-in table.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/AudioBuiltins.h"
#include "audio/LegacySound.h"
#include "support/BuiltinHarness.h"
#include "support/ErrorCapture.h"

using namespace AudioTest;

namespace {
class AudioBuiltins : public ::testing::Test {
protected:
    void Start(bool noAudio = false, bool audioEngine = true) {
        engine = std::make_unique<AudioTest::Engine>(
            WithSounds({Sound("snd_hit", Wave_Image16(std::vector<int16_t>(4800, 5000), 1, 48000),
                              audioEngine ? 101 : 0)},
                       {}, audioEngine),
            noAudio);
    }
    void TearDown() override { engine.reset(); }

    BuiltinTable table{Sound_RegisterBuiltins};
    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(AudioBuiltins, EveryBuiltinIsRegisteredInItsOrderWithItsCountAndFlag) {
    EXPECT_EQ(Builtin_FunctionCount(), 135);
    struct Row {
        int32_t index;
        const char* name;
        int32_t count;
        uint8_t flag;
    } rows[] = {{0, "sound_play", 1, 0},
                {22, "sound_3d_set_sound_cone", 7, 1},
                {23, "cd_init", 0, 1},
                {41, "MCI_command", 1, 1},
                {42, "audio_listener_position", 3, 1},
                {50, "audio_play_sound", 3, 1},
                {52, "audio_play_sound_at", 9, 1},
                {69, "audio_play_music", 2, 0},
                {134, "audio_debug", 1, 0}};
    for (const Row& r : rows) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t count = -2;
        uint8_t flag = 9;
        Builtin_GetFunction(r.index, &name, &routine, &count, &flag);
        EXPECT_STREQ(name, r.name) << r.index;
        EXPECT_EQ(count, r.count) << r.name;
        EXPECT_EQ(flag, r.flag) << r.name;
    }
}

// The calls the game makes: play, ask, fade, read the position, stop.
TEST_F(AudioBuiltins, TheGamesOwnCallsWorkThroughTheTable) {
    Start();
    const double voice = CallBuiltin("audio_play_sound", {R(0), R(10), R(0)}).Real();
    EXPECT_EQ(voice, AUDIO_FIRST_VOICE_ID);
    EXPECT_EQ(CallBuiltin("audio_is_playing", {R(voice)}).Real(), 1.0);
    EXPECT_EQ(CallBuiltin("audio_is_playing", {R(-4)}).Real(), 0.0);
    EXPECT_EQ(CallBuiltin("audio_exists", {R(0)}).Real(), 1.0);
    EXPECT_EQ(CallBuiltin("audio_exists", {R(voice)}).Real(), 1.0);
    EXPECT_EQ(CallBuiltin("audio_exists", {R(1)}).Real(), 0.0);
    CallBuiltin("audio_sound_gain", {R(voice), R(0.25), R(0)});
    EXPECT_EQ(CallBuiltin("audio_sound_get_gain", {R(voice)}).Real(), 0.25);
    EXPECT_EQ(CallBuiltin("audio_sound_get_gain", {R(0)}).Real(), 1.0);
    EXPECT_EQ(CallBuiltin("audio_sound_get_gain", {R(12345)}).Real(), 0.0);
    Audio_Tick();
    engine->Render(480);
    EXPECT_NEAR(CallBuiltin("audio_sound_get_track_position", {R(voice)}).Real(), 0.01, 1e-6);
    EXPECT_EQ(CallBuiltin("audio_sound_get_track_position", {R(777777)}).Real(), 0.0);
    CallBuiltin("audio_stop_sound", {R(0)});
    EXPECT_EQ(CallBuiltin("audio_is_playing", {R(voice)}).Real(), 0.0);
    EXPECT_EQ(CallBuiltin("audio_play_sound", {R(3), R(10), R(0)}).Real(), 0.0);
    EXPECT_EQ(CallBuiltin("audio_get_name", {R(0)}).Text(), "snd_hit");
    EXPECT_EQ(CallBuiltin("audio_get_name", {R(9)}).Text(), "<undefined>");
}

TEST_F(AudioBuiltins, ResultsFollowTheirKinds) {
    Start();
    EXPECT_EQ(CallBuiltin("audio_music_is_playing").Real(), 0.0);
    EXPECT_NE(console.Debug().find("audio_music_is_playing :: deprecated function\n"), std::string::npos);
    EXPECT_TRUE(CallBuiltin("audio_play_music", {R(0), R(1)}).IsUndefined());
    EXPECT_NE(console.Debug().find("audio_play_music :: deprecated function\n"), std::string::npos);
    const double group = CallBuiltin("audio_create_sync_group", {R(1)}).Real();
    EXPECT_EQ(CallBuiltin("audio_start_sync_group", {R(group)}).Real(), 0.0);  // kind only: a real 0
    EXPECT_EQ(CallBuiltin("audio_play_in_sync_group", {R(group), R(0), R(1), R(2)}).Real(), -1.0);
    EXPECT_EQ(CallBuiltin("audio_emitter_get_listener_mask", {R(3)}).Real(), 1.0);
    CallBuiltin("audio_set_listener_mask", {R(6)});
    EXPECT_EQ(CallBuiltin("audio_get_listener_mask").Real(), 6.0);
    CallBuiltin("audio_set_listener_mask", {R(1)});
    EXPECT_EQ(CallBuiltin("audio_system").Real(), 1.0);
    EXPECT_EQ(CallBuiltin("audio_group_name", {R(0)}).Text(), "audiogroup_default");
    EXPECT_EQ(CallBuiltin("cd_present").Real(), 0.0);
    EXPECT_TRUE(CallBuiltin("MCI_command", {S("status cdaudio mode")}).IsString());
    CallBuiltin("audio_destroy_sync_group", {R(group)});
}

// With "-noaudio" the engine's built-ins leave their result as it was and
// do nothing, except the recorder's stop.
TEST_F(AudioBuiltins, NoAudioTurnsTheEngineBuiltinsOff) {
    Start(true);
    EXPECT_TRUE(CallBuiltin("audio_play_sound", {R(0), R(10), R(0)}).IsUndefined());
    EXPECT_TRUE(CallBuiltin("audio_exists", {R(0)}).IsUndefined());
    EXPECT_EQ(CallBuiltin("audio_stop_recording", {R(0)}).Real(), -1.0);
    EXPECT_NE(console.Debug().find("audio_stop_recording : recorder 0 is not currently recording\n"),
              std::string::npos);
}

// The legacy built-ins run only for the legacy system; a missing sound is a
// non-fatal report, except for the playing test, which answers 0 quietly.
TEST_F(AudioBuiltins, LegacyBuiltinsReportMissingSounds) {
    Start(false, false);
    ErrorCapture errors;
    CallBuiltin("sound_play", {R(5)});
    EXPECT_EQ(errors.Only(), "Sound does not exist.");
    errors.Clear();
    EXPECT_EQ(CallBuiltin("sound_isplaying", {R(5)}).Real(), 0.0);
    EXPECT_TRUE(errors.Messages().empty());
    CallBuiltin("sound_play", {R(0)});
    EXPECT_EQ(CallBuiltin("sound_isplaying", {R(0)}).Real(), 1.0);
    CallBuiltin("sound_fade", {R(0), R(0), R(1000)});
    EXPECT_EQ(Sound_GetByIndex(0)->volume, 1.0);
    CallBuiltin("sound_volume", {R(0), R(0.5)});
    EXPECT_EQ(Sound_GetByIndex(0)->volume, 0.5);
    CallBuiltin("sound_effect_echo", {R(0), R(1), R(2), R(3), R(4), R(1)});
    EXPECT_TRUE(CallBuiltin("audio_play_sound", {R(0), R(1), R(0)}).Real() == -1.0);
}
}  // namespace
