// Sounds made at run time: buffer sounds from the samples of a script
// buffer, play queues that play buffer sounds one after another on one voice
// and report each finished buffer, streams of Ogg files found at run time,
// recording (no capture device exists here, so every start fails as the
// engine says), and the engine's side of sync groups.
#include <algorithm>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioEngine.h"
#include "audio/AudioGroup.h"
#include "audio/AudioServices.h"
#include "audio/OggAudio.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/Memory.h"
#include "core/String.h"

namespace {
struct Recorder {
    int32_t sampleRate = 16000;
    ALenum format = AL_FORMAT_MONO16;
    char* deviceName = nullptr;
    uint8_t recording = 0;
    ALCdevice* device = nullptr;
    ~Recorder() { Memory_Free(deviceName); }
};

cARRAY_CLASS<Recorder> s_Recorders;
cARRAY_MEMORY s_CaptureDevices;

void ShowError(const char* message) {
    if (g_AudioServices.showError) g_AudioServices.showError(message);
}

ALenum FormatOf(int32_t dataType, int32_t channels) {
    return AL_FORMAT_MONO8 + (dataType == 4 ? 1 : 0) + (channels == 1 ? 2 : 0);
}

void PostPlayback(int32_t queueId, int32_t buffer, bool shutdown) {
    const DsNamedValue entries[] = {{"queue_id", static_cast<double>(queueId), nullptr},
                                    {"buffer_id", static_cast<double>(buffer), nullptr},
                                    {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}};
    if (g_AudioServices.postEvent) g_AudioServices.postEvent(74, entries, 3, -1);
}

// Frees the buffer sound that holds mixer buffer `name`; its script buffer,
// -1 when none does.
int32_t FreeBufferSoundOf(ALuint name) {
    for (int32_t i = 0; i < g_BufferSounds.length; ++i) {
        const AudioSound* s = g_BufferSounds.items[i];
        if (s && s->alBuffer == name) {
            const int32_t buffer = s->sourceBuffer;
            Audio_FreeBufferSound(AUDIO_BUFFER_SOUND_BASE + i);
            return buffer;
        }
    }
    return -1;
}

void UnqueueProcessed(ALuint source, int32_t queueId, bool isQueue, bool shutdown) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        const int32_t buffer = FreeBufferSoundOf(name);
        if (isQueue) PostPlayback(queueId, buffer, shutdown);
    }
}
}  // namespace

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channels) {
    if (dataType != 1 && dataType != 4) {
        ShowError("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    uint8_t* data = nullptr;
    int32_t size = 0, used = 0;
    if (!g_AudioServices.bufferData || !g_AudioServices.bufferData(buffer, &data, &size, &used)) {
        g_DebugConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    if (used <= 0) {
        g_DebugConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    rate = std::clamp(rate, 1000, 48000);
    if (channels < 0 || channels > 2) {
        ShowError("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    if (offset < 0) offset = 0;
    if (length < 0 || static_cast<int64_t>(offset) + length > used) {
        g_DebugConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d "
            "length %d",
            offset, length);
        return -1;
    }
    if (length == 0) length = used - offset;
    auto* s = new AudioSound();
    const int32_t slot = g_BufferSounds.Place(s, 16);
    ALuint name = 0;
    alGenBuffers(1, &name);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    // The samples are copied, so that a script that resizes or rewrites its
    // buffer cannot pull them from under the mixer.
    const ALenum format = FormatOf(dataType, channels);
    uint8_t* copy =
        length > 0
            ? static_cast<uint8_t*>(Memory_Alloc(static_cast<uint32_t>(length), __FILE__, __LINE__, false))
            : nullptr;
    if (copy) std::memcpy(copy, data + offset, static_cast<size_t>(length));
    alBufferData(name, format, copy, length, rate);
    ALint stored = 0;
    alGetBufferi(name, AL_SIZE, &stored);
    if (stored > 0)
        alBufferOwnData(name);
    else
        Memory_Free(copy);  // refused (a length that is not whole frames): nothing to play
    Audio_CheckError("Audio_CreateBufferSound(2)");
    s->alBuffer = name;
    s->channels = channels == 1 ? 2 : 1;
    s->length = static_cast<float>(used) / static_cast<float>(rate);
    if (format == AL_FORMAT_MONO16) s->length /= 2.0f;
    s->sourceBuffer = buffer;
    if (g_AudioServices.bufferUse) g_AudioServices.bufferUse(buffer, 1);
    return AUDIO_BUFFER_SOUND_BASE + slot;
}

int32_t Audio_FreeBufferSound(int32_t id) {
    AudioSound* s = g_BufferSounds.Get(id - AUDIO_BUFFER_SOUND_BASE);
    if (!s) return 0;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->soundId == id) Audio_StopVoice(g_AudioVoices.items[i], true);
    if (g_AudioServices.bufferUse) g_AudioServices.bufferUse(s->sourceBuffer, -1);
    s->ReleaseBuffer();
    delete s;
    g_BufferSounds.items[id - AUDIO_BUFFER_SOUND_BASE] = nullptr;
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channels) {
    if (channels < 0 || channels > 2) {
        ShowError("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (dataType != 1 && dataType != 4) {
        ShowError("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    auto* q = new AudioSound();
    q->alBuffer = static_cast<ALuint>(-1);
    q->channels = 1;
    q->length = 0.0f;
    q->sampleRate = std::min(rate, 48000);
    q->queueDataType = dataType;
    q->queueChannels = channels;
    q->isPlayQueue = 1;
    const int32_t id = AUDIO_QUEUE_BASE + g_PlayQueues.Place(q, 1);
    g_DebugConsole->Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueBufferSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length) {
    if (g_NoAudio || !g_UseNewAudio) return -1;
    AudioSound* q = Audio_IsQueueId(queueId) ? g_PlayQueues.Get(queueId - AUDIO_QUEUE_BASE) : nullptr;
    if (!q) {
        g_DebugConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t soundId =
        Audio_CreateBufferSound(buffer, q->queueDataType, q->sampleRate, offset, length, q->queueChannels);
    AudioSound* s = Audio_GetSound(soundId);
    if (!s) {
        g_DebugConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    if (!q->queueVoice) {
        AudioVoice* v = Audio_AllocVoice(queueId, 10.0);
        if (!v) return -1;
        v->voiceId = Audio_TakeVoiceId();
        v->soundId = queueId;
        v->gain = 1.0f;
        v->fadeFrames = 0;
        v->listenerMask = g_DefaultListenerMask;
        v->loop = 0;
        v->priority = 10.0f;
        const ALuint src = Audio_Source(v);
        alSourcef(src, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(src, AL_GAIN, q->gain);
        alSourcef(src, AL_PITCH, q->pitch);
        alSourcei(src, AL_SOURCE_RELATIVE, 1);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSource3f(src, AL_VELOCITY, 0, 0, 0);
        alSourcei(src, AL_DISTANCE_MODEL, 0);
        q->queueVoice = v;
    }
    const ALuint src = Audio_Source(q->queueVoice);
    if (s->alBuffer != 0) {
        alSourceQueueBuffers(src, 1, &s->alBuffer);
        if (alGetError() != AL_NO_ERROR)
            g_DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        alSourcei(src, AL_LOOPING, 0);
    }
    if (alGetError() != AL_NO_ERROR)
        g_DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return q->queueVoice->voiceId;
}

void Audio_ProcessQueue(AudioVoice* v, int32_t queueId, bool shutdown) {
    if (!v) return;
    UnqueueProcessed(Audio_Source(v), queueId, Audio_IsQueueId(v->soundId), shutdown);
}

void Audio_ProcessQueues() {
    for (int32_t i = 0; i < g_PlayQueues.length; ++i) {
        if (!g_PlayQueues.items[i]) continue;
        const int32_t id = AUDIO_QUEUE_BASE + i;
        if (AudioVoice* v = Audio_FindVoiceBySound(id)) Audio_ProcessQueue(v, id, false);
    }
}

int32_t Audio_FreePlayQueue(int32_t id) {
    AudioSound* q = Audio_IsQueueId(id) ? g_PlayQueues.Get(id - AUDIO_QUEUE_BASE) : nullptr;
    if (!q) return 0;
    if (AudioVoice* v = q->queueVoice) {
        const ALuint src = Audio_Source(v);
        alSourcePlay(src);
        alSourceStop(src);  // every queued buffer counts as processed
        UnqueueProcessed(src, id, true, true);
        Audio_StopVoice(v, true);
    }
    q->ReleaseBuffer();
    delete q;
    g_PlayQueues.items[id - AUDIO_QUEUE_BASE] = nullptr;
    return 1;
}

int32_t Audio_CreateStream(const char* fileName) {
    char path[2048] = "";
    const AudioServices& f = g_AudioServices;
    if (fileName && f.existsInSave && f.existsInSave(fileName) && f.resolveSavePath)
        f.resolveSavePath(path, sizeof path, fileName);
    else if (fileName && f.existsInBundle && f.existsInBundle(fileName) && f.resolveBundlePath)
        f.resolveBundlePath(path, sizeof path, fileName);
    if (!path[0]) {
        g_DebugConsole->Output("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
        return -1;
    }
    auto* s = new AudioSound();
    s->alBuffer = 0;
    s->channels = 1;
    // Unknown until read from the file (a length of 0 would also cut every
    // track position of the stream to 0).
    s->length = -1.0f;
    s->streamFromFile = s->decodeWhilePlaying = 1;
    s->fileName = String_Duplicate(path);
    s->resolvedPath = String_Duplicate(path);
    const int32_t id = AUDIO_STREAM_BASE + g_AudioStreams.Place(s, 1);
    g_DebugConsole->Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id) {
    if (!Audio_IsStreamId(id)) {
        g_DebugConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    AudioSound* s = g_AudioStreams.Get(id - AUDIO_STREAM_BASE);
    if (!s || s->destroyed) return -1;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->soundId == id) Audio_StopVoice(g_AudioVoices.items[i], true);
    // The record stays in its slot, marked, until the engine shuts down: the
    // stream threads may still be reading it, and its id is never handed out
    // again.
    s->destroyed = 1;
    return 1;
}

void Audio_FreeRuntimeSounds() {
    g_BufferSounds.SetLength(0);
    g_PlayQueues.SetLength(0);
    g_AudioStreams.SetLength(0);
}

int32_t Audio_GetRecorderCount() {
    s_CaptureDevices.SetLength(0);
    const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    int32_t n = 0;
    for (const char* p = names; p && *p; p += std::strlen(p) + 1) {
        s_CaptureDevices.SetLength(n + 1);
        s_CaptureDevices.Set(n++, String_Duplicate(p));
    }
    return s_CaptureDevices.length;
}

int32_t Audio_GetRecorderInfo(int32_t device) {
    if (device < 0 || device > s_CaptureDevices.length) {
        g_DebugConsole->Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    const char* name = s_CaptureDevices.Get(device);
    if (!name) {
        g_DebugConsole->Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    const DsNamedValue entries[] = {{"name", 0, name},
                                    {"index", static_cast<double>(device), nullptr},
                                    {"data_format", 4, nullptr},
                                    {"sample_rate", 16000, nullptr},
                                    {"channels", 0, nullptr}};
    return DS_MapCreateWithEntries(5, entries);
}

int32_t Audio_StartRecording(int32_t device) {
    if (device < 0 || device > s_CaptureDevices.length) {
        g_DebugConsole->Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    const char* name = s_CaptureDevices.Get(device);
    if (!name) {
        g_DebugConsole->Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    int32_t index = -1;
    for (int32_t i = 0; i < s_Recorders.length; ++i)
        if (s_Recorders.items[i] && std::strcmp(s_Recorders.items[i]->deviceName, name) == 0) index = i;
    if (index < 0) {
        auto* r = new Recorder();
        index = s_Recorders.Place(r, 1);
        r->device = alcCaptureOpenDevice(name, 16000, AL_FORMAT_MONO16, 32000);
        Audio_CheckError("alcCaptureOpenDevice");
        if (!r->device) {
            delete r;
            s_Recorders.items[index] = nullptr;
            g_DebugConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name);
            return -1;
        }
        r->deviceName = String_Duplicate(name);
    }
    Recorder* r = s_Recorders.items[index];
    if (r->recording) {
        g_DebugConsole->Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    alcCaptureStart(r->device);
    Audio_CheckError("alcCaptureStart");
    r->recording = 1;
    return index;
}

int32_t Audio_StopRecording(int32_t recorder) {
    Recorder* r = s_Recorders.Get(recorder);
    if (!r || !r->recording) {
        g_DebugConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
        return -1;
    }
    alcCaptureStop(r->device);
    alcCaptureCloseDevice(r->device);
    delete r;
    s_Recorders.items[recorder] = nullptr;
    return 0;
}

void Audio_StopAllRecording() {
    for (int32_t i = 0; i < s_Recorders.length; ++i)
        if (s_Recorders.items[i] && s_Recorders.items[i]->recording) Audio_StopRecording(i);
    s_Recorders.SetLength(0);
    s_CaptureDevices.SetLength(0);
}

void Audio_DeliverRecordings() {
    for (int32_t i = 0; i < s_Recorders.length; ++i) {
        Recorder* r = s_Recorders.items[i];
        if (!r || !r->recording) continue;
        ALCint n = 0;
        alcGetIntegerv(r->device, ALC_CAPTURE_SAMPLES, 1, &n);
        if (n <= 0 || static_cast<double>(n) / r->sampleRate <= 0.1 || !g_AudioServices.bufferCreate)
            continue;
        const int32_t buffer = g_AudioServices.bufferCreate(n * 2);
        uint8_t* data = nullptr;
        int32_t size = 0, used = 0;
        if (buffer < 0 || !g_AudioServices.bufferData(buffer, &data, &size, &used)) continue;
        alcCaptureSamples(r->device, data, n);
        if (g_AudioServices.bufferSetUsed) g_AudioServices.bufferSetUsed(buffer, std::min(n * 2, size));
        const DsNamedValue entries[] = {{"buffer_id", static_cast<double>(buffer), nullptr},
                                        {"channel_index", static_cast<double>(i), nullptr},
                                        {"data_len", static_cast<double>(n * 2), nullptr}};
        if (g_AudioServices.postEvent) g_AudioServices.postEvent(73, entries, 3, buffer);
    }
}

int32_t Audio_CreateSyncGroup(bool looping) {
    const int32_t id = g_OggAudio.CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return id;
}

void Audio_DestroySyncGroup(int32_t group) {
    g_OggAudio.DestroySyncGroup(group);
}
void Audio_StartSyncGroup(int32_t group) {
    g_OggAudio.StartSyncGroup(group);
}
void Audio_StopSyncGroup(int32_t group) {
    g_OggAudio.StopSyncGroup(group);
}
void Audio_PauseSyncGroup(int32_t group) {
    g_OggAudio.PauseSyncGroup(group);
}
void Audio_ResumeSyncGroup(int32_t group) {
    g_OggAudio.ResumeSyncGroup(group);
}
double Audio_GetSyncGroupTrackPos(int32_t group) {
    return g_OggAudio.GetSyncGroupTrackPos(group);
}

bool Audio_IsSyncGroupPlaying(int32_t group) {
    return !g_NoAudio && g_UseNewAudio && g_OggAudio.IsSyncGroupPlaying(group);
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
    if (g_NoAudio || !g_UseNewAudio) return -1;
    AudioSound* s = Audio_GetSound(soundId);
    if (!s) {
        g_DebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!Audio_IsStreamed(s)) {
        g_DebugConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(s->group)) {
        g_DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_SoundName(s), s->group);
        return -1;
    }
    if (s->streamFromFile && !s->resolvedPath) Audio_ResolveStreamPath(s);
    return g_OggAudio.PlaySound(-1, s, false, 0.0f, 1, group);
}
