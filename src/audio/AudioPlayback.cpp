// The playback core: the source pool and the voices bound to it, voice
// allocation with its stealing rule, the three ways to start a sound,
// stopping (with the two-frame soft stop that avoids a click), pausing and
// resuming, the engine's start-up and shut-down, and the per-frame update.
//
// Voice allocation takes, in list order, the first voice that is free: not
// active, or a plain voice whose source has stopped, or a streamed voice
// whose stop was asked for (only for another streamed sound). Failing
// that, a new voice while the pool has room; failing that, the voice of the
// lowest priority below the wanted one is stolen (the first of equals; a
// soft-stopping voice has the lowest priority of all).
#include <algorithm>

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioEngine.h"
#include "audio/AudioGroup.h"
#include "audio/AudioServices.h"
#include "audio/OggAudio.h"
#include "audio/al/ALInternal.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/Time.h"

cARRAY_CLASS<AudioVoice> g_AudioVoices;
ALuint* g_AudioSources = nullptr;
int32_t g_AudioSourceCount = 0;
int32_t g_AudioMaxVoices = 0;
int32_t g_NextVoiceId = AUDIO_FIRST_VOICE_ID;

namespace {
constexpr int32_t DEFAULT_SOURCES = 128;

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void ReportIfError(const char* message) {
    if (alGetError() != AL_NO_ERROR) g_DebugConsole->Output("%s", message);
}

// Starts the source with the voice's listener mask: the two calls belong
// together and the context's lock keeps a stream thread's play out.
void PlayWithMask(ALuint source, uint32_t mask) {
    ALContextLock hold;
    alSetPlayListenerMask(mask);
    alSourcePlay(source);
}

void CreateSources(int32_t n) {
    g_AudioMaxVoices = n - 1;
    g_AudioSourceCount = n;
    g_AudioSources = static_cast<ALuint*>(
        Memory_Alloc(static_cast<uint32_t>(n) * sizeof(ALuint), __FILE__, __LINE__, true));
    alGenSources(n, g_AudioSources);
    Audio_ReportError("Error creating audio sources %d\n");
    g_OggAudio.Init(OGG_STREAM_THREADS, n);
    g_AudioMaxVoices = n;
    Audio_CheckError("Audio_CreateSources");
}

// Unbinds and deletes every source of the pool and frees it.
void DeleteSources() {
    for (int32_t i = 0; i < g_AudioSourceCount; ++i) alSourcei(g_AudioSources[i], AL_BUFFER, 0);
    if (g_AudioSources) alDeleteSources(g_AudioSourceCount, g_AudioSources);
    Memory_Free(g_AudioSources);
    g_AudioSources = nullptr;
    g_AudioSourceCount = 0;
}

// Voices are about to be deleted: nothing may keep pointing at them.
void ForgetVoices() {
    Audio_ClearEmitterVoices();
    for (int32_t i = 0; i < g_PlayQueues.length; ++i)
        if (AudioSound* q = g_PlayQueues.items[i]) q->queueVoice = nullptr;
}

enum class PlayKind { Simple, At, On };

struct PlayArgs {
    PlayKind kind;
    int32_t soundId;
    double priority;
    int32_t loop;
    int32_t emitter;
    double x, y, z, reference, maximum, factor;
};

int32_t Play(const PlayArgs& a) {
    if (g_NoAudio || !g_UseNewAudio) return -1;
    AudioEmitter* emitter = nullptr;
    if (a.kind == PlayKind::On) {
        Audio_ReportError("Error prior to playing sample 2 %d\n");
        if (a.emitter < 0 || a.emitter >= g_AudioEmitters.length) return -1;
        emitter = g_AudioEmitters.items[a.emitter];
        if (!emitter || !emitter->active) {
            g_DebugConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n",
                                   a.emitter);
            return -1;
        }
    }
    AudioSound* sound = Audio_GetSound(a.soundId);
    if (!sound) {
        g_DebugConsole->Output("Error: no sound exists for soundid %d\n", a.soundId);
        return 0;
    }
    if (!AudioGroup_IsLoaded(sound->group)) {
        g_DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_SoundName(sound), sound->group);
        return a.kind == PlayKind::Simple ? -1 : 0;
    }
    AudioVoice* v = Audio_AllocVoice(a.soundId, a.priority);
    if (!v) return -1;
    const ALuint src = g_AudioSources[v->sourceIndex];
    // A queue that plays already keeps its voice and the voice its id.
    if (a.kind == PlayKind::Simple && sound->isPlayQueue && SourceState(src) == AL_PLAYING) return -1;
    v->voiceId = Audio_TakeVoiceId();
    v->soundId = a.soundId;
    v->loop = a.loop > 0;
    v->priority = static_cast<float>(a.priority);
    v->gain = 1.0f;
    v->fadeFrames = 0;
    const float soundGain = sound->gain;
    switch (a.kind) {
        case PlayKind::Simple:
            v->listenerMask = g_DefaultListenerMask;
            Audio_ReportError("Error before playing sample %d\n");
            alSourcei(src, AL_SOURCE_RELATIVE, 1);
            alSourcef(src, AL_MAX_DISTANCE, 100000.0f);
            alSourcef(src, AL_GAIN, soundGain);
            alSourcef(src, AL_PITCH, sound->pitch);
            alSource3f(src, AL_POSITION, 0, 0, 0);
            alSource3f(src, AL_VELOCITY, 0, 0, 0);
            break;
        case PlayKind::At:
            Audio_ReportError("Error prior to playing sample\n");
            alSourcei(src, AL_SOURCE_RELATIVE, 0);
            alSourcef(src, AL_MAX_DISTANCE, static_cast<float>(a.maximum));
            alSourcef(src, AL_GAIN, soundGain);
            alSourcef(src, AL_PITCH, sound->pitch);
            ReportIfError("Error setting sample buffer\n");
            alSourcef(src, AL_REFERENCE_DISTANCE, static_cast<float>(a.reference));
            alSourcef(src, AL_ROLLOFF_FACTOR, static_cast<float>(a.factor));
            alSourcei(src, AL_DISTANCE_MODEL, Audio_GetFalloffALModel());
            ReportIfError("Error playing sample\n");
            alSource3f(src, AL_POSITION, static_cast<float>(a.x), static_cast<float>(a.y),
                       static_cast<float>(a.z));
            alSource3f(src, AL_VELOCITY, 0, 0, 0);
            ReportIfError("Error updating sample position\n");
            break;
        case PlayKind::On:
            emitter->AddVoice(v);
            Audio_ReportError("Error prior to playing sample %d\n");
            alSourcei(src, AL_SOURCE_RELATIVE, 0);
            alSourcef(src, AL_MAX_DISTANCE, emitter->falloffMaximum);
            alSourcei(src, AL_DISTANCE_MODEL, Audio_GetFalloffALModel());
            alSourcef(src, AL_GAIN, soundGain * emitter->gain);
            alSourcef(src, AL_PITCH, emitter->pitch * sound->pitch);
            alSourcef(src, AL_REFERENCE_DISTANCE, emitter->falloffReference);
            alSourcef(src, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
            alSource3f(src, AL_POSITION, emitter->position[0], emitter->position[1], emitter->position[2]);
            alSource3f(src, AL_VELOCITY, emitter->velocity[0], emitter->velocity[1], emitter->velocity[2]);
            break;
    }
    Audio_StartVoice(sound, v);
    if (a.kind == PlayKind::Simple) Audio_ReportError("Error playing simple sound %d\n");
    if (a.kind == PlayKind::On) Audio_ReportError("Error playing sample %d\n");
    return v->voiceId;
}
}  // namespace

int32_t Audio_TakeVoiceId() {
    const int32_t id = g_NextVoiceId;
    if (g_NextVoiceId < INT32_MAX) ++g_NextVoiceId;
    return id;
}

ALuint Audio_Source(const AudioVoice* v) {
    return v && v->sourceIndex >= 0 && v->sourceIndex < g_AudioSourceCount ? g_AudioSources[v->sourceIndex]
                                                                           : 0;
}

void Audio_Init() {
    if (g_NoAudio) {
        g_UseNewAudio = false;
        return;
    }
    if (!g_UseNewAudio) return;
    if (!g_AudioListener) g_AudioListener = new AudioListener();
    CreateSources(DEFAULT_SOURCES);
    alDistanceModel(AL_INVERSE_DISTANCE);
    AudioListener& l = *g_AudioListener;
    l.position[0] = l.position[1] = l.position[2] = 0.0f;
    l.lookAt[0] = 0, l.lookAt[1] = 0, l.lookAt[2] = 1.0f;
    l.up[0] = 0, l.up[1] = 1.0f, l.up[2] = 0;
    l.Apply();
    Audio_CheckError("Audio_Init");
}

void Audio_SetChannelCount(int32_t n) {
    if (!g_UseNewAudio) return;
    if (n < 2) n = 2;
    n += n % 4;
    if (n == g_AudioSourceCount) return;
    g_DebugConsole->Output("Audio setting channel count to %d\n", n);
    Audio_StopAll(true);
    g_OggAudio.Shutdown();
    DeleteSources();
    ForgetVoices();
    g_AudioVoices.SetLength(0);
    CreateSources(n);
}

int32_t Audio_SourceCount() {
    return g_AudioSourceCount;
}

void Audio_Quit() {
    if (!g_UseNewAudio) return;
    Audio_StopAllRecording();
    Audio_StopAll(true);
    g_OggAudio.Shutdown();
    AudioGroup_Destroy();
    Audio_ClearEmitterVoices();
    DeleteSources();
    ForgetVoices();
    g_AudioAssets.SetLength(0);
    g_AudioVoices.SetLength(0);
    g_AudioNames.SetLength(0);
    Audio_FreeRuntimeSounds();
}

int32_t Audio_GetSystem() {
    return g_UseNewAudio ? 1 : 0;
}

const char* Audio_GetDeviceName() {
    ALCcontext* c = alcGetCurrentContext();
    return alcGetString(c ? alcGetContextsDevice(c) : nullptr, ALC_DEVICE_SPECIFIER);
}

AudioVoice* Audio_AllocVoice(int32_t soundId, double priority) {
    if (g_NoAudio) return nullptr;
    const AudioSound* sound = Audio_GetSound(soundId);
    const bool wantStreamed = sound && Audio_IsStreamed(sound);
    if (sound && sound->isPlayQueue)
        if (AudioVoice* v = Audio_FindVoiceBySound(soundId)) return v;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        const ALuint src = Audio_Source(v);
        if (Audio_IsQueueId(v->soundId)) {
            ALint queued = 0;
            alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
            if (queued > 0) continue;
        }
        if (!v->active) return v;
        if (!v->streamed) {
            const ALint state = SourceState(src);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_ReleaseVoice(v);
                return v;
            }
        } else if (v->stopRequested && wantStreamed && v->softStop == 0) {
            if (v->emitter) v->emitter->RemoveVoice(v);
            return v;
        }
    }
    if (g_AudioVoices.length < g_AudioMaxVoices) {
        auto* v = new AudioVoice();
        v->sourceIndex = g_AudioVoices.length;
        v->listenerMask = g_DefaultListenerMask;
        g_AudioVoices.SetLength(g_AudioVoices.length + 1);
        g_AudioVoices.items[v->sourceIndex] = v;
        return v;
    }
    AudioVoice* candidate = nullptr;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (v->streamed && !wantStreamed) continue;
        if (v->priority < priority && (!candidate || v->priority < candidate->priority)) candidate = v;
    }
    if (candidate) Audio_StopVoice(candidate, true);
    return candidate;
}

bool Audio_ResolveStreamPath(AudioSound* sound) {
    char path[1024] = "";
    if (g_AudioServices.resolveBundlePath)
        g_AudioServices.resolveBundlePath(path, sizeof path, sound->fileName);
    if (!path[0] || !g_AudioServices.existsInBundle || !g_AudioServices.existsInBundle(sound->fileName))
        return false;
    Memory_Free(sound->resolvedPath);
    sound->resolvedPath = String_Duplicate(path);
    return true;
}

bool Audio_StartVoice(AudioSound* sound, AudioVoice* v) {
    if (g_NoAudio) return false;
    const ALuint src = Audio_Source(v);
    bool started = false;
    if (sound->isPlayQueue) {
        alSourcePlay(src);
        started = true;
    } else if (Audio_IsStreamed(sound)) {
        if (sound->streamFromFile && !sound->resolvedPath) Audio_ResolveStreamPath(sound);
        started = g_OggAudio.PlaySound(v->sourceIndex, sound, v->loop != 0, sound->startPosition,
                                       v->listenerMask, -1) != -1;
    } else if (Audio_HasBuffer(sound)) {
        alSourcei(src, AL_BUFFER, static_cast<ALint>(sound->alBuffer));
        alBufferName(sound->alBuffer, sound->fileName);
        ReportIfError("Error setting sample buffer\n");
        alSourcei(src, AL_LOOPING, v->loop ? 1 : 0);
        // The start position goes in after the play, which rewinds a source
        // that was not paused; the context's lock keeps the mixer from
        // taking a block from the beginning in between.
        ALContextLock hold;
        PlayWithMask(src, v->listenerMask);
        if (sound->startPosition > 0.0f) {
            alSourcef(src, AL_SEC_OFFSET, sound->startPosition);
            Audio_CheckError("set track position offset failed");
        }
        started = true;
    }
    if (started) {
        v->stopRequested = 0;
        v->streamed = Audio_IsStreamed(sound);
        v->active = 1;
    } else if (v->emitter) {
        v->emitter->RemoveVoice(v);
    }
    return started;
}

void Audio_StopVoice(AudioVoice* v, bool immediate) {
    if (g_NoAudio || !v || (!v->active && !Audio_IsQueueId(v->soundId))) return;
    const ALuint src = Audio_Source(v);
    if (!immediate) {
        if (v->softStop != 0) return;
        v->softStop = 1;
        v->gain = 0.0f;
        v->priority = AUDIO_SOFT_STOP_PRIORITY;
        alSourcef(src, AL_GAIN, 0.0f);
        return;
    }
    v->stopRequested = 1;
    const AudioSound* sound = Audio_GetSound(v->soundId);
    if (sound && Audio_IsStreamed(sound)) {
        g_OggAudio.StopChannel(v->sourceIndex);
        return;
    }
    alSourceStop(src);
    if (const ALenum e = alGetError())
        g_DebugConsole->Output("Error stopping sound %d error code %d\n", v->soundId, e);
    Audio_ReleaseVoice(v);
}

void Audio_ReleaseVoice(AudioVoice* v) {
    if (!v) return;
    v->active = 0;
    v->softStop = 0;
    v->stopRequested = 0;
    if (v->emitter) v->emitter->RemoveVoice(v);
    Audio_ProcessQueue(v, v->soundId, true);
    alSourcei(Audio_Source(v), AL_BUFFER, 0);
}

void Audio_StopSound(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        Audio_StopVoice(Audio_FindVoiceById(id), false);
        return;
    }
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (v->soundId == id && !v->stopRequested) Audio_StopVoice(v, false);
    }
}

void Audio_StopAll(bool immediate) {
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) Audio_StopVoice(g_AudioVoices.items[i], immediate);
}

void Audio_VoicePause(AudioVoice* v) {
    if (g_NoAudio || !v || !v->active) return;
    const AudioSound* sound = Audio_GetSound(v->soundId);
    if (!sound) return;
    if (Audio_IsStreamed(sound)) {
        g_OggAudio.PauseChannel(v->sourceIndex);
        return;
    }
    const ALuint src = Audio_Source(v);
    if (SourceState(src) != AL_PLAYING) return;
    alSourcePause(src);
    if (const ALenum e = alGetError())
        g_DebugConsole->Output("Error pausing sound %d error code %d\n", v->soundId, e);
}

void Audio_VoiceResume(AudioVoice* v) {
    if (g_NoAudio || !v || !v->active) return;
    const AudioSound* sound = Audio_GetSound(v->soundId);
    if (!sound) return;
    if (Audio_IsStreamed(sound)) {
        g_OggAudio.ResumeChannel(v->sourceIndex);
        return;
    }
    const ALuint src = Audio_Source(v);
    if (SourceState(src) != AL_PAUSED) return;
    PlayWithMask(src, v->listenerMask);
    if (const ALenum e = alGetError())
        g_DebugConsole->Output("Error resuming sound %d error code %d\n", v->soundId, e);
}

namespace {
void ForVoicesOf(int32_t id, void (*each)(AudioVoice*)) {
    if (g_NoAudio || !g_UseNewAudio) return;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        each(Audio_FindVoiceById(id));
        return;
    }
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->soundId == id) each(g_AudioVoices.items[i]);
}
void ForActiveVoices(void (*each)(AudioVoice*)) {
    if (g_NoAudio || !g_UseNewAudio) return;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->active) each(g_AudioVoices.items[i]);
}
}  // namespace

void Audio_PauseSound(int32_t id) {
    ForVoicesOf(id, Audio_VoicePause);
}
void Audio_ResumeSound(int32_t id) {
    ForVoicesOf(id, Audio_VoiceResume);
}
void Audio_PauseAll() {
    ForActiveVoices(Audio_VoicePause);
}
void Audio_ResumeAll() {
    ForActiveVoices(Audio_VoiceResume);
}

int32_t Audio_VoiceCount() {
    return g_AudioVoices.length;
}
AudioVoice* Audio_VoiceAt(int32_t index) {
    return g_AudioVoices.Get(index);
}

AudioVoice* Audio_FindVoiceById(int32_t voiceId) {
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (v->active && v->softStop == 0 && v->voiceId == voiceId) return v;
    }
    return nullptr;
}

AudioVoice* Audio_FindVoiceBySound(int32_t soundId) {
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (v->softStop == 0 && v->soundId == soundId) return v;
    }
    return nullptr;
}

bool Audio_IsVoiceAlive(const AudioVoice* v) {
    if (!v || !v->active) return false;
    const AudioSound* sound = Audio_GetSound(v->soundId);
    if (!sound) return false;
    if (Audio_IsStreamed(sound)) return true;
    const ALint state = SourceState(Audio_Source(v));
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsVoicePaused(const AudioVoice* v) {
    return v && v->active && SourceState(Audio_Source(v)) == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return false;
    if (id >= AUDIO_FIRST_VOICE_ID) return Audio_IsVoiceAlive(Audio_FindVoiceById(id));
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        const AudioVoice* v = g_AudioVoices.items[i];
        if (v->soundId == id && v->softStop == 0 && Audio_IsVoiceAlive(v)) return true;
    }
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return false;
    if (id >= AUDIO_FIRST_VOICE_ID) return Audio_IsVoicePaused(Audio_FindVoiceById(id));
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->soundId == id && Audio_IsVoicePaused(g_AudioVoices.items[i])) return true;
    return false;
}

int32_t Audio_PlaySimple(int32_t soundId, double priority, int32_t loop) {
    return Play({PlayKind::Simple, soundId, priority, loop, -1, 0, 0, 0, 0, 0, 0});
}

int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double reference, double maximum,
                          double factor, int32_t loop, double priority) {
    return Play({PlayKind::At, soundId, priority, loop, -1, x, y, z, reference, maximum, factor});
}

int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, double priority) {
    return Play({PlayKind::On, soundId, priority, loop, emitter, 0, 0, 0, 0, 0, 0});
}

void Audio_Tick() {
    if (!g_UseNewAudio) return;
    // The frame's time, stamped on the sources started in it; the first
    // frame also starts the mixer's clock.
    alSetFrameTime(static_cast<uint64_t>(Time_GetMicroseconds()));
    AudioGroup_Update();
    if (g_AudioListener) g_AudioListener->Apply();
    Audio_CheckError("Audio_Tick Start");
    g_OggAudio.Update(g_AudioVoices.items, g_AudioVoices.length);

    for (cARRAY_CLASS<AudioSound>* table : {&g_AudioAssets, &g_BufferSounds, &g_PlayQueues})
        for (int32_t i = 0; i < table->length; ++i) {
            AudioSound* s = table->items[i];
            if (!s || s->fadeFrames <= 0) continue;
            s->gain = std::clamp(s->gain + s->fadeStep, 0.0f, 1.0f);
            --s->fadeFrames;
        }

    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (!v->active) continue;
        if (v->softStop != 0) {
            ++v->softStop;
            if (v->softStop == 3)
                Audio_StopVoice(v, true);
            else if (v->softStop > 3)
                v->softStop = 0;
            continue;
        }
        if (v->fadeFrames > 0) {
            v->gain = std::clamp(v->gain + v->fadeStep, 0.0f, 1.0f);
            --v->fadeFrames;
        }
        Audio_VoiceApplyGain(v);
    }
    Audio_UpdateEmitters();
    Audio_DeliverRecordings();
    Audio_ProcessQueues();
    Audio_CheckError("Audio_Tick End");
}
