// The stream threads and the streaming manager's operations on the game
// thread (see OggAudio.h for the layout).
#include "audio/OggAudio.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/AudioEngine.h"
#include "audio/OggSyncGroup.h"
#include "audio/al/ALInternal.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"

COggAudio g_OggAudio;

namespace {
// Whole milliseconds of a position in seconds, kept inside 32 bits.
int32_t Milliseconds(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms > 0.0)) return 0;
    return ms >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(ms);
}

void ClearActive(SOggThread* t, SOggChannel* c) {
    MutexGuard hold(&t->lock);
    c->active = 0;
}

void StopChannel(SOggChannel* c) {
    if (c->state == 0) return;
    alSourceStop(c->source);
    Ogg_UnqueueAll(c->source);
    c->CloseDecoder();
    c->state = 0;
    c->refillCount = 0;
}

// Decodes both buffers from the start of the stream's current position and
// queues what was decoded; false when the first chunk is empty.
bool PrimeBuffers(SOggChannel* c, bool loop) {
    c->currentChunk = 0;
    if (c->DecodeChunk(c->buffers[0], loop) == 0) return false;
    const bool second = c->DecodeChunk(c->buffers[1], loop) > 0;
    alSourceQueueBuffers(c->source, second ? 2 : 1, c->buffers);
    return true;
}

void StartChannel(SOggThread* t, SOggChannel* c, bool loop, int32_t positionMs) {
    if (!c->sound || c->Open() != 0) {
        ClearActive(t, c);
        return;
    }
    c->state = loop ? 2 : 1;
    c->refillCount = 0;
    alSourcei(c->source, AL_BUFFER, 0);
    if (const ALenum e = alGetError()) c->Log("AL Error %x detaching buffer", e);
    alSourcei(c->source, AL_LOOPING, 0);
    if (const ALenum e = alGetError()) c->Log("AL Error %x set looping to false", e);
    if (positionMs > 0) ov_time_seek(&c->decoder, positionMs);
    if (!PrimeBuffers(c, loop)) {
        StopChannel(c);
        ClearActive(t, c);
        return;
    }
    // The listener mask and the play belong together: the context's lock
    // keeps another thread's play from coming in between.
    ALContextLock hold;
    alSetPlayListenerMask(c->listenerMask);
    alSourcePlay(c->source);
}

void SeekChannel(SOggThread* t, SOggChannel* c, int32_t positionMs) {
    if (c->state == 0) return;
    const bool paused = Ogg_SourceInt(c->source, AL_SOURCE_STATE) == AL_PAUSED;
    alSourceStop(c->source);
    Ogg_UnqueueAll(c->source);
    c->refillCount = 0;
    ov_time_seek(&c->decoder, positionMs);
    if (!PrimeBuffers(c, c->state == 2)) {
        StopChannel(c);
        ClearActive(t, c);
        return;
    }
    alSourcePlay(c->source);
    alSourcef(c->source, AL_SAMPLE_OFFSET, 0.0f);
    if (paused) alSourcePause(c->source);
}

void ServiceChannel(SOggThread* t, SOggChannel* c, bool loop) {
    for (ALint n = Ogg_SourceInt(c->source, AL_BUFFERS_PROCESSED); n > 0; --n) {
        ALuint id = 0;
        alSourceUnqueueBuffers(c->source, 1, &id);
        ++c->refillCount;
        if (c->DecodeChunk(id, loop) > 0)
            alSourceQueueBuffers(c->source, 1, &id);
        else
            c->state = 3;
    }
    if (Ogg_SourceInt(c->source, AL_SOURCE_STATE) == AL_STOPPED) {
        if (c->state == 3) {
            StopChannel(c);
            ClearActive(t, c);
        } else {
            alSourcePlay(c->source);  // it ran dry before the refill
        }
    }
}

int OggStreamThread(Thread* thread) {
    auto* t = static_cast<SOggThread*>(thread->userData);
    for (;;) {
        const int64_t start = Time_GetMicroseconds();
        bool quit;
        {
            MutexGuard hold(&t->lock);
            quit = t->quit != 0;
            for (int32_t i = 0; i < t->channelCount; ++i) {
                SOggChannel& c = t->channels[i];
                t->snapshot[i] = c.command;
                c.sound = c.requestedSound;
                c.positionMs = Milliseconds(c.positionSeconds);
                c.command = 0;
            }
        }
        if (quit) {
            for (int32_t i = 0; i < t->channelCount; ++i) {
                SOggChannel& c = t->channels[i];
                StopChannel(&c);
                ClearActive(t, &c);
            }
            return 0;
        }
        for (int32_t i = 0; i < t->channelCount; ++i) {
            SOggChannel& c = t->channels[i];
            const uint8_t command = t->snapshot[i];
            if (!command && c.state == 0) continue;
            if ((command & OGG_PLAY) || command == OGG_STOP) {
                StopChannel(&c);
                // A stop that arrives before its play was taken over still
                // lets the voice go.
                if (command == OGG_STOP) ClearActive(t, &c);
            }
            if (command & OGG_PLAY)
                StartChannel(t, &c, (command & OGG_LOOP) != 0, (command & OGG_POSITION) ? c.positionMs : 0);
            else if (command & OGG_POSITION)
                SeekChannel(t, &c, c.positionMs);
            if (c.state != 0) ServiceChannel(t, &c, c.state == 2);
        }
        const int64_t elapsed = (Time_GetMicroseconds() - start) / 1000;
        if (elapsed < OGG_SERVICE_MS) Thread_Sleep(static_cast<int32_t>(OGG_SERVICE_MS - elapsed));
    }
}
}  // namespace

bool SOggThread::Create(int32_t t, int32_t stride, int32_t count) {
    if (count <= 0 || t + stride * (count - 1) >= g_AudioSourceCount) return false;
    channels = new SOggChannel[static_cast<size_t>(count)];
    channelCount = count;
    for (int32_t i = 0; i < count; ++i) {
        channels[i].MakeBuffers(g_AudioSources[t + i * stride]);
        channels[i].channelId = t + i * stride;
        channels[i].log = &log;
        channels[i].logLock = &lock;
    }
    snapshot = static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(count), __FILE__, __LINE__, true));
    log.length = 0;
    log.text[0] = 0;
    log.pending = 0;
    quit = 0;
    threadNumber = t;
    Mutex_Init(&lock, "OggMutex");
    Thread_Init(&thread);
    if (Thread_Start(&thread, OggStreamThread, this, THREAD_PRIORITY_TIME_CRITICAL)) {
        running = 1;
        return true;
    }
    g_DebugConsole->Output("Error %d creating ogg thread\n", thread.lastError);
    Thread_Destroy(&thread);
    FreeChannels();
    return false;
}

void SOggThread::FreeChannels() {
    for (int32_t i = 0; i < channelCount; ++i) channels[i].FreeBuffers();
    delete[] channels;
    channels = nullptr;
    channelCount = 0;
    Memory_Free(snapshot);
    snapshot = nullptr;
    Mutex_Destroy(&lock);
    running = 0;
}

void SOggThread::Stop() {
    if (!running) return;
    {
        MutexGuard hold(&lock);
        quit = 1;
    }
    Thread_Join(&thread);
    Thread_Destroy(&thread);
    log.Flush(threadNumber);
    FreeChannels();
}

void SOggThread::RequestPlay(int32_t slot, AudioSound* sound, bool loop, float seconds, uint32_t mask) {
    MutexGuard hold(&lock);
    channels[slot].RequestPlay(sound, loop, seconds, mask);
}

void SOggThread::RequestStop(int32_t slot) {
    MutexGuard hold(&lock);
    channels[slot].command = OGG_STOP;
}

void SOggThread::MarkPaused(int32_t slot, bool on) {
    MutexGuard hold(&lock);
    SOggChannel& c = channels[slot];
    if (!(c.command & OGG_PLAY)) return;
    c.command = on ? (c.command | OGG_PAUSED) : (c.command & ~OGG_PAUSED);
}

void SOggThread::RequestPosition(int32_t slot, float seconds) {
    MutexGuard hold(&lock);
    channels[slot].command |= OGG_POSITION;
    channels[slot].positionSeconds = seconds;
}

void COggAudio::Init(int32_t count, int32_t sources) {
    threadCount = count;
    totalChannels = count * (sources / count);
    threads = new SOggThread[static_cast<size_t>(count)];
}

void COggAudio::Shutdown() {
    for (int32_t i = 0; i < threadCount; ++i) threads[i].Stop();
    delete[] threads;
    threads = nullptr;
    threadCount = 0;
    for (int32_t i = 0; i < groupCount; ++i) DestroySyncGroup(i);
    Memory_Free(groups);
    groups = nullptr;
    groupCount = groupCapacity = 0;
}

SOggThread* COggAudio::ThreadOf(int32_t c) {
    if (c < 0 || threadCount <= 0 || c >= totalChannels) return nullptr;
    SOggThread* t = &threads[c % threadCount];
    if (!t->running && !t->Create(c % threadCount, threadCount, totalChannels / threadCount)) return nullptr;
    return t;
}

int32_t COggAudio::PlaySound(int32_t channelId, AudioSound* sound, bool loop, float seconds, uint32_t mask,
                             int32_t group) {
    if (sound->streamFromFile && !sound->resolvedPath) {
        g_DebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                               Audio_SoundName(sound));
        return -1;
    }
    if (group == -1) {
        const int32_t slot = threadCount > 0 ? channelId / threadCount : 0;
        if (SOggThread* t = ThreadOf(channelId)) t->RequestPlay(slot, sound, loop, seconds, mask);
        return slot;
    }
    SOggSyncGroup* g = SyncGroup(group);
    return g ? g->Add(sound, loop, seconds, mask) : 0;
}

void COggAudio::StopChannel(int32_t c) {
    if (SOggThread* t = ThreadOf(c)) t->RequestStop(c / threadCount);
}

void COggAudio::PauseOrResume(int32_t c, bool pause) {
    SOggThread* t = ThreadOf(c);
    if (!t) return;
    const ALuint source = g_AudioSources[c];
    const ALint state = Ogg_SourceInt(source, AL_SOURCE_STATE);
    if (state == (pause ? AL_PLAYING : AL_PAUSED)) {
        if (pause)
            alSourcePause(source);
        else
            alSourcePlay(source);
    } else if (state != (pause ? AL_PAUSED : AL_PLAYING)) {
        t->MarkPaused(c / threadCount, pause);
    }
}

int32_t COggAudio::SetChannelPosition(int32_t c, float seconds) {
    if (SOggThread* t = ThreadOf(c)) t->RequestPosition(c / threadCount, seconds);
    return 0;
}

SOggChannel* COggAudio::FindChannel(int32_t id, int32_t group) {
    if (group == -1) {
        if (id < 0 || threadCount <= 0 || id >= totalChannels) return nullptr;
        SOggThread* t = &threads[id % threadCount];
        return t->running ? &t->channels[id / threadCount] : nullptr;
    }
    SOggSyncGroup* g = SyncGroup(group);
    if (!g || !g->channels) return nullptr;
    for (int32_t i = 0; i < g->soundCount; ++i)
        if (g->channels[i].channelId == id) return &g->channels[i];
    return nullptr;
}

bool COggAudio::ChannelActive(SOggChannel* channel, int32_t id) {
    SOggThread* t = id >= 0 && threadCount > 0 && id < totalChannels ? &threads[id % threadCount] : nullptr;
    if (!t || !t->running) return false;
    MutexGuard hold(&t->lock);
    return channel->active != 0;
}

float COggAudio::ChannelPositionSeconds(SOggChannel* channel, int32_t id) {
    SOggThread* t = id >= 0 && threadCount > 0 && id < totalChannels ? &threads[id % threadCount] : nullptr;
    if (!t || !t->running) return 0.0f;
    MutexGuard hold(&t->lock);
    return channel->positionSeconds;
}

void COggAudio::EnsureStreamInfo(AudioSound* sound) {
    if (sound->streamFromFile && !sound->resolvedPath) Audio_ResolveStreamPath(sound);
    Ogg_ReadStreamInfo(sound);
}

void COggAudio::Update(AudioVoice** voices, int32_t voiceCount) {
    for (int32_t t = 0; t < threadCount; ++t) {
        SOggThread& thread = threads[t];
        if (!thread.running) continue;
        Mutex_Lock(&thread.lock);
        thread.log.Flush(thread.threadNumber);
        Mutex_Unlock(&thread.lock);
        for (int32_t i = 0; i < thread.channelCount && thread.channels[i].channelId < voiceCount; ++i) {
            AudioVoice* v = voices[thread.channels[i].channelId];
            if (!v || !v->active || !v->streamed) continue;
            bool active;
            {
                MutexGuard hold(&thread.lock);
                active = thread.channels[i].active != 0;
            }
            if (!active) Audio_ReleaseVoice(v);
        }
    }
    for (int32_t i = 0; i < groupCount; ++i) {
        SOggSyncGroup* g = groups[i];
        if (!g) continue;
        bool finished;
        {
            MutexGuard hold(&g->lock);
            g->log.Flush(i);
            finished = g->finished != 0;
        }
        if (finished) DestroySyncGroup(i);
    }
}
