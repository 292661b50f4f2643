// The audio engine's voices, gains, pitches, positions, emitters and ids on
// a manual device, with mixed frames compared exactly where the arithmetic
// is fixed.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioGroup.h"
#include "audio/AudioVoice.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/String.h"
#include "core/Time.h"

using namespace AudioTest;

namespace {
constexpr float CENTRE = 0.70710677f;

int16_t Out(int16_t sample, float gain) {
    float t = static_cast<float>(sample) * 0.000030517578125f * gain * 32768.0f;
    return static_cast<int16_t>(std::clamp(t, -32768.0f, 32767.0f));
}

std::vector<int16_t> Ramp(int n) {
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    return s;
}

// A clock that stands still, so that a sound started in a frame always
// starts at the beginning of the next block.
int64_t Frozen() {
    return 1000;
}
void NoSleep(int64_t) {}
const TimeSource FROZEN = {Frozen, NoSleep};

class Engine : public ::testing::Test {
protected:
    void SetUp() override { Time_SetSource(&FROZEN); }
    void TearDown() override {
        engine.reset();
        g_AudioServices.frameSpeed = nullptr;
        Time_SetSource(nullptr);
    }
    void Start(std::vector<SoundDesc> sounds, std::vector<std::string> groups = {}) {
        engine = std::make_unique<AudioTest::Engine>(WithSounds(std::move(sounds), std::move(groups)));
        g_AudioServices.frameSpeed = [] { return 60; };
    }
    ALuint SourceOf(int32_t voiceId) { return Audio_Source(Audio_FindVoiceById(voiceId)); }
    float SourceFloat(int32_t voiceId, ALenum parameter) {
        float v = -1;
        alGetSourcef(SourceOf(voiceId), parameter, &v);
        return v;
    }

    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(Engine, AWavAssetPlaysAsItsSamplesAtItsGain) {
    const auto samples = Ramp(4800);
    SoundDesc s = Sound("hit", Wave_Image16(samples, 1, 48000));
    s.volume = 0.5f;
    Start({s});
    EXPECT_EQ(Audio_PlaySimple(0, 1, 0), AUDIO_FIRST_VOICE_ID);
    Audio_Tick();
    const auto out = engine->Render(1000);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(out[2 * k], Out(samples[k], 0.5f * CENTRE)) << k;
        ASSERT_EQ(out[2 * k + 1], out[2 * k]);
    }
    EXPECT_EQ(Audio_PlaySimple(0, 1, 0), AUDIO_FIRST_VOICE_ID + 1);  // ids are never reused
    EXPECT_TRUE(Audio_IsPlaying(0));
    EXPECT_NEAR(Audio_GetTrackPos(AUDIO_FIRST_VOICE_ID), 1000.0 / 48000, 1e-6);
    EXPECT_NEAR(Audio_GetLength(0), 0.1, 1e-6);
}

TEST_F(Engine, MissingSoundsAndUnloadedGroupsPlayNothing) {
    Start({Sound("a", Wave_Image16(Ramp(10), 1, 8000)), Sound("b", Wave_Image16(Ramp(10), 1, 8000), 101, 1)},
          {"audiogroup_default", "later"});
    EXPECT_EQ(Audio_PlaySimple(7, 1, 0), 0);
    EXPECT_NE(console.Debug().find("Error: no sound exists for soundid 7\n"), std::string::npos);
    EXPECT_EQ(Audio_PlaySimple(1, 1, 0), -1);
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 1, 100, 1, 0, 1), 0);
    EXPECT_NE(console.Debug().find("b: Audio Group 1 is not loaded\n"), std::string::npos);
    EXPECT_EQ(Audio_PlaySimple(2, 1, 0), 0);  // the id equal to the count names nothing
    struct {
        int32_t id;
        bool exists;
    } ids[] = {{0, true},      {1, true},       {2, false},
               {-1, false},    {100000, false}, {200000, true},
               {299999, true}, {350000, true},  {AUDIO_FIRST_VOICE_ID + 50, false}};
    for (const auto& c : ids) EXPECT_EQ(Audio_Exists(c.id), c.exists) << c.id;
}

// 128 voices playing at priority 1: a new sound at priority 1 gets none, at
// priority 2 it takes the first voice of the list; a soft-stopped voice
// goes before any other.
TEST_F(Engine, VoicesAreStolenOnlyFromStrictlyLowerPriorities) {
    Start({Sound("loop", Wave_Image16(Ramp(480), 1, 48000))});
    for (int i = 0; i < 128; ++i) ASSERT_EQ(Audio_PlaySimple(0, 1, 1), AUDIO_FIRST_VOICE_ID + i);
    EXPECT_EQ(Audio_PlaySimple(0, 1, 1), -1);
    const int32_t stolen = Audio_PlaySimple(0, 2, 1);
    EXPECT_EQ(stolen, AUDIO_FIRST_VOICE_ID + 128);
    EXPECT_EQ(Audio_FindVoiceById(AUDIO_FIRST_VOICE_ID), nullptr);
    EXPECT_EQ(Audio_VoiceAt(0)->voiceId, stolen);
    Audio_StopSound(AUDIO_FIRST_VOICE_ID + 50);
    const int32_t next = Audio_PlaySimple(0, 0.5, 1);
    EXPECT_EQ(Audio_VoiceAt(50)->voiceId, next);
}

// A soft stop silences at once, makes the voice stop playing for the
// script, and stops the source two frames later; a second soft stop does
// not start the count again.
TEST_F(Engine, SoftStopsTakeTwoFrames) {
    Start({Sound("loop", Wave_Image16(std::vector<int16_t>(480, 8000), 1, 48000))});
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    Audio_Tick();
    engine->Render(100);
    Audio_StopSound(v);
    EXPECT_FALSE(Audio_IsPlaying(v));
    EXPECT_FALSE(Audio_IsPlaying(0));
    const ALuint src = Audio_Source(Audio_VoiceAt(0));
    Audio_Tick();
    Audio_StopSound(0);  // no restart of the countdown
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    Audio_Tick();
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_FALSE(Audio_VoiceAt(0)->active);
}

// Gains fade in whole frames of the frame speed (1000 ms at 60 frames a
// second: 1000 / 16 = 62 frames) and stop at 1; a gain set at once has no
// upper clamp; negative gains become 0.
TEST_F(Engine, GainsFadeOverFramesAndPitchesClamp) {
    Start({Sound("a", Wave_Image16(Ramp(480), 1, 48000))});
    EXPECT_EQ(Audio_FadeFrames(1000), 62);
    EXPECT_EQ(Audio_FadeFrames(0), 1);
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    Audio_SetGain(v, 0.0, 1000);
    for (int i = 0; i < 31; ++i) Audio_Tick();
    EXPECT_NEAR(Audio_GetGain(v), 0.5, 1e-5);
    EXPECT_NEAR(SourceFloat(v, AL_GAIN), 1.0, 1e-6);  // applied by the next block
    engine->Render(16);
    EXPECT_NEAR(SourceFloat(v, AL_GAIN), 0.5, 1e-5);
    for (int i = 0; i < 40; ++i) Audio_Tick();
    EXPECT_NEAR(Audio_GetGain(v), 0.0, 1e-6);

    Audio_SetGain(0, 2.0, 0);
    EXPECT_EQ(Audio_GetGain(0), 2.0);
    Audio_SetGain(0, 0.0, 0);
    Audio_SetGain(0, 2.0, 100);
    for (int i = 0; i < 10; ++i) Audio_Tick();
    EXPECT_EQ(Audio_GetGain(0), 1.0);
    Audio_SetGain(0, -0.5, 0);
    EXPECT_EQ(Audio_GetGain(0), 0.0);

    Audio_SetPitch(v, 0);
    EXPECT_FLOAT_EQ(Audio_GetPitch(v), 0.0039f);
    Audio_SetPitch(v, 1000);
    EXPECT_FLOAT_EQ(Audio_GetPitch(v), 256.0f);
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_PITCH), 256.0f);
    Audio_SetPitch(0, 1.5);
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_PITCH), 1.5f);
}

TEST_F(Engine, TrackPositionsStartLaterPlaysAndMoveVoices) {
    const auto samples = Ramp(48000);
    Start({Sound("a", Wave_Image16(samples, 1, 48000))});
    EXPECT_EQ(Audio_GetTrackPos(0), 0.0);
    Audio_SetTrackPos(0, 5.0);  // beyond the length: not stored
    EXPECT_EQ(Audio_GetTrackPos(0), 0.0);
    Audio_SetTrackPos(0, 0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(Audio_GetTrackPos(0)), 0.5f);
    const int32_t v = Audio_PlaySimple(0, 1, 0);
    Audio_Tick();
    auto out = engine->Render(4);
    EXPECT_EQ(out[0], Out(samples[24000], CENTRE));
    Audio_SetTrackPos(v, 0.25);
    out = engine->Render(4);
    EXPECT_EQ(out[0], Out(samples[12000], CENTRE));
    EXPECT_NEAR(Audio_GetTrackPos(v), 0.25 + 4.0 / 48000, 1e-6);
}

// A looping voice plays on across its end; a voice playing once stops.
TEST_F(Engine, LoopingVoicesWrapAndOthersEnd) {
    const auto samples = Ramp(300);
    Start({Sound("a", Wave_Image16(samples, 1, 48000))});
    const int32_t looped = Audio_PlaySimple(0, 1, 1);
    const int32_t once = Audio_PlaySimple(0, 1, 0);
    Audio_Tick();
    const auto out = engine->Render(700);
    // both play together: the frame is the sum of two, then of one
    EXPECT_EQ(out[2 * 650], Out(samples[50], CENTRE));
    EXPECT_TRUE(Audio_IsPlaying(looped));
    EXPECT_FALSE(Audio_IsPlaying(once));
}

TEST_F(Engine, EmittersAreReusedAndCarryTheirVoices) {
    const auto samples = std::vector<int16_t>(4800, 16384);
    Start({Sound("a", Wave_Image16(samples, 1, 48000))});
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    EXPECT_EQ(Audio_CreateEmitter(), 1);
    EXPECT_EQ(Audio_CreateEmitter(), 2);
    Audio_EmitterSetGain(1, 0.5);
    Audio_FreeEmitter(1);
    EXPECT_FALSE(Audio_EmitterExists(1));
    EXPECT_EQ(Audio_CreateEmitter(), 1);
    EXPECT_EQ(Audio_EmitterGetGain(1), 1.0);
    for (int i = 3; i < 8; ++i) Audio_CreateEmitter();
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    EXPECT_EQ(g_AudioEmitters.length, 16);
    Audio_EmitterSetGain(1, -0.5);
    EXPECT_EQ(Audio_EmitterGetGain(1), 1.0);

    // A voice on an emitter 10 to the left of the listener (which faces +z
    // with y up after start-up) at the emitter's falloff: the clamped
    // inverse model, reference 10 and factor 1, so full gain, all left.
    Audio_SetFalloffModel(2);
    Audio_EmitterSetPosition(0, 10, 0, 0);
    Audio_EmitterSetFalloff(0, 10, 1000, 1);
    Audio_SetPitch(0, 1.5);
    const int32_t v = Audio_PlaySound(0, 0, 1, 1);
    EXPECT_EQ(v, AUDIO_FIRST_VOICE_ID);
    Audio_EmitterSetPitch(0, 2);
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_PITCH), 3.0f);
    Audio_SetPitch(0, 1.0);
    Audio_EmitterSetPitch(0, 1);
    Audio_Tick();
    auto out = engine->Render(8);
    EXPECT_EQ(out[0], Out(16384, 1.0f));
    EXPECT_EQ(out[1], 0);
    // The emitter moves the voice at the next frame; its gain scales it.
    Audio_EmitterSetPosition(0, -20, 0, 0);
    Audio_EmitterSetGain(0, 0.5);
    Audio_Tick();
    engine->Render(2000);  // the block that ramps to the new gains
    out = engine->Render(8);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], Out(16384, 0.5f * (10.0f / (10 + 10))));

    // An unknown model is reported and passed on as -1 (no attenuation).
    Audio_SetFalloffModel(9);
    EXPECT_NE(console.Debug().find("Attempting to set audio falloff to unknown model\n"), std::string::npos);
    const int32_t at = Audio_PlaySoundAt(0, 0, 0, 500, 10, 100, 1, 1, 1);
    EXPECT_NE(console.Debug().find("Audio falloff is an unknown model\n"), std::string::npos);
    ALint model = 0;
    alGetSourcei(SourceOf(at), AL_DISTANCE_MODEL, &model);
    EXPECT_EQ(model, -1);
    Audio_FreeEmitter(5);
    EXPECT_EQ(Audio_PlaySound(5, 0, 0, 1), -1);   // an emitter not in use
    EXPECT_EQ(Audio_PlaySound(99, 0, 0, 1), -1);  // none at all
    EXPECT_NE(console.Debug().find("Audio_PlaySound Attempting to play sound on inactive emitter 5\n"),
              std::string::npos);
}

TEST_F(Engine, ListenerMasksChooseWhatIsHeardAndTheListenerIsOne) {
    Start({Sound("a", Wave_Image16(std::vector<int16_t>(4800, 16384), 1, 48000))});
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    Audio_Tick();
    EXPECT_NE(engine->Render(4)[0], 0);
    EXPECT_EQ(Audio_VoiceGetListenerMask(v), 1u);
    Audio_VoiceSetListenerMask(v, 2);
    EXPECT_EQ(Audio_VoiceGetListenerMask(v), 2u);
    EXPECT_EQ(engine->Render(4)[0], 0);
    EXPECT_EQ(Audio_VoiceGetListenerMask(0), 1u);

    Audio_SetMasterGain(0, -0.5);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0);
    Audio_ListenerSetPosition(1, 5, 5, 5);
    EXPECT_EQ(Audio_ListenerGetData(1), -1);
    Audio_ListenerSetPosition(0, 1, 2, 3);
    const int32_t map = Audio_ListenerGetData(0);
    ASSERT_GE(map, 0);
    RValue key;
    Value_MakeString(&key, "y");
    const CDS_MapEntry* entry = DS_GetMap(map)->Find(&key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value.real, 2.0);
    Value_Release(&key);
    DS_MapDestroy(map);
    EXPECT_EQ(Audio_GetListenerCount(), 1);
}

TEST_F(Engine, ChannelCountsRoundToFours) {
    Start({Sound("a", Wave_Image16(Ramp(48), 1, 48000))});
    struct {
        int32_t asked, sources;
    } cases[] = {{3, 6}, {1, 4}, {8, 8}, {10, 12}, {5, 6}};
    for (const auto& c : cases) {
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(Audio_SourceCount(), c.sources) << c.asked;
    }
    EXPECT_EQ(Audio_PlaySimple(0, 1, 0), AUDIO_FIRST_VOICE_ID);
}
}  // namespace
