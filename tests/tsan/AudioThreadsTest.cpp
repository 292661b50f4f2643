// The audio engine's threads together, built with ThreadSanitizer: the
// silent device's mixer thread, the stream threads (a looping stream), a
// sync group's thread and the audio-group loader (decoding a group on its
// worker), while the game thread plays, stops, fades and ticks. Any data
// race fails the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioChunk.h"
#include "audio/AudioGroup.h"
#include "audio/AudioServices.h"
#include "audio/al/ALCDevice.h"
#include "core/Memory.h"
#include "core/Time.h"

namespace {
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A FORM holding one AUDO chunk of the given entries, offsets from its start.
std::vector<uint8_t> AudioFile(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> f(16 + 4 + 4 * entries.size());
    std::memcpy(f.data(), "FORM", 4);
    std::memcpy(f.data() + 8, "AUDO", 4);
    Put32(f, 16, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        while (f.size() % 4) f.push_back(0);
        Put32(f, 20 + 4 * i, static_cast<uint32_t>(f.size()));
        const size_t at = f.size();
        f.resize(at + 4 + entries[i].size());
        Put32(f, at, static_cast<uint32_t>(entries[i].size()));
        std::memcpy(f.data() + at + 4, entries[i].data(), entries[i].size());
    }
    Put32(f, 4, static_cast<uint32_t>(f.size() - 8));
    Put32(f, 12, static_cast<uint32_t>(f.size() - 16));
    return f;
}

std::vector<uint8_t> Wave(uint32_t frames) {
    std::vector<uint8_t> w(44 + frames * 2);
    std::memcpy(w.data(), "RIFF", 4);
    Put32(w, 4, static_cast<uint32_t>(w.size() - 8));
    std::memcpy(w.data() + 8, "WAVEfmt ", 8);
    Put32(w, 16, 16);
    const uint16_t format[] = {1, 1};
    std::memcpy(w.data() + 20, format, 4);
    Put32(w, 24, 48000);
    Put32(w, 28, 96000);
    const uint16_t block[] = {2, 16};
    std::memcpy(w.data() + 32, block, 4);
    std::memcpy(w.data() + 36, "data", 4);
    Put32(w, 40, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) w[44 + 2 * i + 1] = static_cast<uint8_t>(i * 7);
    return w;
}

std::vector<uint8_t> s_GroupFile;
std::atomic<int> s_Events{0};
}  // namespace

TEST(AudioThreads, MixerStreamsSyncGroupsAndTheGroupLoaderShareNoUnguardedData) {
    const auto ogg = ReadFile(std::string(AUDIO_FIXTURE_DIR) + "/loop_mono48k.ogg");
    ASSERT_FALSE(ogg.empty());
    const std::vector<uint8_t> main = AudioFile({Wave(4800), ogg});
    s_GroupFile = AudioFile({ogg, Wave(2400)});
    g_AudioServices.loadFromBundle = [](const char*, int32_t* size) {
        auto* copy = static_cast<uint8_t*>(
            Memory_Alloc(static_cast<uint32_t>(s_GroupFile.size()), __FILE__, __LINE__, false));
        std::memcpy(copy, s_GroupFile.data(), s_GroupFile.size());
        *size = static_cast<int32_t>(s_GroupFile.size());
        return copy;
    };
    g_AudioServices.postEvent = [](int32_t, const DsNamedValue*, int32_t, int32_t) { ++s_Events; };

    ALC_SetOutputChoice(AL_OUTPUT_SILENT);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    g_NoAudio = false;
    g_UseNewAudio = true;
    AudioGroup_Create(2);
    Audio_ResetAssets(4);
    Audio_AddAsset(0, "click", "click.wav", 101, 1.0f, 0, 0);
    Audio_AddAsset(1, "music", "music.ogg", 102, 1.0f, 0, 1);
    Audio_AddAsset(2, "later", "later.ogg", 103, 1.0f, 1, 0);
    Audio_AddAsset(3, "later2", "later2.wav", 101, 1.0f, 1, 1);
    AudioChunk chunk{main.data(), static_cast<uint32_t>(main.size()), 16,
                     static_cast<uint32_t>(main.size() - 16)};
    Audio_WAVs(0, AudioChunk_Lookup, &chunk);
    Audio_Init();
    Audio_PrepareAll();

    const int32_t music = Audio_PlaySimple(1, 5, 1);
    const int32_t group = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(group, 1);
    Audio_PlayInSyncGroup(group, 1);
    Audio_StartSyncGroup(group);
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
        Audio_Tick();
        if (frame % 5 == 0) Audio_PlaySimple(0, 1, 0);
        if (frame % 20 == 10) Audio_SetGain(music, (frame / 20) % 2 ? 0.2 : 1.0, 100);
        if (frame % 20 == 15)
            Audio_SetGain(1, (frame / 20) % 2 ? 0.005 : 0.8, 50);  // heard by the sync group
        if (frame == 40) Audio_PauseSyncGroup(group);
        if (frame == 50) Audio_ResumeSyncGroup(group);
        if (AudioGroup_IsLoaded(1) && frame % 7 == 0) Audio_PlaySimple(frame % 2 ? 2 : 3, 1, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(AudioGroup_IsLoaded(1));
    EXPECT_EQ(s_Events.load(), 1);
    EXPECT_TRUE(Audio_IsPlaying(music));
    Audio_StopAll(true);
    Audio_Quit();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    g_AudioServices = {};
}
