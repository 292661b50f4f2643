// Contexts, the listener and sources. Every operation works on the current
// context under its "ALC" critical section; a source id that names no active
// source, a parameter the operation does not know and a value outside its
// range make the call change nothing, and nothing is reported.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "audio/al/ALInternal.h"
#include "core/Memory.h"

std::atomic<ALCcontext*> g_ALCurrentContext{nullptr};
RecursiveLock g_ALContextSwitch;

namespace {
std::atomic<ALenum> s_Error{AL_NO_ERROR};

void ResetSource(ALsource* s, ALuint id) {
    ALsource* next = s->next;
    ALsource* previous = s->previous;
    std::memset(s, 0, sizeof *s);
    s->next = next;
    s->previous = previous;
    s->listenerMask = 1;
    s->id = id;
    s->state = AL_INITIAL;
    s->pitch = 1.0f;
    s->appliedGain = 1.0f;
    s->gain = 1.0f;
    s->maxGain = 1.0f;
    s->coneInnerAngle = 360.0f;
    s->coneOuterAngle = 360.0f;
    s->referenceDistance = 1.0f;
    s->maxDistance = FLT_MAX;
    s->rolloffFactor = 1.0f;
    s->distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    s->dopplerFactor = 1.0f;
    s->sourceType = AL_UNDETERMINED;
}

void Unlink(ALCcontext* c, ALsource* s) {
    (s->previous ? s->previous->next : c->activeHead) = s->next;
    (s->next ? s->next->previous : c->activeTail) = s->previous;
    s->next = s->previous = nullptr;
}

void Append(ALCcontext* c, ALsource* s) {
    s->previous = c->activeTail;
    s->next = nullptr;
    (c->activeTail ? c->activeTail->next : c->activeHead) = s;
    c->activeTail = s;
}

// The frames into the current buffer, and the same in seconds, while the
// source plays or is paused; 0 otherwise.
uint32_t SampleOffset(const ALsource* s) {
    if (!s->current || (s->state != AL_PLAYING && s->state != AL_PAUSED)) return 0;
    return s->playPosition;
}
float SecondOffset(const ALsource* s) {
    if (!s->current || s->current->frequency <= 0) return 0.0f;
    return static_cast<float>(SampleOffset(s)) / static_cast<float>(s->current->frequency);
}

// A play position from an offset given as a float, kept inside 32 bits.
uint32_t PositionFrom(double frames) {
    return frames >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(frames);
}

void SetListener3f(ALCcontext* c, ALenum parameter, ALfloat x, ALfloat y, ALfloat z) {
    float* target = parameter == AL_POSITION   ? c->listenerPosition
                    : parameter == AL_VELOCITY ? c->listenerVelocity
                                               : nullptr;
    if (!target) return;
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void SetListenerGain(ALCcontext* c, ALenum parameter, ALfloat value) {
    if (parameter == AL_GAIN && value >= 0.0f) c->listenerGain = value;
}
}  // namespace

ALOutputLock::ALOutputLock() {
    g_ALContextSwitch.Lock();
    context = g_ALCurrentContext.load(std::memory_order_acquire);
    if (context) Mutex_Lock(&context->lock);
    g_ALContextSwitch.Unlock();
}

ALOutputLock::~ALOutputLock() {
    if (context) Mutex_Unlock(&context->lock);
}

void AL_SetError(ALenum error) {
    s_Error.store(error, std::memory_order_relaxed);
}

ALenum alGetError() {
    return s_Error.exchange(AL_NO_ERROR, std::memory_order_relaxed);
}

ALsource* AL_FindSource(ALCcontext* c, ALuint id) {
    for (ALsource* s = c->activeHead; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint*) {
    auto* c = static_cast<ALCcontext*>(Memory_Alloc(sizeof(ALCcontext), __FILE__, __LINE__, true));
    c->listenerUp[1] = 1.0f;
    c->listenerAt[2] = -1.0f;
    c->listenerGain = 1.0f;
    c->playListenerMask = 1;
    Mutex_Init(&c->lock, "ALC");
    c->nextSourceId = 1;
    c->nextBufferId = 1;
    c->device = device;
    return c;
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    g_ALContextSwitch.Lock();
    g_ALCurrentContext.store(context, std::memory_order_release);
    g_ALContextSwitch.Unlock();
    return true;
}

ALCcontext* alcGetCurrentContext() {
    return g_ALCurrentContext.load(std::memory_order_acquire);
}

ALCdevice* alcGetContextsDevice(ALCcontext* context) {
    return context ? context->device : nullptr;
}

void alcDestroyContext(ALCcontext* c) {
    if (!c) return;
    // An output thread still mixing the context holds its lock: wait for it.
    Mutex_Lock(&c->lock);
    Mutex_Unlock(&c->lock);
    for (ALsource* lists[2] = {c->activeHead, c->freeHead}; ALsource * head : lists)
        for (ALsource* s = head; s;) {
            ALsource* next = s->next;
            Memory_Free(s);
            s = next;
        }
    for (ALbuffer* b = c->bufferHead; b;) {
        ALbuffer* next = b->next;
        if (b->flags & BUFFER_OWNS_DATA) Memory_Free(const_cast<uint8_t*>(b->data));
        Memory_Free(b->name);
        Memory_Free(b);
        b = next;
    }
    Mutex_Destroy(&c->lock);
    Memory_Free(c);
}

void alListenerf(ALenum parameter, ALfloat value) {
    ALContextLock hold;
    if (hold.context) SetListenerGain(hold.context, parameter, value);
}

void alListener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z) {
    ALContextLock hold;
    if (hold.context) SetListener3f(hold.context, parameter, x, y, z);
}

void alListenerfv(ALenum parameter, const ALfloat* v) {
    ALContextLock hold;
    ALCcontext* c = hold.context;
    if (!c || !v) return;
    if (parameter == AL_POSITION || parameter == AL_VELOCITY) {
        SetListener3f(c, parameter, v[0], v[1], v[2]);
    } else if (parameter == AL_GAIN) {
        SetListenerGain(c, parameter, v[0]);
    } else if (parameter == AL_ORIENTATION) {
        std::memcpy(c->listenerAt, v, sizeof c->listenerAt);
        std::memcpy(c->listenerUp, v + 3, sizeof c->listenerUp);
    }
}

void alDistanceModel(ALenum model) {
    ALContextLock hold;
    if (hold.context &&
        (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED)))
        hold.context->distanceModel = model;
}

void alGenSources(ALsizei n, ALuint* ids) {
    ALContextLock hold;
    ALCcontext* c = hold.context;
    if (!c || !ids) return;
    for (ALsizei i = 0; i < n; ++i) {
        ALsource* s = c->freeHead;
        if (s) {
            c->freeHead = s->next;
            ResetSource(s, s->id);
        } else {
            s = static_cast<ALsource*>(Memory_Alloc(sizeof(ALsource), __FILE__, __LINE__, true));
            ResetSource(s, c->nextSourceId++);
        }
        Append(c, s);
        ids[i] = s->id;
    }
}

void alDeleteSources(ALsizei n, const ALuint* ids) {
    ALContextLock hold;
    ALCcontext* c = hold.context;
    if (!c || !ids) return;
    for (ALsource* s = c->activeHead; s;) {
        ALsource* next = s->next;
        if (std::find(ids, ids + std::max(n, 0), s->id) != ids + std::max(n, 0)) {
            Unlink(c, s);
            s->next = c->freeHead;
            c->freeHead = s;
        }
        s = next;
    }
}

void alSourcePlay(ALuint id) {
    ALContextLock hold;
    if (!hold.context) return;
    ALsource* s = AL_FindSource(hold.context, id);
    if (!s) return;
    if (s->state != AL_PAUSED) {
        s->playPosition = 0;
        s->playFraction = 0;
    }
    s->state = AL_PLAYING;
    s->listenerMask = hold.context->playListenerMask;
    s->startTime = AL_FrameTime();
    s->firstMix = 1;
    s->startFrames = 0;
}

void alSourcePause(ALuint id) {
    ALContextLock hold;
    if (ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr) s->state = AL_PAUSED;
}

void alSourceStop(ALuint id) {
    ALContextLock hold;
    if (ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr) {
        s->state = AL_STOPPED;
        s->buffersProcessed = s->buffersQueued;
    }
}

void alSourcei(ALuint id, ALenum parameter, ALint value) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s) return;
    switch (parameter) {
        case AL_SOURCE_RELATIVE:
            if (value == 0 || value == 1) s->relative = static_cast<uint8_t>(value);
            break;
        case AL_LOOPING:
            if (value == 0 || value == 1) s->looping = static_cast<uint8_t>(value);
            break;
        case AL_BUFFER:
            if (s->state != AL_INITIAL && s->state != AL_STOPPED) break;
            s->current = value ? AL_FindBuffer(hold.context, static_cast<ALuint>(value)) : nullptr;
            if (s->current) {
                s->playPosition = s->current->loopStart;
            } else {
                s->buffersProcessed = 0;
                s->playPosition = 0;
            }
            break;
        case AL_DISTANCE_MODEL:
            s->distanceModel = value;
            break;
        case AL_SOURCE_DIRECT:
            s->direct = value != 0;
            break;
        default:
            break;
    }
}

void alSourcef(ALuint id, ALenum parameter, ALfloat value) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s) return;
    const bool unit = value >= 0.0f && value <= 1.0f;
    const bool positive = value >= 0.0f;
    const bool angle = value >= 0.0f && value <= 360.0f;
    switch (parameter) {
        case AL_PITCH:
            if (positive) s->pitch = std::max(value, 0.001f);
            break;
        case AL_GAIN:
            if (positive) s->gain = value;
            break;
        case AL_MIN_GAIN:
            if (unit) s->minGain = value;
            break;
        case AL_MAX_GAIN:
            if (unit) s->maxGain = value;
            break;
        case AL_CONE_INNER_ANGLE:
            if (angle) s->coneInnerAngle = value;
            break;
        case AL_CONE_OUTER_ANGLE:
            if (angle) s->coneOuterAngle = value;
            break;
        case AL_CONE_OUTER_GAIN:
            if (unit) s->coneOuterGain = value;
            break;
        case AL_REFERENCE_DISTANCE:
            if (positive) s->referenceDistance = value;
            break;
        case AL_ROLLOFF_FACTOR:
            if (positive) s->rolloffFactor = value;
            break;
        case AL_MAX_DISTANCE:
            if (positive) s->maxDistance = value;
            break;
        case AL_SEC_OFFSET:
            if (positive && s->current)
                s->playPosition = PositionFrom(static_cast<double>(s->current->frequency) * value);
            break;
        case AL_SAMPLE_OFFSET:
            if (positive) s->playPosition = PositionFrom(value);
            break;
        case AL_SOURCE_DOPPLER_FACTOR:
            if (unit) s->dopplerFactor = value;
            break;
        default:
            break;
    }
}

void alSource3f(ALuint id, ALenum parameter, ALfloat x, ALfloat y, ALfloat z) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s) return;
    float* target = parameter == AL_POSITION    ? s->position
                    : parameter == AL_DIRECTION ? s->direction
                    : parameter == AL_VELOCITY  ? s->velocity
                                                : nullptr;
    if (!target) return;
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alGetSourcei(ALuint id, ALenum parameter, ALint* out) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s || !out) return;
    auto whole = [](float v) {
        return std::isfinite(v) && std::fabs(v) < 2147483647.0f ? static_cast<ALint>(v) : 0;
    };
    switch (parameter) {
        case AL_SOURCE_RELATIVE:
            *out = s->relative;
            break;
        case AL_LOOPING:
            *out = s->looping;
            break;
        case AL_CONE_INNER_ANGLE:
            *out = whole(s->coneInnerAngle);
            break;
        case AL_CONE_OUTER_ANGLE:
            *out = whole(s->coneOuterAngle);
            break;
        case AL_REFERENCE_DISTANCE:
            *out = whole(s->referenceDistance);
            break;
        case AL_ROLLOFF_FACTOR:
            *out = whole(s->rolloffFactor);
            break;
        case AL_MAX_DISTANCE:
            *out = whole(s->maxDistance);
            break;
        case AL_SOURCE_DOPPLER_FACTOR:
            *out = whole(s->dopplerFactor);
            break;
        case AL_BUFFER:
            *out = s->current ? 1 : 0;
            break;
        case AL_SOURCE_STATE:
            *out = s->state;
            break;
        case AL_BUFFERS_QUEUED:
            *out = s->buffersQueued;
            break;
        case AL_BUFFERS_PROCESSED:
            *out = s->buffersProcessed;
            break;
        case AL_SEC_OFFSET:
            *out = static_cast<ALint>(SecondOffset(s));
            break;
        case AL_SAMPLE_OFFSET:
            *out = static_cast<ALint>(SampleOffset(s));
            break;
        case AL_BYTE_OFFSET:
            *out = 0;
            break;
        case AL_SOURCE_TYPE:
            *out = s->sourceType;
            break;
        case AL_DISTANCE_MODEL:
            *out = s->distanceModel;
            break;
        default:
            break;
    }
}

void alGetSourcef(ALuint id, ALenum parameter, ALfloat* out) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s || !out) return;
    switch (parameter) {
        case AL_CONE_INNER_ANGLE:
            *out = s->coneInnerAngle;
            break;
        case AL_CONE_OUTER_ANGLE:
            *out = s->coneOuterAngle;
            break;
        case AL_PITCH:
            *out = s->pitch;
            break;
        case AL_MIN_GAIN:
            *out = s->minGain;
            break;
        case AL_MAX_GAIN:
            *out = s->maxGain;
            break;
        case AL_REFERENCE_DISTANCE:
            *out = s->referenceDistance;
            break;
        case AL_ROLLOFF_FACTOR:
            *out = s->rolloffFactor;
            break;
        case AL_CONE_OUTER_GAIN:
            *out = s->coneOuterGain;
            break;
        case AL_MAX_DISTANCE:
            *out = s->maxDistance;
            break;
        case AL_SOURCE_DOPPLER_FACTOR:
            *out = s->dopplerFactor;
            break;
        case AL_GAIN:
            *out = s->appliedGain;
            break;
        case AL_SEC_OFFSET:
            *out = SecondOffset(s);
            break;
        case AL_SAMPLE_OFFSET:
            *out = static_cast<float>(SampleOffset(s));
            break;
        case AL_BYTE_OFFSET:
            *out = 0.0f;
            break;
        default:
            break;
    }
}

void alSourceQueueBuffers(ALuint id, ALsizei n, const ALuint* ids) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s || !ids) return;
    for (ALsizei i = 0; i < n; ++i) {
        ALbuffer* b = ids[i] ? AL_FindBuffer(hold.context, ids[i]) : nullptr;
        // A buffer has one pair of queue links: queueing it twice would break
        // the queue it stands in.
        if (!b || (b->flags & BUFFER_QUEUED)) continue;
        b->flags |= BUFFER_QUEUED;
        b->queuePrevious = s->queueTail;
        b->queueNext = nullptr;
        (s->queueTail ? s->queueTail->queueNext : s->queueHead) = b;
        s->queueTail = b;
        ++s->buffersQueued;
    }
    if (!s->current) s->current = s->queueHead;
}

void alSourceUnqueueBuffers(ALuint id, ALsizei n, ALuint* ids) {
    ALContextLock hold;
    ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr;
    if (!s || !ids || n < 0 || n > s->buffersProcessed) return;
    for (ALsizei i = 0; i < n && s->queueHead; ++i) {
        ALbuffer* b = s->queueHead;
        s->queueHead = b->queueNext;
        (s->queueHead ? s->queueHead->queuePrevious : s->queueTail) = nullptr;
        ids[i] = b->id;
        if (s->current == b) s->current = nullptr;
        b->queueNext = b->queuePrevious = nullptr;
        b->flags &= ~BUFFER_QUEUED;
        --s->buffersQueued;
        --s->buffersProcessed;
    }
}

void alSourceListenerMask(ALuint id, ALuint mask) {
    ALContextLock hold;
    if (ALsource* s = hold.context ? AL_FindSource(hold.context, id) : nullptr) s->listenerMask = mask;
}

void alSetPlayListenerMask(ALuint mask) {
    ALContextLock hold;
    if (hold.context) hold.context->playListenerMask = mask;
}
