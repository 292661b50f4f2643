// Mixing N looping voices for 10 s of output: 16-bit mono 44.1 kHz sources,
// resampled to the 48 kHz stereo output, panned and attenuated from their
// emitters' positions around the listener. The engine's mixer (voices
// played on emitters, mixed in blocks of 1600 frames as the output thread
// asks for them) beside OpenAL Soft's loopback device given the same
// sources, positions, distance model and listener, in the same run.
// Reported per iteration: CPU time for 10 s of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioChunk.h"
#include "audio/AudioEmitter.h"
#include "audio/OpenALLoopback.h"
#include "audio/al/ALCDevice.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/Time.h"

namespace {
constexpr int32_t RATE = 44100;
constexpr int32_t FRAMES = RATE;  // one second, looped
constexpr int32_t BLOCK = 1600;
constexpr int32_t BLOCKS = 48000 * 10 / BLOCK;  // 10 s of output
constexpr float REFERENCE = 100, MAXIMUM = 1000;

std::vector<int16_t> Samples() {
    std::vector<int16_t> s(FRAMES);
    for (int32_t i = 0; i < FRAMES; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(8000 * std::sin(i * 0.0627));
    return s;
}

// Voice i sits on a circle around the listener, at 50 to 800 units.
std::vector<float> Positions(int32_t n) {
    std::vector<float> p;
    for (int32_t i = 0; i < n; ++i) {
        const double angle = i * 2.399963, distance = 50 + (i * 37) % 750;
        p.insert(p.end(), {static_cast<float>(distance * std::cos(angle)), 0.0f,
                           static_cast<float>(distance * std::sin(angle))});
    }
    return p;
}

// The data file's audio chunk with one WAV entry.
std::vector<uint8_t> AudioChunkOf(const std::vector<int16_t>& s) {
    std::vector<uint8_t> f(24 + 4 + 44 + s.size() * 2);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
    put(16, 1);
    put(20, 24);
    put(24, static_cast<uint32_t>(44 + s.size() * 2));
    uint8_t* w = f.data() + 28;
    std::memcpy(w, "RIFF", 4);
    std::memcpy(w + 8, "WAVEfmt ", 8);
    const uint32_t fmt[] = {16, 1 | (1u << 16), RATE, RATE * 2, 2 | (16u << 16)};
    std::memcpy(w + 16, fmt, sizeof fmt);
    std::memcpy(w + 36, "data", 4);
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    std::memcpy(w + 40, &bytes, 4);
    std::memcpy(w + 44, s.data(), bytes);
    return f;
}

void BM_EngineMixer(benchmark::State& state) {
    Globals_StartUp();
    Time_Init();
    Console_SetSilent(true);
    const int32_t n = static_cast<int32_t>(state.range(0));
    const auto samples = Samples();
    const auto positions = Positions(n);
    const auto file = AudioChunkOf(samples);
    ALC_SetOutputChoice(AL_OUTPUT_MANUAL);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    g_UseNewAudio = true;
    Audio_ResetAssets(1);
    Audio_AddAsset(0, "tone", "tone.wav", 101, 1.0f, 0, 0);
    AudioChunk chunk{file.data(), static_cast<uint32_t>(file.size()), 16,
                     static_cast<uint32_t>(file.size() - 16)};
    Audio_WAVs(0, AudioChunk_Lookup, &chunk);
    Audio_Init();
    Audio_PrepareAll();
    Audio_SetFalloffModel(2);
    std::vector<int32_t> emitters;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t e = Audio_CreateEmitter();
        emitters.push_back(e);
        Audio_EmitterSetPosition(e, positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
        Audio_EmitterSetFalloff(e, REFERENCE, MAXIMUM, 1);
        if (Audio_PlaySound(e, 0, 1, 1) < 0) state.SkipWithError("no voice");
    }
    Audio_Tick();
    std::vector<int16_t> out(BLOCK * 2);
    for (auto _ : state)
        for (int32_t b = 0; b < BLOCKS; ++b) ALC_Render(device, out.data(), BLOCK);
    state.SetLabel("engine mixer, 10 s of 48 kHz stereo");
    Audio_StopAll(true);
    for (int32_t e : emitters) Audio_FreeEmitter(e);
    Audio_Quit();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void BM_OpenALSoftLoopback(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const auto samples = Samples();
    const auto positions = Positions(n);
    PeerScene* scene = Peer_Create(n, samples.data(), FRAMES, RATE, positions.data(), REFERENCE, MAXIMUM);
    if (!scene) {
        state.SkipWithError("no loopback device");
        return;
    }
    std::vector<int16_t> out(BLOCK * 2);
    for (auto _ : state)
        for (int32_t b = 0; b < BLOCKS; ++b) Peer_Render(scene, out.data(), BLOCK);
    state.SetLabel(std::string("OpenAL Soft ") + Peer_Version() + ", 10 s of 48 kHz stereo");
    Peer_Destroy(scene);
}
}  // namespace

// 128 voices is the engine's pool at the default channel count.
BENCHMARK(BM_EngineMixer)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenALSoftLoopback)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_MAIN();
