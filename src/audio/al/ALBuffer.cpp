// Buffers and sample formats. A buffer refers to the caller's sample bytes
// without copying them; it owns them only after alBufferOwnData.
#include <cstring>

#include "audio/al/ALInternal.h"
#include "core/Memory.h"
#include "core/String.h"

namespace {
struct FormatInfo {
    ALenum format;
    int32_t channels, bytes;
};
constexpr FormatInfo FORMATS[] = {
    {AL_FORMAT_MONO8, 1, 1},           {AL_FORMAT_MONO16, 1, 2},
    {AL_FORMAT_STEREO8, 2, 1},         {AL_FORMAT_STEREO16, 2, 2},
    {AL_FORMAT_QUAD8, 4, 1},           {AL_FORMAT_QUAD16, 4, 2},
    {AL_FORMAT_QUAD32, 4, 4},          {AL_FORMAT_51CHN8, 6, 1},
    {AL_FORMAT_51CHN16, 6, 2},         {AL_FORMAT_51CHN32, 6, 4},
    {AL_FORMAT_61CHN8, 7, 1},          {AL_FORMAT_61CHN16, 7, 2},
    {AL_FORMAT_61CHN32, 7, 4},         {AL_FORMAT_71CHN8, 8, 1},
    {AL_FORMAT_71CHN16, 8, 2},         {AL_FORMAT_71CHN32, 8, 4},
    {AL_FORMAT_QUAD8_LOKI, 4, 1},      {AL_FORMAT_QUAD16_LOKI, 4, 2},
    {AL_FORMAT_MONO_FLOAT32, 1, 4},    {AL_FORMAT_STEREO_FLOAT32, 2, 4},
    {AL_FORMAT_MONO_DOUBLE_EXT, 1, 8}, {AL_FORMAT_STEREO_DOUBLE_EXT, 2, 8},
};

const FormatInfo* Find(ALenum format) {
    for (const FormatInfo& f : FORMATS)
        if (f.format == format) return &f;
    return nullptr;
}

// The formats a buffer accepts: one or two channels.
bool BufferFormat(ALenum format) {
    switch (format) {
        case AL_FORMAT_MONO8:
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8:
        case AL_FORMAT_STEREO16:
        case AL_FORMAT_MONO_FLOAT32:
        case AL_FORMAT_STEREO_FLOAT32:
        case AL_FORMAT_MONO_DOUBLE_EXT:
        case AL_FORMAT_STEREO_DOUBLE_EXT:
            return true;
        default:
            return false;
    }
}

// Takes the buffer out of every source that holds it, so that none is left
// pointing at a deleted buffer: a source playing it stops.
void Detach(ALCcontext* c, ALbuffer* b) {
    for (ALsource* lists[2] = {c->activeHead, c->freeHead}; ALsource * head : lists)
        for (ALsource* s = head; s; s = s->next) {
            if (b->flags & BUFFER_QUEUED) {
                bool inQueue = false;
                for (ALbuffer* q = s->queueHead; q && !inQueue; q = q->queueNext) inQueue = q == b;
                if (inQueue) {
                    (b->queuePrevious ? b->queuePrevious->queueNext : s->queueHead) = b->queueNext;
                    (b->queueNext ? b->queueNext->queuePrevious : s->queueTail) = b->queuePrevious;
                    --s->buffersQueued;
                    if (s->buffersProcessed > s->buffersQueued) s->buffersProcessed = s->buffersQueued;
                }
            }
            if (s->current == b) {
                s->current = nullptr;
                s->playPosition = 0;
                if (s->state == AL_PLAYING || s->state == AL_PAUSED) s->state = AL_STOPPED;
            }
        }
}
}  // namespace

int32_t Format_ChannelCount(ALenum format) {
    const FormatInfo* f = Find(format);
    return f ? f->channels : 0;
}

int32_t Format_BytesPerSample(ALenum format) {
    const FormatInfo* f = Find(format);
    return f ? f->bytes : 0;
}

ALbuffer* AL_FindBuffer(ALCcontext* c, ALuint id) {
    for (ALbuffer* b = c->bufferHead; b; b = b->next)
        if (b->id == id) return b;
    return nullptr;
}

void alGenBuffers(ALsizei n, ALuint* ids) {
    ALContextLock hold;
    ALCcontext* c = hold.context;
    if (!c || !ids) return;
    for (ALsizei i = 0; i < n; ++i) {
        auto* b = static_cast<ALbuffer*>(Memory_Alloc(sizeof(ALbuffer), __FILE__, __LINE__, true));
        b->id = c->nextBufferId++;
        b->name = String_Duplicate("test");
        b->previous = c->bufferTail;
        (c->bufferTail ? c->bufferTail->next : c->bufferHead) = b;
        c->bufferTail = b;
        ids[i] = b->id;
    }
}

void alDeleteBuffers(ALsizei n, const ALuint* ids) {
    ALContextLock hold;
    ALCcontext* c = hold.context;
    if (!c || !ids) return;
    for (ALsizei i = 0; i < n; ++i) {
        ALbuffer* b = ids[i] ? AL_FindBuffer(c, ids[i]) : nullptr;
        if (!b || b->useCount != 0) continue;
        Detach(c, b);
        (b->previous ? b->previous->next : c->bufferHead) = b->next;
        (b->next ? b->next->previous : c->bufferTail) = b->previous;
        if (b->flags & BUFFER_OWNS_DATA) Memory_Free(const_cast<uint8_t*>(b->data));
        Memory_Free(b->name);
        Memory_Free(b);
    }
}

ALboolean alIsBuffer(ALuint id) {
    ALContextLock hold;
    return hold.context && id && AL_FindBuffer(hold.context, id);
}

void alBufferData(ALuint id, ALenum format, const void* data, ALsizei size, ALsizei frequency) {
    ALContextLock hold;
    ALbuffer* b = hold.context ? AL_FindBuffer(hold.context, id) : nullptr;
    // A rate below 1 would step the mixer backwards through memory.
    if (!b || size <= 0 || !data || frequency < 1 || b->useCount != 0 || !BufferFormat(format)) return;
    const uint32_t frameSize =
        static_cast<uint32_t>(Format_ChannelCount(format) * Format_BytesPerSample(format));
    if (static_cast<uint32_t>(size) % frameSize != 0) return;
    if (b->flags & BUFFER_OWNS_DATA) {
        Memory_Free(const_cast<uint8_t*>(b->data));
        b->flags &= ~BUFFER_OWNS_DATA;
    }
    b->data = static_cast<const uint8_t*>(data);
    b->size = static_cast<uint32_t>(size);
    b->format = format;
    b->frequency = frequency;
    b->loopStart = 0;
    b->frames = b->size / frameSize;
}

void alBufferOwnData(ALuint id) {
    ALContextLock hold;
    if (ALbuffer* b = hold.context ? AL_FindBuffer(hold.context, id) : nullptr) b->flags |= BUFFER_OWNS_DATA;
}

void alBufferName(ALuint id, const char* name) {
    ALContextLock hold;
    ALbuffer* b = hold.context ? AL_FindBuffer(hold.context, id) : nullptr;
    if (!b) return;
    Memory_Free(b->name);
    b->name = String_Duplicate(name ? name : "");
}

void alGetBufferi(ALuint id, ALenum parameter, ALint* out) {
    ALContextLock hold;
    ALbuffer* b = hold.context ? AL_FindBuffer(hold.context, id) : nullptr;
    if (!b || !out) return;
    switch (parameter) {
        case AL_FREQUENCY:
            *out = b->frequency;
            break;
        case AL_BITS:
            *out = Format_BytesPerSample(b->format) * 8;
            break;
        case AL_CHANNELS:
            *out = Format_ChannelCount(b->format);
            break;
        case AL_SIZE:
            *out = static_cast<ALint>(b->size);
            break;
        default:
            break;
    }
}
