// Gain with fades over time, pitch, length and track position of a sound or
// a playing voice. A fade counts whole frames: the fade time divided by the
// whole milliseconds of a frame at the current frame speed, at least one;
// the per-frame update adds the step until the frames run out, clamped to
// 0..1 (a gain set without a fade has no upper clamp).
#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioEngine.h"
#include "audio/AudioServices.h"
#include "audio/OggAudio.h"
#include "core/Console.h"

namespace {
float EmitterGain(const AudioVoice* v) {
    return v->emitter ? v->emitter->gain : 1.0f;
}

float SoundGainOf(const AudioVoice* v) {
    const AudioSound* s = Audio_GetSound(v->soundId);
    return s ? s->gain.load() : 1.0f;
}

// A finite float of a script's value: NaN counts as 0, beyond the float
// range the largest float.
float ToFloat(double v) {
    if (v != v) return 0.0f;
    return static_cast<float>(std::clamp(v, -3.4e38, 3.4e38));
}
// A gain fade over `milliseconds` for the per-frame update to run, or (for
// 0) the gain at once; true when it was set at once and changed.
template <typename Record>
bool SetOrFade(Record& r, float gain, int32_t milliseconds) {
    if (milliseconds != 0) {
        const int32_t frames = Audio_FadeFrames(milliseconds);
        r.fadeStep = (gain - r.gain) / static_cast<float>(frames);
        r.fadeFrames = frames;
        return false;
    }
    if (gain == r.gain && r.fadeFrames == 0) return false;
    r.gain = gain;
    r.fadeFrames = 0;
    return true;
}
}  // namespace

int32_t Audio_FadeFrames(int32_t milliseconds) {
    const int32_t speed = g_AudioServices.frameSpeed ? g_AudioServices.frameSpeed() : 30;
    int32_t perFrame = speed > 0 ? 1000 / speed : 1000;
    if (perFrame <= 0) perFrame = 1;
    return std::max(milliseconds / perFrame, 1);
}

void Audio_VoiceApplyGain(AudioVoice* v) {
    if (!v || !v->active || v->softStop != 0) return;
    alSourcef(Audio_Source(v), AL_GAIN, v->gain * SoundGainOf(v) * EmitterGain(v));
}

void Audio_SoundApplyGain(int32_t soundId) {
    for (int32_t i = 0; i < g_AudioVoices.length; ++i)
        if (g_AudioVoices.items[i]->soundId == soundId) Audio_VoiceApplyGain(g_AudioVoices.items[i]);
}

void Audio_VoiceSetGain(AudioVoice* v, double gain, int32_t milliseconds) {
    if (v && SetOrFade(*v, ToFloat(gain), milliseconds)) Audio_VoiceApplyGain(v);
}

void Audio_SetGain(int32_t id, double gain, int32_t milliseconds) {
    if (g_NoAudio || !g_UseNewAudio) return;
    if (gain < 0.0 || gain != gain) gain = 0.0;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        Audio_VoiceSetGain(Audio_FindVoiceById(id), gain, milliseconds);
        return;
    }
    AudioSound* s = Audio_GetSound(id);
    if (s && SetOrFade(*s, ToFloat(gain), milliseconds)) Audio_SoundApplyGain(id);
}

double Audio_GetGain(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return 0.0;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        const AudioVoice* v = Audio_FindVoiceById(id);
        return v ? v->gain : 0.0;
    }
    const AudioSound* s = Audio_GetSound(id);
    return s ? s->gain.load() : 0.0;
}

void Audio_SetPitch(int32_t id, double pitch) {
    if (g_NoAudio || !g_UseNewAudio) return;
    const float p = pitch != pitch ? 0.0039f : static_cast<float>(std::clamp(pitch, 0.0039, 256.0));
    if (id >= AUDIO_FIRST_VOICE_ID) {
        AudioVoice* v = Audio_FindVoiceById(id);
        if (!v) return;
        v->pitch = p;
        alSourcef(Audio_Source(v), AL_PITCH, p);
        return;
    }
    if (AudioSound* s = Audio_GetSound(id)) s->pitch = p;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        if (v->soundId != id || !v->active || v->softStop != 0) continue;
        alSourcef(Audio_Source(v), AL_PITCH, p * (v->emitter ? v->emitter->pitch : 1.0f));
    }
}

double Audio_GetPitch(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return 1.0;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        const AudioVoice* v = Audio_FindVoiceById(id);
        return v ? v->pitch : 1.0;
    }
    const AudioSound* s = Audio_GetSound(id);
    return s ? s->pitch : 1.0;
}

double Audio_GetLength(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return -1.0;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        const AudioVoice* v = Audio_FindVoiceById(id);
        if (!v) return -1.0;
        id = v->soundId;
    }
    AudioSound* s = Audio_GetSound(id);
    if (!s) return -1.0;
    if (s->length >= 0.0f) return s->length;
    if (Audio_IsStreamed(s)) {
        g_OggAudio.EnsureStreamInfo(s);
        return s->length;
    }
    if (!Audio_HasBuffer(s)) return s->length;
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(s->alBuffer, AL_SIZE, &size);
    alGetBufferi(s->alBuffer, AL_BITS, &bits);
    alGetBufferi(s->alBuffer, AL_CHANNELS, &channels);
    alGetBufferi(s->alBuffer, AL_FREQUENCY, &frequency);
    if (alGetError() != AL_NO_ERROR) return -1.0;
    // A buffer without data has no format to divide by.
    if (channels <= 0 || bits < 8 || frequency <= 0) return s->length;
    s->length = static_cast<float>(size / channels / (bits / 8)) / static_cast<float>(frequency);
    return s->length;
}

void Audio_SetTrackPos(int32_t id, double seconds) {
    if (g_NoAudio || !g_UseNewAudio) return;
    if (seconds < 0.0 || seconds != seconds) seconds = 0.0;
    if (Audio_IsQueueId(id)) {
        g_DebugConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (id < AUDIO_FIRST_VOICE_ID) {
        AudioSound* s = Audio_GetSound(id);
        if (s && seconds < Audio_GetLength(id)) s->startPosition = static_cast<float>(seconds);
        return;
    }
    AudioVoice* v = Audio_FindVoiceById(id);
    const AudioSound* s = v ? Audio_GetSound(v->soundId) : nullptr;
    if (!s) return;
    if (Audio_IsStreamed(s)) {
        g_OggAudio.SetChannelPosition(v->sourceIndex, ToFloat(seconds));
    } else if (Audio_IsVoiceAlive(v)) {
        alSourcef(Audio_Source(v), AL_SEC_OFFSET, ToFloat(seconds));
        Audio_CheckError("Set track position failed");
    }
}

double Audio_GetTrackPos(int32_t id) {
    if (g_NoAudio || !g_UseNewAudio) return 0.0;
    AudioVoice* v = nullptr;
    if (id >= AUDIO_FIRST_VOICE_ID) {
        v = Audio_FindVoiceById(id);
    } else if (Audio_IsQueueId(id)) {
        v = Audio_FindVoiceBySound(id);
    } else {
        const AudioSound* s = Audio_GetSound(id);
        return s ? s->startPosition : 0.0;
    }
    AudioSound* s = v ? Audio_GetSound(v->soundId) : nullptr;
    if (!s) return 0.0;
    const ALuint src = Audio_Source(v);
    if (!Audio_IsStreamed(s)) {
        float offset = 0.0f;
        alGetSourcef(src, AL_SEC_OFFSET, &offset);
        return offset;
    }
    if (v->stopRequested) return 0.0;
    if (s->sampleRate <= 0) g_OggAudio.EnsureStreamInfo(s);
    ALint offset = 0;
    alGetSourcei(src, AL_SAMPLE_OFFSET, &offset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannel* c = g_OggAudio.FindChannel(v->sourceIndex, -1);
    if (!c || s->sampleRate <= 0) return 0.0;
    ALint processed = 0;
    alGetSourcei(c->source, AL_BUFFERS_PROCESSED, &processed);
    const int64_t samples = static_cast<int64_t>(OGG_CHUNK_BYTES / (std::max(s->channels, 1) * 2)) *
                                (c->refillCount + processed) +
                            offset;
    double position =
        static_cast<double>(samples) / s->sampleRate + g_OggAudio.ChannelPositionSeconds(c, v->sourceIndex);
    if (s->length > 0.0f && position > s->length)
        position = v->loop ? std::fmod(position, static_cast<double>(s->length)) : s->length;
    return position;
}
