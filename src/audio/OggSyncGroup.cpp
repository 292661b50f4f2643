// Sync groups of Ogg streams (see OggSyncGroup.h) and the streaming
// manager's group operations.
#include "audio/OggSyncGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioEngine.h"
#include "audio/AudioServices.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"

namespace {
constexpr float SILENCE = 0.01f;
constexpr int32_t MIX_MEMORY_BYTES = 32895;

void CloseChannel(SOggSyncGroup* g, SOggChannel* c) {
    c->CloseDecoder();
    c->state = 0;
    c->refillCount = 0;
    MutexGuard hold(&g->lock);
    c->active = 0;
}

// Adds one decoded chunk of the channel into the group's current mix
// buffer with a linear gain ramp from the channel's last gain to its
// sound's gain; false when the stream gave nothing.
bool DecodeAndMix(SOggSyncGroup* g, SOggChannel* c, bool loop) {
    const int32_t filled = c->FillChunk(loop);
    if (filled <= 0) return false;
    const auto* in = reinterpret_cast<const int16_t*>(c->chunks[c->currentChunk]);
    int16_t* out = g->mix[g->currentMix];
    const int32_t m = filled / 2;
    const float start = c->lastGain, end = c->sound->gain;
    for (int32_t i = 0; i < m; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(m) * (end - start) + start;
        const float v = gain * static_cast<float>(in[i]) + static_cast<float>(out[i]);
        // A gain out of range must not wrap: clamp before the conversion.
        out[i] = static_cast<int16_t>(v >= 32767.0f ? 32767 : v <= -32767.0f ? -32767 : (v == v ? v : 0.0f));
    }
    c->currentChunk ^= 1;
    c->lastGain = end;
    return true;
}

int64_t ChunkSamples(const SOggSyncGroup* g) {
    return OGG_CHUNK_BYTES / (Format_ChannelCount(g->format) * 2);
}

bool OpenChannels(SOggSyncGroup* g) {
    for (int32_t i = 0; i < g->openCount; ++i) {
        SOggChannel* c = &g->channels[i];
        if (!c->sound) continue;
        c->lastGain = c->sound->gain;
        if (c->Open() != 0) return false;
        c->state = 2;
        c->refillCount = 0;
        c->totalSamples = ov_pcm_total(&c->decoder, -1);
        if (c->sound->gain < SILENCE) continue;
        c->currentChunk = 0;
        if (!DecodeAndMix(g, c, true)) CloseChannel(g, c);
    }
    return true;
}

void RefillChannels(SOggSyncGroup* g) {
    for (int32_t i = 0; i < g->openCount; ++i) {
        SOggChannel* c = &g->channels[i];
        bool active;
        {
            MutexGuard hold(&g->lock);
            active = c->active != 0;
        }
        if (!c->sound || (c->lastGain < SILENCE && c->sound->gain < SILENCE) || !active || c->state == 0)
            continue;
        ++c->refillCount;
        // A channel skipped while silent rejoins at the group's position.
        if (const int64_t total = c->totalSamples; total > 0) {
            const int64_t at = g->samplesQueued % total;
            if (ov_pcm_tell(&c->decoder) != at) ov_pcm_seek(&c->decoder, at);
        }
        if (!DecodeAndMix(g, c, g->loop != 0)) c->state = 3;
        if (c->state == 3) CloseChannel(g, c);
    }
}

void HandMix(SOggSyncGroup* g, ALuint buffer) {
    alBufferData(buffer, g->format, g->mix[g->currentMix], OGG_CHUNK_BYTES, g->rate);
}

int OggSyncThread(Thread* thread) {
    auto* g = static_cast<SOggSyncGroup*>(thread->userData);
    for (;;) {
        const int64_t began = Time_GetMicroseconds();
        bool start, stop, pause, resume, done;
        {
            MutexGuard hold(&g->lock);
            start = g->startRequest;
            stop = g->stopRequest;
            pause = g->pauseRequest;
            resume = g->resumeRequest;
            g->startRequest = g->stopRequest = g->pauseRequest = g->resumeRequest = 0;
            done = g->finished || g->quit;
            for (int32_t i = 0; i < g->capacity; ++i) {
                SOggChannel& c = g->channels[i];
                g->snapshot[i] = c.command;
                if (c.requestedSound) c.sound = c.requestedSound;
                c.command = 0;
            }
        }
        if (done) {
            alSourceStop(g->source);
            Ogg_UnqueueAll(g->source);
            for (int32_t i = 0; i < g->capacity; ++i)
                if (g->channels[i].state) CloseChannel(g, &g->channels[i]);
            return 0;
        }
        const ALint state = Ogg_SourceInt(g->source, AL_SOURCE_STATE);
        bool skip = false;
        if (start) {
            if (state == AL_PLAYING) {
                MutexGuard hold(&g->lock);
                g->log.Append("OggSyncThread already playing, ignoring new play request\n");
                skip = true;
            } else {
                std::memset(g->mix[0], 0, 2 * OGG_CHUNK_BYTES);
                g->samplesQueued = 0;
                g->openCount = 0;
                for (int32_t i = 0; i < g->capacity; ++i)
                    if (g->channels[i].sound) g->openCount = i + 1;
                g->currentMix = 0;
                if (!OpenChannels(g)) {
                    MutexGuard hold(&g->lock);
                    g->log.Append("failed to open stream file!");
                    g->finished = 1;
                    skip = true;
                } else {
                    const vorbis_info* info = g->channels[0].info;
                    g->format = info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
                    g->rate = info ? static_cast<int32_t>(info->rate) : 44100;
                    HandMix(g, g->buffers[0]);
                    g->currentMix = 1;
                    g->samplesQueued += ChunkSamples(g);
                    g->positionBase = g->samplesQueued.load();
                    RefillChannels(g);
                    HandMix(g, g->buffers[1]);
                    g->samplesQueued += ChunkSamples(g);
                    alSourceQueueBuffers(g->source, 2, g->buffers);
                    g->positionBase = g->samplesQueued.load();
                    alSourcePlay(g->source);
                    alSourcef(g->source, AL_GAIN, 1.0f);
                    g->currentMix = 0;
                }
            }
        }
        if (!skip) {
            if (stop) {
                alSourceStop(g->source);
                Ogg_UnqueueAll(g->source);
                g->openCount = 0;
            }
            const bool underrun = g->openCount > 0 && state == AL_STOPPED;
            if (state == AL_PLAYING || underrun) {
                for (ALint n = Ogg_SourceInt(g->source, AL_BUFFERS_PROCESSED); n > 0; --n) {
                    ALuint id = 0;
                    alSourceUnqueueBuffers(g->source, 1, &id);
                    const int64_t base = g->samplesQueued.load() + ChunkSamples(g);
                    g->positionBase = base;
                    std::memset(g->mix[g->currentMix], 0, OGG_CHUNK_BYTES);
                    RefillChannels(g);
                    HandMix(g, id);
                    g->currentMix ^= 1;
                    g->samplesQueued = base;
                    alSourceQueueBuffers(g->source, 1, &id);
                }
                if (underrun) {
                    alSourcePlay(g->source);
                    ++g->underruns;
                }
            }
            if (pause && state == AL_PLAYING) alSourcePause(g->source);
            if (resume && state == AL_PAUSED) alSourcePlay(g->source);
        }
        const int64_t elapsed = (Time_GetMicroseconds() - began) / 1000;
        if (elapsed < OGG_SERVICE_MS) Thread_Sleep(static_cast<int32_t>(OGG_SERVICE_MS - elapsed));
    }
}
}  // namespace

void SOggSyncGroup::Create(int32_t id, int32_t channelCapacity) {
    groupId = id;
    capacity = channelCapacity;
    channels = new SOggChannel[static_cast<size_t>(std::max(capacity, 1))];
    log.length = 0;
    log.text[0] = 0;
    log.pending = 0;
    finished = quit = 0;
    mixMemory = static_cast<uint8_t*>(Memory_Alloc(MIX_MEMORY_BYTES, __FILE__, __LINE__, true));
    auto* aligned =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(mixMemory) + 127) & ~uintptr_t(127));
    mix[0] = reinterpret_cast<int16_t*>(aligned);
    mix[1] = reinterpret_cast<int16_t*>(aligned + OGG_CHUNK_BYTES);
    alGenSources(1, &source);
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcei(source, AL_DISTANCE_MODEL, 0);  // never attenuated by distance
    alSourcei(source, AL_SOURCE_DIRECT, 1);
    alGenBuffers(2, buffers);
    currentMix = 0;
    Mutex_Init(&lock, "OggMutex");
    for (int32_t i = 0; i < capacity; ++i) {
        channels[i].MakeBuffers(0);
        channels[i].channelId = -1;
        channels[i].log = &log;
        channels[i].logLock = &lock;
    }
    snapshot = static_cast<uint8_t*>(
        Memory_Alloc(static_cast<uint32_t>(std::max(capacity, 1)), __FILE__, __LINE__, true));
    Thread_Init(&thread);
    if (Thread_Start(&thread, OggSyncThread, this, THREAD_PRIORITY_BELOW_NORMAL)) {
        threadCreated = 1;
        return;
    }
    g_DebugConsole->Output("Error %d creating ogg thread\n", thread.lastError);
    Thread_Destroy(&thread);
    for (int32_t i = 0; i < capacity; ++i) channels[i].FreeBuffers();
    delete[] channels;
    channels = nullptr;
    capacity = 0;
    Memory_Free(snapshot);
    snapshot = nullptr;
}

int32_t SOggSyncGroup::Add(AudioSound* sound, bool loopSound, float seconds, uint32_t mask) {
    if (!syncMode || !channels) return soundCount;
    const int32_t slot = soundCount;
    if (soundCount >= capacity) {
        g_DebugConsole->Output("Too many sounds added to sync group, not adding this one.\n");
        return slot;
    }
    ++soundCount;
    MutexGuard hold(&lock);
    channels[slot].RequestPlay(sound, loopSound, seconds, mask);
    return slot;
}

void SOggSyncGroup::Destroy() {
    if (threadCreated) {
        {
            MutexGuard hold(&lock);
            quit = 1;
        }
        Thread_Join(&thread);
        Thread_Destroy(&thread);
        threadCreated = 0;
    }
    log.Flush(groupId);
    alDeleteBuffers(2, buffers);
    alDeleteSources(1, &source);
    for (int32_t i = 0; i < capacity; ++i) channels[i].FreeBuffers();
    delete[] channels;
    channels = nullptr;
    Memory_Free(snapshot);
    snapshot = nullptr;
    Memory_Free(mixMemory);
    mixMemory = nullptr;
    Mutex_Destroy(&lock);
}

SOggSyncGroup* COggAudio::SyncGroup(int32_t id) {
    return id >= 0 && id < groupCapacity ? groups[id] : nullptr;
}

int32_t COggAudio::CreateSyncGroup(bool loop) {
    auto* g = new SOggSyncGroup();
    g->syncMode = 1;
    g->loop = loop ? 1 : 0;
    int32_t id = 0;
    while (id < groupCount && groups[id]) ++id;
    if (id == groupCount) {
        if (groupCount == groupCapacity) {
            groupCapacity += 8;
            groups = static_cast<SOggSyncGroup**>(
                Memory_Realloc(groups, static_cast<uint32_t>(groupCapacity) * sizeof(SOggSyncGroup*),
                               "Platform/cARRAY_CLASS", 283));
            for (int32_t i = groupCount; i < groupCapacity; ++i) groups[i] = nullptr;
        }
        ++groupCount;
    }
    groups[id] = g;
    g->Create(id, threadCount > 0 ? totalChannels / threadCount : 0);
    return id;
}

void COggAudio::DestroySyncGroup(int32_t id) {
    SOggSyncGroup* g = SyncGroup(id);
    if (!g) return;
    g->Destroy();
    delete g;
    groups[id] = nullptr;
}

void COggAudio::StartSyncGroup(int32_t id) {
    SOggSyncGroup* g = SyncGroup(id);
    if (!g) return;
    MutexGuard hold(&g->lock);
    if (g->soundCount < 1) return;
    g->startRequest = 1;
    g->playing = 1;
}

void COggAudio::StopSyncGroup(int32_t id) {
    SOggSyncGroup* g = SyncGroup(id);
    if (!g) return;
    MutexGuard hold(&g->lock);
    g->stopRequest = 1;
    g->playing = 0;
}

void COggAudio::PauseSyncGroup(int32_t id) {
    if (SOggSyncGroup* g = SyncGroup(id)) {
        MutexGuard hold(&g->lock);
        g->pauseRequest = 1;
    }
}

void COggAudio::ResumeSyncGroup(int32_t id) {
    if (SOggSyncGroup* g = SyncGroup(id)) {
        MutexGuard hold(&g->lock);
        g->resumeRequest = 1;
    }
}

bool COggAudio::IsSyncGroupPlaying(int32_t id) {
    SOggSyncGroup* g = SyncGroup(id);
    return g && g->playing;
}

float COggAudio::GetSyncGroupTrackPos(int32_t id) {
    SOggSyncGroup* g = SyncGroup(id);
    if (!g) return -1.0f;
    AudioSound* first = g->channels && g->capacity > 0 ? g->channels[0].requestedSound : nullptr;
    int32_t rate = 44100;
    if (first) {
        if (first->sampleRate <= 0) EnsureStreamInfo(first);
        if (first->sampleRate > 0) rate = first->sampleRate;
    }
    const ALint offset = Ogg_SourceInt(g->source, AL_SAMPLE_OFFSET);
    return static_cast<float>(static_cast<double>(offset + g->positionBase.load()) / rate);
}

void COggAudio::DrawSyncDebug() {
    const AudioServices& d = g_AudioServices;
    if (!d.drawTextOutlined || !d.fillRect || !d.lineHeight || debugGroup == -1) return;
    char line[512];
    SOggSyncGroup* g = SyncGroup(debugGroup);
    if (!g) {
        std::snprintf(line, sizeof line, "Audio Sync Count %d", groupCount);
        d.drawTextOutlined(10, 100, 0xFF000000u, 0xFFFFFFFFu, line);
        return;
    }
    std::snprintf(line, sizeof line, "Audio Sync Count %d Debug %d, %d channels, %d fails", groupCount,
                  debugGroup, g->soundCount, g->underruns.load());
    d.drawTextOutlined(10, 100, 0xFF000000u, 0xFFFFFFFFu, line);
    const int32_t h = d.lineHeight();
    const float y = static_cast<float>(2 * h + 100);
    const AudioSound* first = g->channels && g->capacity > 0 ? g->channels[0].requestedSound : nullptr;
    const int32_t channels = first ? first->channels : 1;
    const ALint queued = Ogg_SourceInt(g->source, AL_BUFFERS_QUEUED);
    for (ALint i = 0; i < queued; ++i) {
        d.fillRect(static_cast<float>(10 + 105 * i), y, 100, static_cast<float>(h), 0xFFFFFFFFu);
        if (i == 0) {
            const float x = 10.0f + static_cast<float>(Ogg_SourceInt(g->source, AL_SAMPLE_OFFSET)) * 100 * 2 *
                                        channels / OGG_CHUNK_BYTES;
            d.fillRect(x, y, 1, static_cast<float>(h), 0xFF0000FFu);
        }
    }
    std::snprintf(line, sizeof line, "%d buffers queued", queued);
    d.drawTextOutlined(10, y, 0xFF000000u, 0xFFFFFFFFu, line);
    const ALint state = Ogg_SourceInt(g->source, AL_SOURCE_STATE);
    for (int32_t i = 0; i < g->soundCount; ++i) {
        AudioSound* s = g->channels[i].requestedSound;
        if (s && s->sampleRate <= 0) EnsureStreamInfo(s);
        const SOggChannel& c = g->channels[i];
        const bool heard = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
        const long long total = c.totalSamples.load();
        const long long decoderTotal = heard && total != INT64_MAX ? total : 0;
        uint32_t colour = s && s->gain > SILENCE ? 0xFF00FF00u : 0xFF0000FFu;
        if (state == AL_INITIAL)
            colour = 0xFF00FFFFu;
        else if (state == AL_PAUSED)
            colour = 0xFFFF0000u;
        else if (state == AL_STOPPED)
            colour = 0xFFFF00FFu;
        std::snprintf(line, sizeof line, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
                      i, s ? Audio_SoundName(s) : "NULL", decoderTotal, s ? s->channels : 1,
                      s && s->sampleRate > 0 ? s->sampleRate : 44100, total,
                      total > 0 ? static_cast<long long>(g->samplesQueued.load() % total) : 0LL);
        d.drawTextOutlined(10, y + static_cast<float>((2 + i) * h), 0xFF000000u, colour, line);
    }
}
