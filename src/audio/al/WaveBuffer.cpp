// Reading a RIFF WAVE image: the "RIFF"/"WAVE" header, then chunks until
// the "data" chunk; a "fmt " chunk must come first. Every read checks the
// bytes that remain, so a short or damaged image gives 0 and nothing else.
#include "audio/al/WaveBuffer.h"

#include <cstring>

namespace {
constexpr uint32_t ID_RIFF = 0x46464952, ID_WAVE = 0x45564157, ID_FMT = 0x20746D66, ID_DATA = 0x61746164;

struct WaveReader {
    uint32_t remaining;
    const uint8_t* cursor;

    bool Skip(uint32_t n) {
        if (n > remaining) return false;
        cursor += n;
        remaining -= n;
        return true;
    }
    bool ReadU16(uint16_t& v) {
        if (remaining < 2) return false;
        std::memcpy(&v, cursor, 2);
        return Skip(2);
    }
    bool ReadU32(uint32_t& v) {
        if (remaining < 4) return false;
        std::memcpy(&v, cursor, 4);
        return Skip(4);
    }
    // The pad byte after a chunk of odd size, when there is one.
    void SkipPad(uint32_t size) {
        if ((size & 1) && remaining > 0) Skip(1);
    }
};

ALuint ParseWave(WaveReader& r) {
    uint32_t id = 0, size = 0;
    if (!r.ReadU32(id) || id != ID_RIFF || !r.ReadU32(size) || !r.ReadU32(id) || id != ID_WAVE) return 0;
    bool format = false;
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    for (;;) {
        if (!r.ReadU32(id) || !r.ReadU32(size)) return 0;
        if (id == ID_FMT) {
            format = true;
            if (size < 16 || !r.ReadU16(tag) || !r.ReadU16(channels) || !r.ReadU32(rate) || !r.Skip(4) ||
                !r.Skip(2) || !r.ReadU16(bits) || !r.Skip(size - 16))
                return 0;
            if (tag != 1) return 0;
            r.SkipPad(size);
        } else if (id == ID_DATA) {
            if (!format || size > r.remaining) return 0;
            return CreateBufferFromPCM(r.cursor, size, channels, bits, rate);
        } else {
            if (!r.Skip(size)) return 0;
            r.SkipPad(size);
        }
    }
}
}  // namespace

ALuint CreateBufferFromWave(const void* image, uint32_t size) {
    if (!image) return 0;
    WaveReader r{size, static_cast<const uint8_t*>(image)};
    return ParseWave(r);
}

ALuint CreateBufferFromPCM(const void* data, uint32_t size, int32_t channels, int32_t bits, uint32_t rate) {
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    ALenum format = 0;
    if (channels == 1 && bits == 8)
        format = AL_FORMAT_MONO8;
    else if (channels == 1 && bits == 16)
        format = AL_FORMAT_MONO16;
    else if (channels == 2 && bits == 8)
        format = AL_FORMAT_STEREO8;
    else if (channels == 2 && bits == 16)
        format = AL_FORMAT_STEREO16;
    else
        return 0;  // the buffer just made stays, empty
    alBufferData(id, format, data, static_cast<ALsizei>(size), static_cast<ALsizei>(rate));
    return alGetError() == AL_NO_ERROR ? id : 0;
}
