// A sync group: several streamed sounds decoded one chunk each in lock-step
// and mixed, each with its own gain (ramped across the chunk), into one
// 16-bit buffer pair that feeds a single mixer source of the group's own, so
// that the sounds stay sample-aligned however their gains change. A silent
// sound is not decoded; when it becomes audible again it is sought to the
// group's position.
//
// The game thread posts start, stop, pause and resume requests and adds
// sounds under the group's "OggMutex"; the group's worker (below-normal
// priority, every 16 ms) takes them over and does all decoding and all calls
// on the group's source and buffers.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/OggAudio.h"

struct SOggSyncGroup {
    OggLog log{};
    uint8_t finished = 0;  // could not start its streams: the next update destroys it
    uint8_t quit = 0;
    uint8_t threadCreated = 0;
    SOggChannel* channels = nullptr;
    int32_t capacity = 0;
    int32_t soundCount = 0;
    int32_t groupId = -1;
    std::atomic<int64_t> positionBase{0};   // samples queued when the queue last changed
    std::atomic<int64_t> samplesQueued{0};  // the worker writes, the debug view reads
    std::atomic<int32_t> underruns{0};
    uint8_t* snapshot = nullptr;
    Mutex lock{};
    Thread thread{};
    uint8_t syncMode = 0;
    uint8_t stopRequest = 0, startRequest = 0, pauseRequest = 0, resumeRequest = 0;
    uint8_t loop = 0;
    std::atomic<uint8_t> playing{0};
    uint8_t* mixMemory = nullptr;
    int16_t* mix[2] = {nullptr, nullptr};
    ALuint buffers[2] = {0, 0};
    ALuint source = 0;
    int32_t currentMix = 0;
    // The worker's: the channels opened by the last start, the format and
    // rate taken from the first.
    int32_t openCount = 0;
    ALenum format = AL_FORMAT_STEREO16;
    int32_t rate = 44100;

    void Create(int32_t id, int32_t capacity);
    int32_t Add(AudioSound* sound, bool loop, float seconds, uint32_t mask);
    void Destroy();  // joins the worker and frees everything
};
