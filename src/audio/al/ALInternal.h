// The records behind the al and alc operations, shared by the context, the
// buffers, the mixer and the devices. Everything here is guarded by the
// context's recursive "ALC" critical section, which every al operation and
// every block of the mixer takes.
//
// Sources live in two lists of the context: the active list (doubly linked,
// creation order; the mixer walks it in that order) and the free list of
// deleted records (singly linked, last in first out), from which
// alGenSources hands records out again with their old ids. Records are
// freed only with the context. Buffers live in the context's buffer list
// and carry their own queue links, so a buffer stands in at most one
// source's queue.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/al/AL.h"
#include "core/Mutex.h"

struct SourceGains {
    float gain[9];  // per output channel; entries at and beyond the speaker count are 0
};

struct ALbuffer {
    ALbuffer* next;
    ALbuffer* previous;
    ALbuffer* queueNext;
    ALbuffer* queuePrevious;
    const uint8_t* data;  // not owned unless `flags` has BUFFER_OWNS_DATA
    uint32_t size;        // bytes
    ALenum format;
    int32_t frequency;
    uint32_t loopStart;  // frames; always 0 here
    uint32_t frames;     // size / frame size
    int32_t useCount;
    uint32_t flags;
    ALuint id;
    char* name;  // "test" until alBufferName
};
constexpr uint32_t BUFFER_OWNS_DATA = 1;
constexpr uint32_t BUFFER_QUEUED = 2;  // stands in a source's queue; another queue refuses it

struct ALsource {
    ALsource* next;
    ALsource* previous;
    ALbuffer* queueHead;
    ALbuffer* queueTail;
    int32_t buffersQueued;
    int32_t buffersProcessed;
    uint32_t listenerMask;
    ALuint id;
    ALenum state;
    uint8_t firstMix;           // set by alSourcePlay: the next block computes the starting gains
    uint8_t direct;             // AL_SOURCE_DIRECT
    SourceGains previousGains;  // the gains of the last block; the next block ramps from them
    uint64_t startTime;         // the engine's frame time when alSourcePlay started it
    int32_t startFrames;        // frames mixed in the block it started in (0: the whole block)
    float pitch;
    float appliedGain;  // the gain of the last block (alGetSourcef(AL_GAIN))
    float gain;
    float coneOuterGain, minGain, maxGain;
    float coneInnerAngle, coneOuterAngle;  // degrees
    float referenceDistance, maxDistance, rolloffFactor;
    float position[3], velocity[3], direction[3];
    uint8_t relative, looping;
    ALenum distanceModel;
    uint32_t playPosition;  // frames into the current buffer
    uint32_t playFraction;  // the part of a frame, 1/16384ths
    float dopplerFactor;
    ALbuffer* current;
    ALenum sourceType;
};

struct ALCcontext {
    ALenum distanceModel;
    float listenerPosition[3];
    float listenerVelocity[3];
    float listenerUp[3];
    float listenerAt[3];
    float listenerGain;
    uint32_t playListenerMask;
    Mutex lock;  // "ALC"
    ALsource* activeHead;
    ALsource* activeTail;
    ALuint nextSourceId;
    ALsource* freeHead;
    ALbuffer* bufferHead;
    ALbuffer* bufferTail;
    ALuint nextBufferId;
    ALCdevice_struct* device;
};

// The current context. The game thread switches it only at start-up and
// shut-down; the output threads read it under `g_ALContextSwitch`.
extern std::atomic<ALCcontext*> g_ALCurrentContext;
extern RecursiveLock g_ALContextSwitch;

// Holds the current context's critical section for a scope; `context` is
// null when there is none (and nothing is held). For the threads that may
// run anywhere (the engine's and the stream threads), which never outlive
// the context.
class ALContextLock {
public:
    ALContextLock() : context(g_ALCurrentContext.load(std::memory_order_acquire)) {
        if (context) Mutex_Lock(&context->lock);
    }
    ~ALContextLock() {
        if (context) Mutex_Unlock(&context->lock);
    }
    ALContextLock(const ALContextLock&) = delete;
    ALContextLock& operator=(const ALContextLock&) = delete;
    ALCcontext* const context;
};

// The same for an output device's thread, which runs from the device's open
// to its close and so across the switch of the current context: the context
// is read and locked under the switch lock, so that once
// alcMakeContextCurrent(null) has returned, every output thread that still
// uses the old context holds its critical section (and alcDestroyContext
// waits for it). Nothing takes the switch lock while holding a context's.
class ALOutputLock {
public:
    ALOutputLock();
    ~ALOutputLock();
    ALOutputLock(const ALOutputLock&) = delete;
    ALOutputLock& operator=(const ALOutputLock&) = delete;
    ALCcontext* context;
};

ALsource* AL_FindSource(ALCcontext* context, ALuint id);  // active sources only
ALbuffer* AL_FindBuffer(ALCcontext* context, ALuint id);

// The audio engine's frame time that alSourcePlay stamps (alSetFrameTime).
uint64_t AL_FrameTime();

// The library-wide error word (only devices write it).
void AL_SetError(ALenum error);
