#include "audio/AudioSound.h"

#include "audio/Audio.h"
#include "audio/AudioGroup.h"
#include "audio/OggAudio.h"
#include "audio/al/WaveBuffer.h"
#include "core/Memory.h"
#include "core/String.h"

AudioSound::~AudioSound() {
    Memory_Free(fileName);
    Memory_Free(resolvedPath);
    if (Audio_HasBuffer(this) && alIsBuffer(alBuffer)) alDeleteBuffers(1, &alBuffer);
    queueVoice = nullptr;
}

void AudioSound::LoadFromSOND(const char* name, int32_t kind, float volume, int32_t groupIndex,
                              int32_t index) {
    Memory_Free(fileName);
    fileName = String_Duplicate(name ? name : "");
    gain = volume;
    pitch = 1.0f;
    audioIndex = index;
    alBuffer = 0;
    group = groupIndex;
    if (kind > 0 && kind < 100) {  // older data: any positive kind streams
        streamFromFile = decodeWhilePlaying = 1;
    } else if (kind == 100) {
        streamFromFile = decodeWhilePlaying = 1;
    } else if (kind == 102) {
        decodeWhilePlaying = 1;
    } else if (kind == 103) {
        decompressOnLoad = 1;
    }
}

void AudioSound::ReleaseBuffer() {
    if (Audio_HasBuffer(this) && alIsBuffer(alBuffer)) alDeleteBuffers(1, &alBuffer);
    alBuffer = static_cast<ALuint>(-1);
}

void AudioSound::Prepare(int32_t forGroup) {
    if (g_NoAudio || !audioEntry) return;
    if (AudioGroup_Count() == 0)
        group = 0;
    else if (group != forGroup)
        return;
    if (streamFromFile) {
        Memory_Free(resolvedPath);
        resolvedPath = nullptr;  // found on first play
        return;
    }
    compressedData = audioEntry + 4;
    compressedLength = audioEntrySize;
    if (decompressOnLoad) {
        alBuffer = DecompressOgg(this);  // the buffer owns the decoded block
    } else if (!decodeWhilePlaying) {
        compressedData = nullptr;
        compressedLength = 0;
        const ALuint b = CreateBufferFromWave(audioEntry + 4, audioEntrySize);
        if (alGetError() == AL_NO_ERROR && b != 0) alBuffer = b;
    }
}
