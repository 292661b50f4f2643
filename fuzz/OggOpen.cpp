// Feeds arbitrary bytes to the Ogg stream opening as a sound's compressed
// data held in memory: the stream information, the decompression of a
// sound decoded when loaded, and a few chunks decoded as a stream channel
// does, looping. Damaged data may give nothing, never a read outside the
// bytes given or a decode that does not end.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AudioFuzz.h"

#include "audio/AudioSound.h"
#include "audio/OggAudio.h"
#include "audio/al/AL.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AudioFuzz_Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    AudioSound sound;
    sound.decodeWhilePlaying = 1;
    sound.compressedData = bytes;
    sound.compressedLength = static_cast<uint32_t>(size);
    Ogg_ReadStreamInfo(&sound);
    ALuint buffer = DecompressOgg(&sound);
    if (buffer) alDeleteBuffers(1, &buffer);

    SOggChannel channel;
    channel.MakeBuffers(0);
    channel.sound = &sound;
    if (channel.Open() == 0)
        for (int i = 0; i < 4 && channel.DecodeChunk(channel.buffers[i % 2], true) > 0; ++i) {
        }
    channel.FreeBuffers();
    std::free(bytes);
    return 0;
}
