// A sound of the audio engine: an asset of the data file, a buffer sound, a
// play queue or a stream. The record knows where its samples are (an AUDO
// entry, compressed bytes or a file to stream) and, once prepared, the
// mixer buffer that holds them.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/al/AL.h"

struct AudioVoice;

struct AudioSound {
    AudioSound() = default;
    ~AudioSound();
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    // Fills the record from a SOND record's fields.
    void LoadFromSOND(const char* fileName, int32_t kind, float volume, int32_t group, int32_t audioIndex);
    // Makes the sound playable for `group` once its AUDO entry is known.
    void Prepare(int32_t group);
    // Deletes only the mixer buffer (an audio group is unloaded).
    void ReleaseBuffer();

    char* fileName = nullptr;       // owned; for a stream the resolved path
    std::atomic<float> gain{1.0f};  // sync groups read it on their thread
    float pitch = 1.0f;
    const uint8_t* audioEntry = nullptr;  // {u32 length, bytes} in an AUDO chunk
    uint32_t audioEntrySize = 0;          // the bytes after the length word that lie inside the chunk
    int32_t sourceBuffer = 0;             // buffer sounds: the script buffer
    int32_t audioIndex = 0;
    ALuint alBuffer = static_cast<ALuint>(-1);  // 0 or -1: none
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    uint8_t streamFromFile = 0;
    uint8_t decodeWhilePlaying = 0;
    uint8_t decompressOnLoad = 0;
    uint8_t destroyed = 0;
    const uint8_t* compressedData = nullptr;
    uint32_t compressedLength = 0;
    char* resolvedPath = nullptr;  // owned
    float length = -1.0f;          // seconds; -1 until known
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float startPosition = 0.0f;
    int32_t group = 0;
    int32_t queueDataType = 0;  // play queues: 1 unsigned 8-bit, 4 signed 16-bit
    int32_t queueChannels = 0;  // 0 mono, 1 stereo, 2 3D
    AudioVoice* queueVoice = nullptr;
    uint8_t isPlayQueue = 0;
};

// Streamed sounds play through the Ogg stream channels, the others by
// binding their mixer buffer to a source.
inline bool Audio_IsStreamed(const AudioSound* s) {
    return s->streamFromFile || s->decodeWhilePlaying;
}

// The mixer buffer exists (not 0, not -1).
inline bool Audio_HasBuffer(const AudioSound* s) {
    return s->alBuffer != 0 && s->alBuffer != static_cast<ALuint>(-1);
}
