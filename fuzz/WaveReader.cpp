// Feeds arbitrary bytes to the WAV reader as a sound's audio entry: a
// damaged image may give no buffer (or an empty one), never a read outside
// the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AudioFuzz.h"

#include "audio/al/AL.h"
#include "audio/al/WaveBuffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AudioFuzz_Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    ALuint buffer = CreateBufferFromWave(bytes, static_cast<uint32_t>(size));
    if (buffer) {
        // What the mixer would play of it: a few blocks on a source.
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_PITCH, 3.7f);
        alSourcePlay(source);
        int16_t out[2 * 256];
        ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
        for (int i = 0; i < 4; ++i) ALC_Render(device, out, 256);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    std::free(bytes);
    return 0;
}
