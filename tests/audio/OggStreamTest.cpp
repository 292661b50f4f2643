// Ogg Vorbis sounds: streamed on the stream threads (looping without a gap,
// ending, seeking), played in sync groups, decompressed when loaded, and
// refused softly when their data is damaged. The mixed frames are compared
// with the decoder's own output for the same file.
#include <gtest/gtest.h>

#include <tremor/ivorbisfile.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "AudioFixture.h"
#include "audio/AudioVoice.h"
#include "audio/OggAudio.h"
#include "core/Time.h"
#include "files/FileLocations.h"

using namespace AudioTest;

namespace {
constexpr float CENTRE = 0.70710677f;

int16_t Out(int16_t sample, float gain) {
    const float t = static_cast<float>(sample) * 0.000030517578125f * gain * 32768.0f;
    return static_cast<int16_t>(std::clamp(t, -32768.0f, 32767.0f));
}

// The whole file decoded by the decoder itself: interleaved 16-bit frames.
std::vector<int16_t> Decode(const std::vector<uint8_t>& ogg) {
    struct Source {
        const std::vector<uint8_t>* bytes;
        size_t at = 0;
    } source{&ogg};
    ov_callbacks callbacks = {
        [](void* p, size_t size, size_t n, void* s) -> size_t {
            auto* src = static_cast<Source*>(s);
            const size_t take = std::min(size * n, src->bytes->size() - src->at);
            std::memcpy(p, src->bytes->data() + src->at, take);
            src->at += take;
            return take;
        },
        [](void* s, ogg_int64_t offset, int whence) -> int {
            auto* src = static_cast<Source*>(s);
            const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? src->at : src->bytes->size();
            src->at = static_cast<size_t>(base + offset);
            return 0;
        },
        [](void*) -> int { return 0; },
        [](void* s) -> long { return static_cast<long>(static_cast<Source*>(s)->at); }};
    OggVorbis_File file;
    std::vector<int16_t> pcm;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return pcm;
    char chunk[4096];
    int bitstream = 0;
    for (long n; (n = ov_read(&file, chunk, sizeof chunk, &bitstream)) > 0;)
        pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(chunk), reinterpret_cast<int16_t*>(chunk + n));
    ov_clear(&file);
    return pcm;
}

int64_t Frozen() {
    return 1000;
}
void NoSleep(int64_t) {}
const TimeSource FROZEN = {Frozen, NoSleep};

template <typename Condition>
bool WaitFor(Condition done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

ALint SourceInt(ALuint source, ALenum parameter) {
    ALint v = 0;
    alGetSourcei(source, parameter, &v);
    return v;
}

// Renders `frames` frames in blocks, waiting before each block until the
// stream has refilled what the last one used, as a device in real time
// would find it.
std::vector<int16_t> Paced(AudioTest::Engine& e, ALuint source, int32_t frames, int32_t block = 1024) {
    std::vector<int16_t> out;
    for (int32_t done = 0; done < frames; done += block) {
        EXPECT_TRUE(WaitFor([&] {
            return SourceInt(source, AL_BUFFERS_PROCESSED) == 0 ||
                   SourceInt(source, AL_SOURCE_STATE) != AL_PLAYING;
        }));
        const auto part = e.Render(block);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The frame of `out` (stereo, left channel read) at which `expected`(0),
// (1), ... begin: the first of 64 frames in a row that match; -1 for none.
template <typename Expected>
int64_t Align(const std::vector<int16_t>& out, Expected expected) {
    for (size_t start = 0; start + 64 <= out.size() / 2; ++start) {
        size_t j = 0;
        while (j < 64 && out[2 * (start + j)] == expected(j)) ++j;
        if (j == 64) return static_cast<int64_t>(start);
    }
    return -1;
}

class Ogg : public ::testing::Test {
protected:
    void SetUp() override { Time_SetSource(&FROZEN); }
    void TearDown() override {
        engine.reset();
        Time_SetSource(nullptr);
    }
    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(Ogg, AStreamLoopsWithoutAGapOrAClick) {
    const auto ogg = OggFixture("loop_mono48k");
    const auto pcm = Decode(ogg);
    ASSERT_EQ(pcm.size(), 30000u);
    engine = std::make_unique<AudioTest::Engine>(WithSounds({Sound("loop", ogg, 102)}));
    EXPECT_NEAR(Audio_GetLength(0), 30000.0 / 48000, 1e-6);
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    Audio_Tick();
    const ALuint source = Audio_Source(Audio_FindVoiceById(v));
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    const auto out = Paced(*engine, source, 75 * 1024);
    auto expected = [&](size_t j) { return Out(pcm[j % pcm.size()], CENTRE); };
    const int64_t start = Align(out, expected);
    ASSERT_EQ(start, 0);  // the stream started with the first block after its play
    for (size_t k = 0; k < out.size() / 2; ++k)
        ASSERT_EQ(out[2 * k], expected(k)) << "frame " << k << " of a " << pcm.size() << "-frame loop";
    EXPECT_TRUE(Audio_IsPlaying(v));
}

TEST_F(Ogg, AStreamPlayedOnceEndsAndItsVoiceIsReleased) {
    const auto ogg = OggFixture("short_mono22k");
    engine = std::make_unique<AudioTest::Engine>(WithSounds({Sound("short", ogg, 102)}));
    const int32_t v = Audio_PlaySimple(0, 1, 0);
    Audio_Tick();
    const ALuint source = Audio_Source(Audio_FindVoiceById(v));
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    Paced(*engine, source, 8 * 1024);
    EXPECT_TRUE(WaitFor([&] {
        Audio_Tick();
        return !Audio_IsPlaying(v);
    }));
    EXPECT_FALSE(Audio_VoiceAt(0)->active);
}

TEST_F(Ogg, SeekingAPausedStreamLeavesItPausedAtTheNewPosition) {
    const auto ogg = OggFixture("loop_mono48k");
    const auto pcm = Decode(ogg);
    engine = std::make_unique<AudioTest::Engine>(WithSounds({Sound("loop", ogg, 102)}));
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    Audio_Tick();
    const ALuint source = Audio_Source(Audio_FindVoiceById(v));
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    Audio_PauseSound(v);
    EXPECT_TRUE(Audio_IsPaused(v));
    Audio_SetTrackPos(v, 0.5);
    // The stream thread takes the seek over at its next pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_NEAR(Audio_GetTrackPos(v), 0.5, 0.01);
    Audio_ResumeSound(v);
    const auto out = engine->Render(16);
    EXPECT_EQ(out[0], Out(pcm[24000], CENTRE));
}

// Two streams in a sync group are mixed sample by sample into the group's
// own buffers: the second on top of the first, each at its own gain.
TEST_F(Ogg, SyncGroupsPlayTheirStreamsTogether) {
    const auto ogg = OggFixture("loop_mono48k");
    const auto pcm = Decode(ogg);
    SoundDesc a = Sound("a", ogg, 102), b = Sound("b", ogg, 102);
    a.volume = 0.5f;
    b.volume = 0.25f;
    engine =
        std::make_unique<AudioTest::Engine>(WithSounds({a, b, Sound("wav", Wave_Image16({1, 2}, 1, 8000))}));
    const int32_t group = Audio_CreateSyncGroup(true);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 1);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 2), -1);
    EXPECT_NE(console.Debug().find("Error: cannot play uncompressed sounds in a sync group\n"),
              std::string::npos);
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(group));
    Audio_StartSyncGroup(group);
    EXPECT_TRUE(Audio_IsSyncGroupPlaying(group));
    std::vector<int16_t> out;
    ASSERT_TRUE(WaitFor([&] {
        out = engine->Render(256);
        return out[2 * 255] != 0;
    }));
    // Line the output up with the decoded file, then compare every frame.
    auto mixed = [&](size_t i) {
        const float first = 0.5f * static_cast<float>(pcm[i]);
        const auto partial = static_cast<int16_t>(std::clamp(first, -32767.0f, 32767.0f));
        const float second = 0.25f * static_cast<float>(pcm[i]) + static_cast<float>(partial);
        return static_cast<int16_t>(std::clamp(second, -32767.0f, 32767.0f));
    };
    const auto more = engine->Render(2048);
    out.insert(out.end(), more.begin(), more.end());
    const int64_t start = Align(out, mixed);
    ASSERT_GE(start, 0);
    for (size_t k = static_cast<size_t>(start); k < out.size() / 2; ++k)
        ASSERT_EQ(out[2 * k], mixed(k - static_cast<size_t>(start))) << k;

    Audio_PauseSyncGroup(group);
    Audio_StopSyncGroup(group);
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(group));
    EXPECT_GE(Audio_GetSyncGroupTrackPos(group), 0.0);
    Audio_DestroySyncGroup(group);
    EXPECT_EQ(Audio_GetSyncGroupTrackPos(group), -1.0);
}

TEST_F(Ogg, DecompressedSoundsPlayTheirWholeDecodedSamples) {
    const auto ogg = OggFixture("tone_stereo44k");
    const auto pcm = Decode(ogg);
    engine = std::make_unique<AudioTest::Engine>(WithSounds({Sound("tone", ogg, 103)}));
    EXPECT_NE(console.Debug().find("Decoding ogg tone ...\n"), std::string::npos);
    EXPECT_NEAR(Audio_GetLength(0), pcm.size() / 2 / 44100.0, 1e-6);
    Audio_PlaySimple(0, 1, 0);
    EXPECT_TRUE(Audio_IsPlaying(0));
}

// Damaged Ogg data plays nothing and stops nothing else: the stream's
// channel lets its voice go, a decompressed sound has no buffer.
TEST_F(Ogg, DamagedDataIsRefusedSoftly) {
    auto ogg = OggFixture("loop_mono48k");
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + 200);
    std::vector<uint8_t> noise(4000, 0x5A);
    std::memcpy(noise.data(), "OggS", 4);
    engine = std::make_unique<AudioTest::Engine>(WithSounds(
        {Sound("cut", cut, 102), Sound("noise", noise, 103), Sound("ok", Wave_Image16({1}, 1, 8000))}));
    EXPECT_NE(console.Debug().find("Error"), std::string::npos);
    const int32_t v = Audio_PlaySimple(0, 1, 1);
    EXPECT_TRUE(WaitFor([&] {
        Audio_Tick();
        return !Audio_IsPlaying(v);
    }));
    EXPECT_EQ(Audio_PlaySimple(1, 1, 0), AUDIO_FIRST_VOICE_ID + 1);
    EXPECT_FALSE(Audio_IsPlaying(1));
    EXPECT_EQ(Audio_GetLength(1), -1.0);
}

// A sound streamed from its own file is found in the game's directory when
// it is first played; a missing file plays nothing.
TEST_F(Ogg, SoundsStreamFromTheirOwnFiles) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("marrowen-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetGameDirectory(dir.c_str());
    const auto ogg = OggFixture("short_mono22k");
    SoundDesc present = Sound("present", ogg, 100), missing = Sound("missing", ogg, 100);
    missing.fileName = "gone.ogg";
    const GameDescription d = WithSounds({present, missing});
    for (const auto& [name, bytes] : Builder_Build(d).files)
        if (name != "gone.ogg") WriteFile(dir + "/" + name, bytes);
    engine = std::make_unique<AudioTest::Engine>(d);
    EXPECT_EQ(Audio_GetType(0), 1);
    EXPECT_NEAR(Audio_GetLength(0), 2000.0 / 22050, 1e-6);
    const int32_t v = Audio_PlaySimple(0, 1, 0);
    EXPECT_TRUE(Audio_IsPlaying(v));
    Audio_PlaySimple(1, 1, 0);
    EXPECT_NE(console.Debug().find("COggAudio::PlaySound- could not find audio file for sound missing\n"),
              std::string::npos);
    engine.reset();
    File_SetGameDirectory(nullptr);
    std::filesystem::remove_all(dir);
}
}  // namespace
