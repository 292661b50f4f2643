// The mixer library on a manual device: source and buffer semantics, and
// mixed frames compared sample by sample with the arithmetic worked out
// here (linear interpolation in 14-bit fixed point, the panning table, the
// distance models, gain ramps and the 16-bit clip).
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "ManualDevice.h"
#include "audio/al/AL.h"
#include "audio/al/ALCDevice.h"
#include "support/ConsoleCapture.h"

namespace {
constexpr float CENTRE = 0.70710677f;  // 1 / sqrt(2): a source at the listener, on each channel

class Mixer : public ManualDevice {
protected:
    ALuint Buffer(ALenum format, const std::vector<int16_t>& samples, int32_t rate) {
        keep.push_back(samples);
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, format, keep.back().data(), static_cast<ALsizei>(samples.size() * 2), rate);
        return b;
    }
    ALuint Source(ALuint buffer) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (buffer) alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        return s;
    }
    std::vector<int16_t> Render(int32_t frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        ALC_Render(device, out.data(), frames);
        return out;
    }
    ALint State(ALuint s) {
        ALint v = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &v);
        return v;
    }
    // A 16-bit sample as the mixer turns it into the mix, given the gain of
    // its channel, and back into 16 bits.
    static int16_t Out(float sample, float gain) {
        float t = sample * gain * 32768.0f;
        if (t > 32767.0f) t = 32767.0f;
        if (t < -32768.0f) t = -32768.0f;
        return static_cast<int16_t>(t);
    }
    static float In(int16_t v) { return static_cast<float>(v) * 0.000030517578125f; }

    std::vector<std::vector<int16_t>> keep;
};

TEST_F(Mixer, SourcesAreHandedOutAgainLastDeletedFirst) {
    ALuint ids[2] = {};
    alGenSources(2, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    alSourcef(ids[1], AL_GAIN, 0.25f);
    alDeleteSources(2, ids);
    ALuint again = 0;
    alGenSources(1, &again);
    EXPECT_EQ(again, 2u);
    EXPECT_EQ(State(again), AL_INITIAL);
    float gain = 0, pitch = 0;
    alGetSourcef(again, AL_PITCH, &pitch);
    alSourcef(again, AL_GAIN, 0.5f);
    alGetSourcef(again, AL_GAIN, &gain);
    EXPECT_EQ(pitch, 1.0f);
    EXPECT_EQ(gain, 1.0f);  // the gain a block applied, until a block runs
    ALint model = 0;
    alGetSourcei(again, AL_DISTANCE_MODEL, &model);
    EXPECT_EQ(model, AL_INVERSE_DISTANCE_CLAMPED);
}

TEST_F(Mixer, ParametersKeepTheirRangesAndStatesTheirRules) {
    const ALuint b = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(22050 * 3, 0), 22050);
    const ALuint s = Source(b);
    ALint v = -1;
    alGetSourcei(s, AL_BUFFER, &v);
    EXPECT_EQ(v, 1);  // a flag, not the buffer's name

    float pitch = 0;
    alSourcef(s, AL_PITCH, 0.0f);
    alGetSourcef(s, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 0.001f);
    alSourcef(s, AL_PITCH, -1.0f);
    alGetSourcef(s, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 0.001f);
    alSourcef(s, AL_PITCH, 1.0f);

    // A stopped source remembers the offset but plays from the start; a
    // paused one goes on from it.
    alSourceStop(s);
    alSourcef(s, AL_SEC_OFFSET, 2.0f);
    alSourcePlay(s);
    alGetSourcei(s, AL_SAMPLE_OFFSET, &v);
    EXPECT_EQ(v, 0);
    alSourcePause(s);
    alSourcef(s, AL_SEC_OFFSET, 2.0f);
    alSourcePlay(s);
    alGetSourcei(s, AL_SAMPLE_OFFSET, &v);
    EXPECT_EQ(v, 44100);

    // A playing source keeps its buffer.
    const ALuint other = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(10, 0), 8000);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(other));
    alGetSourcei(s, AL_SAMPLE_OFFSET, &v);
    EXPECT_EQ(v, 44100);

    // Unqueueing more than has been processed unqueues nothing; a buffer
    // whose size is no whole number of frames stays empty, and no call
    // reports an error.
    ALuint name = 0;
    alSourceUnqueueBuffers(s, 1, &name);
    EXPECT_EQ(name, 0u);
    ALuint odd = 0;
    alGenBuffers(1, &odd);
    const int16_t bytes[3] = {1, 2, 3};
    alBufferData(odd, AL_FORMAT_STEREO16, bytes, 6, 44100);
    ALint size = -1;
    alGetBufferi(odd, AL_SIZE, &size);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    EXPECT_STREQ(alcGetString(device, ALC_DEVICE_SPECIFIER), "ZVOpenAL Device");
    EXPECT_STREQ(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER), "");
    EXPECT_EQ(alcCaptureOpenDevice("mic", 16000, AL_FORMAT_MONO16, 32000), nullptr);
}

// A mono 16-bit source at 22050 Hz on the 48000 Hz device: step 0.459375,
// 7526 in fixed point, each output frame interpolated between two input
// frames and given the centre gain on both channels.
TEST_F(Mixer, ResamplesByLinearInterpolationInFixedPoint) {
    std::vector<int16_t> in(4000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
    const ALuint s = Source(Buffer(AL_FORMAT_MONO16, in, 22050));
    alSourcePlay(s);
    const auto out = Render(2000);
    uint32_t p0 = 0, frac = 0;
    for (int k = 0; k < 2000; ++k) {
        const float x = static_cast<float>(frac) / 16384.0f;
        const float a = In(in[p0]), b = In(in[p0 + 1]);
        const float v = static_cast<float>(a * (1.0f - x)) + b * x;
        ASSERT_EQ(out[2 * k], Out(v, CENTRE)) << "frame " << k;
        ASSERT_EQ(out[2 * k + 1], Out(v, CENTRE)) << "frame " << k;
        frac += 7526;
        p0 += frac >> 14;
        frac &= 16383;
    }
    ALint offset = 0;
    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(static_cast<uint32_t>(offset), p0);  // the update advanced it as far as the mix went
}

// The listener at the origin looking down -z: a source 10 to the right is
// heard on the right channel only, at 1/10 with the default distance
// settings; with the direct flag every channel gets the same gain.
TEST_F(Mixer, PansByPositionAndAttenuatesByDistance) {
    const ALuint dc = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(48000, 16384), 48000);
    const ALuint right = Source(dc);
    alSource3f(right, AL_POSITION, 10, 0, 0);
    alSourcei(right, AL_LOOPING, 1);
    alSourcePlay(right);
    auto out = Render(64);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], Out(0.5f, 0.1f));

    alSourcei(right, AL_SOURCE_DIRECT, 1);
    alSourceStop(right);
    alSourcePlay(right);
    out = Render(64);
    EXPECT_EQ(out[0], Out(0.5f, 0.1f));
    EXPECT_EQ(out[1], Out(0.5f, 0.1f));
}

TEST_F(Mixer, DistanceModelsOfTheSourceDecideTheAttenuation) {
    const ALuint dc = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(48000, 16384), 48000);
    struct Case {
        ALenum model;
        float distance, reference, maximum, rolloff, expected;
    } cases[] = {
        {AL_NONE, 50, 10, 100, 1, 1.0f},
        {AL_INVERSE_DISTANCE, 50, 10, 100, 1, 10.0f / (10 + 40)},
        {AL_INVERSE_DISTANCE, 5, 10, 100, 1, 10.0f / (10 - 5)},  // inside the reference: above 1, then capped
        {AL_INVERSE_DISTANCE_CLAMPED, 5, 10, 100, 1, 1.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 500, 10, 100, 1, 10.0f / (10 + 90)},
        {AL_LINEAR_DISTANCE, 55, 10, 100, 1, 1.0f - 45.0f / 90},
        {AL_LINEAR_DISTANCE_CLAMPED, 500, 10, 100, 1, 0.0f},
        {AL_EXPONENT_DISTANCE, 40, 10, 100, 2, 1.0f / 16},
        {AL_EXPONENT_DISTANCE_CLAMPED, 400, 10, 100, 1, 0.1f},
        {AL_LINEAR_DISTANCE_CLAMPED, 50, 100, 10, 1, 1.0f},  // maximum below reference: no attenuation
    };
    for (const Case& c : cases) {
        const ALuint s = Source(dc);
        alSourcei(s, AL_SOURCE_DIRECT, 1);
        alSourcei(s, AL_LOOPING, 1);
        alSourcei(s, AL_DISTANCE_MODEL, c.model);
        alSource3f(s, AL_POSITION, 0, 0, -c.distance);
        alSourcef(s, AL_REFERENCE_DISTANCE, c.reference);
        alSourcef(s, AL_MAX_DISTANCE, c.maximum);
        alSourcef(s, AL_ROLLOFF_FACTOR, c.rolloff);
        alSourcePlay(s);
        const auto out = Render(16);
        const float gain = std::min(c.expected, 1.0f);  // the maximum gain caps it
        EXPECT_NEAR(out[0], Out(0.5f, gain), 1) << "model " << std::hex << c.model << " at " << c.distance;
        alSourceStop(s);
    }
    // The context's model plays no part.
    alDistanceModel(AL_LINEAR_DISTANCE);
    const ALuint s = Source(dc);
    alSourcei(s, AL_SOURCE_DIRECT, 1);
    alSource3f(s, AL_POSITION, 0, 0, -10);
    alSourcePlay(s);
    EXPECT_EQ(Render(16)[0], Out(0.5f, 0.1f));
}

// A gain change between blocks is ramped over the next block; the first
// block after a play starts at its gains without a ramp.
TEST_F(Mixer, GainChangesRampAcrossTheNextBlock) {
    const ALuint s = Source(Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(48000, 16384), 48000));
    alSourcei(s, AL_SOURCE_DIRECT, 1);
    alSourcePlay(s);
    auto out = Render(100);
    EXPECT_EQ(out[0], Out(0.5f, 1.0f));
    EXPECT_EQ(out[198], Out(0.5f, 1.0f));
    alSourcef(s, AL_GAIN, 0.0f);
    out = Render(100);
    const float step = (0.0f - 1.0f) * (1.0f / 100.0f);
    float g = 1.0f;
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(out[2 * k], Out(0.5f, g)) << k;
        g = g + step;
    }
    float applied = 0;
    alGetSourcef(s, AL_GAIN, &applied);
    EXPECT_EQ(applied, 0.0f);
    EXPECT_EQ(Render(10)[0], 0);
}

TEST_F(Mixer, LoudMixesAreClippedTo16Bits) {
    struct Case {
        int16_t sample;
        int count;
        int16_t expected;
    } cases[] = {{-30000, 3, -32768}, {30000, 2, 32767}, {10000, 3, Out(In(10000) * 3, 1.0f)}};
    for (const Case& c : cases) {
        const ALuint b = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(1000, c.sample), 48000);
        std::vector<ALuint> sources;
        for (int i = 0; i < c.count; ++i) {
            sources.push_back(Source(b));
            alSourcei(sources.back(), AL_SOURCE_DIRECT, 1);
            alSourcePlay(sources.back());
        }
        EXPECT_EQ(Render(10)[0], c.expected) << c.sample << " x " << c.count;
        for (ALuint s : sources) alSourceStop(s);
    }
}

TEST_F(Mixer, SourcesEndLoopOrMoveOnThroughTheirQueue) {
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i * 100);
    const ALuint once = Source(Buffer(AL_FORMAT_MONO16, ramp, 48000));
    alSourcei(once, AL_SOURCE_DIRECT, 1);
    alSourcePlay(once);
    Render(60);
    EXPECT_EQ(State(once), AL_PLAYING);
    Render(60);
    EXPECT_EQ(State(once), AL_STOPPED);
    ALint offset = -1;
    alGetSourcei(once, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 0);

    const ALuint looped = Source(Buffer(AL_FORMAT_MONO16, ramp, 48000));
    alSourcei(looped, AL_SOURCE_DIRECT, 1);
    alSourcei(looped, AL_LOOPING, 1);
    alSourcePlay(looped);
    auto out = Render(130);
    EXPECT_EQ(out[2 * 99],
              Out(In(9900), 1.0f));  // the last frame, interpolated with the first: at x 0 only itself
    EXPECT_EQ(out[2 * 100], Out(In(0), 1.0f));
    EXPECT_EQ(out[2 * 129], Out(In(2900), 1.0f));
    alGetSourcei(looped, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 30);

    // Two queued buffers play one after the other; the first counts as
    // processed once passed, and the interpolation never reaches across.
    alSourceStop(looped);
    const ALuint queued = Source(0);
    alSourcei(queued, AL_SOURCE_DIRECT, 1);
    ALuint two[2] = {Buffer(AL_FORMAT_MONO16, ramp, 48000),
                     Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(50, 5), 48000)};
    alSourceQueueBuffers(queued, 2, two);
    alSourcePlay(queued);
    out = Render(120);
    EXPECT_EQ(out[2 * 100], Out(In(5), 1.0f));
    ALint processed = 0;
    alGetSourcei(queued, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 1);
    Render(40);
    EXPECT_EQ(State(queued), AL_STOPPED);
    alGetSourcei(queued, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 2);
}

TEST_F(Mixer, OnlySourcesSharingAListenerBitAreHeard) {
    const ALuint dc = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4800, 16384), 48000);
    const ALuint s = Source(dc);
    alSourcei(s, AL_SOURCE_DIRECT, 1);
    alSetPlayListenerMask(2);
    alSourcePlay(s);
    EXPECT_EQ(Render(10)[0], 0);
    ALint offset = 0;
    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 10);  // not heard, still advanced
    alSourceListenerMask(s, 3);
    EXPECT_EQ(Render(10)[0], Out(0.5f, 1.0f));
}

// Deleting a buffer that a source holds takes it out of the source (which
// stops), instead of leaving the source pointing at freed memory.
TEST_F(Mixer, DeletedBuffersLeaveTheSourcesThatHeldThem) {
    const ALuint b = Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4800, 100), 48000);
    const ALuint s = Source(b);
    alSourcePlay(s);
    Render(10);
    alDeleteBuffers(1, &b);
    EXPECT_FALSE(alIsBuffer(b));
    EXPECT_EQ(State(s), AL_STOPPED);
    ALint has = 1;
    alGetSourcei(s, AL_BUFFER, &has);
    EXPECT_EQ(has, 0);
    Render(10);
}

// The silent device keeps real time: a tenth of a second of sound has
// played out after about that long, in blocks of 1600 frames.
TEST(SilentDevice, AdvancesSourcesInRealTimeInWholeUpdates) {
    ConsoleCapture console;
    ALC_SetOutputChoice(AL_OUTPUT_SILENT);
    static std::atomic<int32_t> blocks{0}, frames{0};
    ALC_SetCaptureHook(
        [](void*, const int16_t*, int32_t count, int32_t) {
            ++blocks;
            frames = count;
        },
        nullptr);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    std::vector<int16_t> samples(4800, 1000);
    ALuint b = 0, s = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, samples.data(), 9600, 48000);
    alGenSources(1, &s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
    // Once the device has mixed its first update it keeps real time from
    // there: a sound started now ends no sooner than its length less one
    // update.
    for (int i = 0; i < 5000 && blocks.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    alSourcePlay(s);
    ALint state = AL_PLAYING;
    const auto start = std::chrono::steady_clock::now();
    while (state == AL_PLAYING && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        alGetSourcei(s, AL_SOURCE_STATE, &state);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_GE(took, std::chrono::milliseconds(60));
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(frames.load(), 1600);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    ALC_SetCaptureHook(nullptr, nullptr);
    ALC_SetOutputChoice(AL_OUTPUT_SYSTEM);
}

// Without any sound output (SDL's dummy driver lists none), the system's
// output falls back to the silent device with the two messages.
TEST(OutputDevice, FallsBackToTheSilentDevice) {
    ConsoleCapture console;
    ALC_SetOutputChoice(AL_OUTPUT_SYSTEM);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ALCdevice* device = alcOpenDevice(nullptr);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr);
    EXPECT_NE(console.Output().find(
                  "Could not initialize audio output device.  Falling back to use dummy output.\n"),
              std::string::npos);
    alcCloseDevice(device);
}
}  // namespace
