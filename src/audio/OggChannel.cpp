// One stream channel: a decoder over a sound's Ogg Vorbis data (its file,
// or its compressed bytes in memory read through the channel itself), a
// 32 KB block split into two PCM chunks, and two mixer buffers. Also the
// whole-sound readers built on a temporary channel: the stream information
// and the decompression into one mixer buffer.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioEngine.h"
#include "audio/OggAudio.h"
#include "core/Console.h"
#include "core/Memory.h"

namespace {
constexpr int64_t OGG_MAX_DECOMPRESSED_BYTES = int64_t(256) << 20;

// The memory data source: the channel's sound's compressed bytes.
size_t ReadMemory(void* destination, size_t size, size_t count, void* source) {
    auto* c = static_cast<SOggChannel*>(source);
    const uint32_t length = c->sound->compressedLength;
    const uint64_t want = static_cast<uint64_t>(size) * count;
    const uint64_t left = c->readPosition < length ? length - c->readPosition : 0;
    const size_t n = static_cast<size_t>(want < left ? want : left);
    if (n) std::memcpy(destination, c->sound->compressedData + c->readPosition, n);
    c->readPosition += static_cast<uint32_t>(n);
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin) {
    auto* c = static_cast<SOggChannel*>(source);
    const int64_t length = c->sound->compressedLength;
    int64_t at;
    switch (origin) {
        case SEEK_SET:
            at = offset;
            break;
        case SEEK_CUR:
            at = static_cast<int64_t>(c->readPosition) + offset;
            break;
        case SEEK_END:
            at = length + offset;
            break;
        default:
            return -1;
    }
    if (at < 0 || at > length) {
        c->readPosition = static_cast<uint32_t>(length);
        return -1;
    }
    c->readPosition = static_cast<uint32_t>(at);
    return 0;
}

int CloseMemory(void*) {
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<SOggChannel*>(source)->readPosition);
}

const ov_callbacks MEMORY_CALLBACKS = {ReadMemory, SeekMemory, CloseMemory, TellMemory};

ALenum FormatOf(const vorbis_info* info) {
    return info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// Opens a sound on a channel of the caller's stack (no source, no buffers,
// no log).
struct TemporaryChannel {
    explicit TemporaryChannel(AudioSound* s) { channel.sound = s; }
    ~TemporaryChannel() { channel.CloseDecoder(); }
    SOggChannel channel;
};
}  // namespace

ALint Ogg_SourceInt(ALuint source, ALenum parameter) {
    ALint v = 0;
    alGetSourcei(source, parameter, &v);
    return v;
}

void Ogg_UnqueueAll(ALuint source) {
    for (ALint n = Ogg_SourceInt(source, AL_BUFFERS_QUEUED); n > 0; --n) {
        ALuint id = 0;
        alSourceUnqueueBuffers(source, 1, &id);
    }
}

void OggLog::Append(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const int32_t room = static_cast<int32_t>(sizeof text) - 1 - length;
    if (room <= 0) return;
    const int32_t n = std::min(room, static_cast<int32_t>(std::strlen(line)));
    std::memcpy(text + length, line, static_cast<size_t>(n));
    length += n;
    text[length] = 0;
    pending = 1;
}

void OggLog::Flush(int32_t number) {
    if (!pending) return;
    g_DebugConsole->Output("(%d): ", number);
    g_DebugConsole->Output("%s", text);
    length = 0;
    text[0] = 0;
    pending = 0;
}

void SOggChannel::Log(const char* format, ...) {
    if (!log) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (logLock) Mutex_Lock(logLock);
    log->Append("%s", line);
    if (logLock) Mutex_Unlock(logLock);
}

void SOggChannel::MakeBuffers(ALuint forSource) {
    source = forSource;
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
    buffersMade = 1;
    pcmBlock = static_cast<uint8_t*>(Memory_Alloc(2 * OGG_CHUNK_BYTES, __FILE__, __LINE__, true));
    chunks[0] = pcmBlock;
    chunks[1] = pcmBlock + OGG_CHUNK_BYTES;
}

void SOggChannel::FreeBuffers() {
    CloseDecoder();
    if (buffersMade) alDeleteBuffers(2, buffers);
    buffersMade = 0;
    Memory_Free(pcmBlock);
    pcmBlock = chunks[0] = chunks[1] = nullptr;
}

void SOggChannel::RequestPlay(AudioSound* s, bool loop, float seconds, uint32_t mask) {
    command = loop ? (OGG_PLAY | OGG_LOOP) : OGG_PLAY;
    listenerMask = mask;
    if (seconds > 0.0f) command |= OGG_POSITION;
    positionSeconds = seconds > 0.0f ? seconds : 0.0f;
    requestedSound = s;
    active = 1;
    refillCount = 0;
}

int32_t SOggChannel::Open() {
    CloseDecoder();
    int result;
    if (sound->streamFromFile) {
        const char* path = sound->resolvedPath ? sound->resolvedPath : "";
        FILE* file = std::fopen(path, "rb");
        if (!file) {
            Log("Could not open Ogg file %s\n", path);
            return -1;
        }
        result = ov_open(file, &decoder, nullptr, 0);
        if (result != 0) {
            std::fclose(file);
            Log("ov_open error %d\n", result);
            return result;
        }
    } else {
        if (!sound->compressedData) return -1;
        readPosition = 0;
        result = ov_open_callbacks(this, &decoder, nullptr, 0, MEMORY_CALLBACKS);
        if (result != 0) {
            Log("ov_open_callbacks error %d\n", result);
            return result;
        }
    }
    decoderOpen = true;
    info = ov_info(&decoder, -1);
    return 0;
}

void SOggChannel::CloseDecoder() {
    if (decoderOpen) ov_clear(&decoder);
    decoderOpen = false;
    info = nullptr;
}

int32_t SOggChannel::FillChunk(bool loop) {
    uint8_t* target = chunks[currentChunk];
    int32_t filled = 0;
    // A looping stream that gives nothing even right after its rewind has
    // no audio at all: the fill ends instead of rewinding for ever.
    bool dataSinceRewind = true;
    while (filled < OGG_CHUNK_BYTES) {
        int bitstream = 0;
        const long got =
            ov_read(&decoder, reinterpret_cast<char*>(target + filled), OGG_CHUNK_BYTES - filled, &bitstream);
        if (got > 0) {
            filled += static_cast<int32_t>(got);
            dataSinceRewind = true;
        } else if (got < 0) {
            Log("ov_read error: %d\n", static_cast<int>(got));
            currentChunk ^= 1;
            return -1;
        } else {
            if (!loop || !dataSinceRewind) break;
            const int seek = ov_raw_seek(&decoder, 0);
            if (seek != 0) {
                Log("ov_raw_seek error %d\n", seek);
                break;
            }
            dataSinceRewind = false;
        }
    }
    return filled;
}

int32_t SOggChannel::DecodeChunk(ALuint buffer, bool loop) {
    if (!decoderOpen || !info) return 0;
    const int32_t filled = FillChunk(loop);
    if (filled < 0) return 0;
    if (filled > 0 && buffer)
        alBufferData(buffer, FormatOf(info), chunks[currentChunk], filled, static_cast<ALsizei>(info->rate));
    currentChunk ^= 1;
    return filled;
}

void Ogg_ReadStreamInfo(AudioSound* sound) {
    if (!sound) return;
    if (sound->streamFromFile && !sound->resolvedPath && !Audio_ResolveStreamPath(sound)) {
        g_DebugConsole->Output("can't find file for %s at %s\n", Audio_SoundName(sound),
                               sound->fileName ? sound->fileName : "");
        return;
    }
    TemporaryChannel t(sound);
    if (t.channel.Open() != 0 || !t.channel.info) return;
    const int32_t rate = static_cast<int32_t>(t.channel.info->rate);
    const ogg_int64_t total = ov_pcm_total(&t.channel.decoder, -1);
    sound->sampleRate = rate;
    sound->channels = t.channel.info->channels;
    sound->totalSamples = total;
    sound->length =
        total == OV_EINVAL || rate <= 0 ? 0.0f : static_cast<float>(total) / static_cast<float>(rate);
}

ALuint DecompressOgg(AudioSound* sound) {
    if (!sound || !sound->compressedData || sound->compressedLength == 0) return 0;
    g_DebugConsole->Output("Decoding ogg %s ...\n", Audio_SoundName(sound));
    TemporaryChannel t(sound);
    const int32_t opened = t.channel.Open();
    if (opened != 0 || !t.channel.info) {
        g_DebugConsole->Output("Error %d opening ogg stream for %s\n", opened, Audio_SoundName(sound));
        return 0;
    }
    const vorbis_info* info = t.channel.info;
    const int32_t frameBytes = info->channels == 1 ? 2 : 4;
    const ogg_int64_t total = ov_pcm_total(&t.channel.decoder, -1);
    // A size beyond what a sound decompressed on load can sensibly take (a
    // damaged header can claim anything) is refused like a failed allocation.
    const int64_t size = total > 0 ? total * frameBytes : 0;
    uint8_t* block =
        size > 0 && size <= OGG_MAX_DECOMPRESSED_BYTES
            ? static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(size), __FILE__, __LINE__, true))
            : nullptr;
    if (!block) {
        g_DebugConsole->Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                               static_cast<int>(size), Audio_SoundName(sound));
        return 0;
    }
    int64_t filled = 0;
    while (filled < size) {
        int bitstream = 0;
        const int want = static_cast<int>(std::min<int64_t>(size - filled, 1 << 20));
        const long got =
            ov_read(&t.channel.decoder, reinterpret_cast<char*>(block + filled), want, &bitstream);
        if (got == 0) break;
        if (got < 0) {
            g_DebugConsole->Output("ov_read error: %d\n", static_cast<int>(got));
            break;
        }
        filled += got;
    }
    if (filled != size)
        g_DebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n",
                               static_cast<int>(filled), static_cast<int>(size));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // Whole frames only: a stream cut short mid-frame keeps what is whole.
    filled -= filled % (info->channels == 1 ? 2 : (info->channels * 2));
    alBufferData(buffer, FormatOf(info), block, static_cast<ALsizei>(filled),
                 static_cast<ALsizei>(info->rate));
    Audio_CheckError("DecompressOgg: alBufferData");
    // The block belongs to the buffer from here on; a buffer that refused
    // it frees it now.
    ALint bytes = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    if (bytes == 0) {
        Memory_Free(block);
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    alBufferOwnData(buffer);
    return buffer;
}
