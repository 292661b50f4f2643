// The sound systems on a manual device: nothing mixes until the test asks
// for frames, so the mixed samples can be compared exactly. Sounds come
// from a builder-made data file read by the real chunk readers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioChunks.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioEngine.h"
#include "audio/AudioGroup.h"
#include "audio/AudioServices.h"
#include "audio/AudioWiring.h"
#include "audio/SoundSystem.h"
#include "audio/al/ALCDevice.h"
#include "builder/Builder.h"
#include "core/DsMap.h"
#include "runner/CommandLine.h"
#include "runner/Options.h"
#include "support/ConsoleCapture.h"
#include "support/WaveImage.h"

namespace AudioTest {

// Events the engine posted: kind and the map's entries as text.
struct Event {
    int32_t kind;
    std::map<std::string, std::string> entries;
};
inline std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}
inline void RecordEvent(int32_t kind, const DsNamedValue* entries, int32_t count, int32_t) {
    Event e{kind, {}};
    for (int32_t i = 0; i < count; ++i)
        e.entries[entries[i].key] = entries[i].text ? entries[i].text : std::to_string(entries[i].real);
    Events().push_back(e);
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (!f) return bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The Ogg files the build made for the tests (MakeOggFixtures.py).
inline std::vector<uint8_t> OggFixture(const char* name) {
    return ReadFile(std::string(AUDIO_FIXTURE_DIR) + "/" + name + ".ogg");
}

inline SoundDesc Sound(const std::string& name, std::vector<uint8_t> data,
                       int32_t kind = SoundDesc::SOUND_KIND_BY_DATA, int32_t group = 0) {
    SoundDesc s;
    s.name = name;
    s.data = std::move(data);
    s.kind = kind;
    s.group = ResourceRef::Index(group);
    return s;
}

// A description holding only sounds (and the room every file needs).
inline GameDescription WithSounds(std::vector<SoundDesc> sounds, std::vector<std::string> groups = {},
                                  bool audioEngine = true) {
    GameDescription d;
    if (audioEngine) d.options.flags |= 0x4;
    d.rooms.resize(1);
    d.rooms[0].name = "Only";
    for (const std::string& g : groups) d.audioGroups.push_back({g});
    d.sounds = std::move(sounds);
    return d;
}

class Engine {
public:
    // Reads the file's sound chunks, opens a manual device and prepares the
    // sounds as the start-up does; `noAudio` is "-noaudio".
    explicit Engine(const GameDescription& d, bool noAudio = false)
        : Engine(Builder_Build(d), (d.options.flags & 0x4) != 0, noAudio) {}
    // The same for a built (and perhaps damaged) file. Raises the reader's
    // DataFileError for a damaged one.
    Engine(BuildResult file, bool audioEngine, bool noAudio) : built(std::move(file)) {
        image.bytes = built.bytes.data();
        image.size = static_cast<uint32_t>(built.bytes.size());
        ALC_SetOutputChoice(AL_OUTPUT_MANUAL);
        g_Options.newAudioEngine = audioEngine;
        g_CommandLine.audioOn = !noAudio;
        s_Readers.clear();
        Audio_Install(Capture);  // the runtime's services, the readers captured here
        Sound_Clear();
        Audio_ClearAssets();
        AudioGroup_Destroy();
        for (const char* tag : {"SOND", "AGRP", "AUDO"}) {
            const uint32_t body = Chunk(tag);
            if (!body) continue;
            if (!std::strcmp(tag, "AGRP") && !audioEngine) continue;
            s_Readers[tag](ChunkBody{image, body, U32(body - 4), tag});
        }
        Events().clear();
        g_AudioServices.postEvent = RecordEvent;
        // A fresh run: the voice ids and the emitters start again.
        g_NextVoiceId = AUDIO_FIRST_VOICE_ID;
        g_AudioEmitters.SetLength(0);
        Sound_SystemInit();
        Sound_PrepareAll();
        Audio_PrepareAll();
    }
    ~Engine() {
        Sound_FreeAll();
        Sound_SystemQuit();
        g_AudioServices.postEvent = nullptr;
        ALC_SetOutputChoice(AL_OUTPUT_SYSTEM);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ALCdevice* Device() const { return alcGetContextsDevice(alcGetCurrentContext()); }

    // `frames` mixed stereo frames, interleaved.
    std::vector<int16_t> Render(int32_t frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        ALC_Render(Device(), out.data(), frames);
        return out;
    }

    uint32_t U32(uint32_t at) const {
        uint32_t v;
        std::memcpy(&v, built.bytes.data() + at, 4);
        return v;
    }
    uint32_t Chunk(const char* tag) const {
        for (uint32_t at = 8; at + 8 <= built.bytes.size(); at += 8 + U32(at + 4))
            if (std::memcmp(built.bytes.data() + at, tag, 4) == 0) return at + 8;
        return 0;
    }

    BuildResult built;
    DataImage image;

private:
    static inline std::map<std::string, ChunkReader> s_Readers;
    static bool Capture(const char* tag, ChunkReader reader, ChunkReset) {
        s_Readers[tag] = reader;
        return true;
    }
};

}  // namespace AudioTest
