#include "audio/AudioEmitter.h"

#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioEngine.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/Memory.h"

cARRAY_CLASS<AudioEmitter> g_AudioEmitters;
AudioListener* g_AudioListener = nullptr;
uint32_t g_DefaultListenerMask = 1;
int32_t g_FalloffModel = 0;

namespace {
constexpr ALenum FALLOFF_MODELS[] = {AL_NONE,
                                     AL_INVERSE_DISTANCE,
                                     AL_INVERSE_DISTANCE_CLAMPED,
                                     AL_LINEAR_DISTANCE,
                                     AL_LINEAR_DISTANCE_CLAMPED,
                                     AL_EXPONENT_DISTANCE,
                                     AL_EXPONENT_DISTANCE_CLAMPED};

bool EngineOff() {
    return g_NoAudio || !g_UseNewAudio;
}

AudioEmitter* Emitter(int32_t index) {
    return EngineOff() ? nullptr : g_AudioEmitters.Get(index);
}

void Set3(float* v, double x, double y, double z) {
    v[0] = static_cast<float>(x);
    v[1] = static_cast<float>(y);
    v[2] = static_cast<float>(z);
}

void ReportIfError(const char* format) {
    if (const ALenum e = alGetError()) g_DebugConsole->Output(format, e);
}
}  // namespace

void AudioEmitter::Reset() {
    ClearVoices();
    std::memset(position, 0, sizeof position);
    std::memset(velocity, 0, sizeof velocity);
    active = 0;
    falloffReference = 100.0f;
    falloffMaximum = 100000.0f;
    falloffFactor = 1.0f;
    gain = 1.0f;
    pitch = 1.0f;
    listenerMask = g_DefaultListenerMask;
}

void AudioEmitter::AddVoice(AudioVoice* v) {
    v->emitter = this;
    v->listenerMask = listenerMask;
    for (int32_t i = 0; i < voiceCount; ++i)
        if (!voices[i] || !voices[i]->active) {
            voices[i] = v;
            return;
        }
    voices = static_cast<AudioVoice**>(Memory_Realloc(
        voices, static_cast<uint32_t>(voiceCount + 1) * sizeof(AudioVoice*), __FILE__, __LINE__));
    voices[voiceCount++] = v;
}

void AudioEmitter::RemoveVoice(AudioVoice* v) {
    for (int32_t i = 0; i < voiceCount; ++i)
        if (voices[i] == v) {
            voices[i] = nullptr;
            break;
        }
    v->emitter = nullptr;
}

void AudioEmitter::ClearVoices() {
    for (int32_t i = 0; i < voiceCount; ++i)
        if (voices[i] && voices[i]->emitter == this) voices[i]->emitter = nullptr;
    Memory_Free(voices);
    voices = nullptr;
    voiceCount = 0;
}

AudioEmitter* Audio_GetEmitter(int32_t index) {
    return g_AudioEmitters.Get(index);
}

int32_t Audio_CreateEmitter() {
    if (EngineOff()) return -1;
    int32_t at = 0;
    while (at < g_AudioEmitters.length && g_AudioEmitters.items[at] && g_AudioEmitters.items[at]->active)
        ++at;
    if (at == g_AudioEmitters.length) g_AudioEmitters.SetLength(at + 8);
    AudioEmitter*& e = g_AudioEmitters.items[at];
    if (!e) e = new AudioEmitter();
    e->Reset();
    e->active = 1;
    return at;
}

void Audio_FreeEmitter(int32_t index) {
    AudioEmitter* e = Emitter(index);
    if (!e) return;
    for (int32_t i = 0; i < e->voiceCount; ++i) {
        const AudioVoice* v = e->voices[i];
        if (v && v->active && v->softStop == 0 && v->sourceIndex >= 0) Audio_StopSound(v->voiceId);
    }
    e->active = 0;
}

bool Audio_EmitterExists(int32_t index) {
    const AudioEmitter* e = Emitter(index);
    return e && e->active;
}

void Audio_EmitterSetPosition(int32_t index, double x, double y, double z) {
    if (AudioEmitter* e = Emitter(index)) Set3(e->position, x, y, z);
}

void Audio_EmitterSetVelocity(int32_t index, double x, double y, double z) {
    if (AudioEmitter* e = Emitter(index)) Set3(e->velocity, x, y, z);
}

void Audio_EmitterGetPosition(int32_t index, double out[3]) {
    const AudioEmitter* e = Emitter(index);
    for (int i = 0; i < 3; ++i) out[i] = e ? e->position[i] : 0.0;
}

void Audio_EmitterGetVelocity(int32_t index, double out[3]) {
    const AudioEmitter* e = Emitter(index);
    for (int i = 0; i < 3; ++i) out[i] = e ? e->velocity[i] : 0.0;
}

void Audio_EmitterSetFalloff(int32_t index, double reference, double maximum, double factor) {
    AudioEmitter* e = Emitter(index);
    if (!e) return;
    e->falloffReference = static_cast<float>(reference);
    e->falloffMaximum = static_cast<float>(maximum);
    e->falloffFactor = static_cast<float>(factor);
    for (int32_t i = 0; i < e->voiceCount; ++i) {
        const AudioVoice* v = e->voices[i];
        if (!Audio_IsVoiceAlive(v)) continue;
        const ALuint src = Audio_Source(v);
        alSourcef(src, AL_MAX_DISTANCE, e->falloffMaximum);
        alSourcef(src, AL_REFERENCE_DISTANCE, e->falloffReference);
        alSourcef(src, AL_ROLLOFF_FACTOR, e->falloffFactor);
        if (alGetError() != AL_NO_ERROR) g_DebugConsole->Output("Error updating emitter\n");
    }
}

void Audio_EmitterSetGain(int32_t index, double gain) {
    AudioEmitter* e = Emitter(index);
    if (e && gain >= 0.0) e->gain = static_cast<float>(gain);
}

double Audio_EmitterGetGain(int32_t index) {
    const AudioEmitter* e = Emitter(index);
    return e ? e->gain : 0.0;
}

void Audio_EmitterSetPitch(int32_t index, double pitch) {
    AudioEmitter* e = Emitter(index);
    if (!e || !(pitch >= 0.0)) return;
    e->pitch = static_cast<float>(pitch);
    for (int32_t i = 0; i < e->voiceCount; ++i) {
        const AudioVoice* v = e->voices[i];
        if (!v || !v->active || v->softStop != 0 || v->sourceIndex < 0) continue;
        if (const AudioSound* s = Audio_GetSound(v->soundId))
            alSourcef(Audio_Source(v), AL_PITCH, e->pitch * s->pitch);
    }
}

double Audio_EmitterGetPitch(int32_t index) {
    const AudioEmitter* e = Emitter(index);
    return e ? e->pitch : 1.0;
}

void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask) {
    if (AudioEmitter* e = Emitter(index)) e->listenerMask = mask;
}

uint32_t Audio_EmitterGetListenerMask(int32_t index) {
    const AudioEmitter* e = Emitter(index);
    return e ? e->listenerMask : 1;
}

void Audio_UpdateEmitters() {
    for (int32_t i = 0; i < g_AudioEmitters.length; ++i) {
        AudioEmitter* e = g_AudioEmitters.items[i];
        if (!e || !e->active) continue;
        for (int32_t k = 0; k < e->voiceCount; ++k) {
            AudioVoice* v = e->voices[k];
            if (!v) continue;
            if (Audio_IsVoiceAlive(v)) {
                const ALuint src = Audio_Source(v);
                alSource3f(src, AL_POSITION, e->position[0], e->position[1], e->position[2]);
                alSource3f(src, AL_VELOCITY, e->velocity[0], e->velocity[1], e->velocity[2]);
                if (alGetError() != AL_NO_ERROR) g_DebugConsole->Output("Error updating emitter\n");
            } else {
                v->active = 0;
                v->softStop = 0;
                v->stopRequested = 0;
                v->emitter = nullptr;
                e->voices[k] = nullptr;
            }
        }
    }
}

void Audio_ClearEmitterVoices() {
    for (int32_t i = 0; i < g_AudioEmitters.length; ++i)
        if (AudioEmitter* e = g_AudioEmitters.items[i]) e->ClearVoices();
}

void AudioListener::SetGain(float g) {
    gain = g;
    alListenerf(AL_GAIN, g);
}

void AudioListener::Apply() const {
    if (!alcGetCurrentContext()) return;
    alListener3f(AL_POSITION, position[0], position[1], position[2]);
    ReportIfError("Error setting listener position %d\n");
    alListener3f(AL_VELOCITY, velocity[0], velocity[1], velocity[2]);
    ReportIfError("Error setting listener velocity %d\n");
    const float orientation[6] = {lookAt[0], lookAt[1], lookAt[2], up[0], up[1], up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
    ReportIfError("Error setting listener orientation %d\n");
}

void Audio_ListenerSetPosition(int32_t listener, double x, double y, double z) {
    if (listener == 0 && g_AudioListener && !EngineOff()) Set3(g_AudioListener->position, x, y, z);
}

void Audio_ListenerSetVelocity(int32_t listener, double x, double y, double z) {
    if (listener == 0 && g_AudioListener && !EngineOff()) Set3(g_AudioListener->velocity, x, y, z);
}

void Audio_ListenerSetOrientation(int32_t listener, double ax, double ay, double az, double ux, double uy,
                                  double uz) {
    if (listener != 0 || !g_AudioListener || EngineOff()) return;
    Set3(g_AudioListener->lookAt, ax, ay, az);
    Set3(g_AudioListener->up, ux, uy, uz);
}

int32_t Audio_ListenerGetData(int32_t listener) {
    const AudioListener* l = g_AudioListener;
    if (listener != 0 || !l || EngineOff()) return -1;
    const DsNamedValue entries[] = {{"x", l->position[0], nullptr},      {"y", l->position[1], nullptr},
                                    {"z", l->position[2], nullptr},      {"vx", l->velocity[0], nullptr},
                                    {"vy", l->velocity[1], nullptr},     {"vz", l->velocity[2], nullptr},
                                    {"lookat_x", l->lookAt[0], nullptr}, {"lookat_y", l->lookAt[1], nullptr},
                                    {"lookat_z", l->lookAt[2], nullptr}, {"up_x", l->up[0], nullptr},
                                    {"up_y", l->up[1], nullptr},         {"up_z", l->up[2], nullptr}};
    return DS_MapCreateWithEntries(12, entries);
}

void Audio_SetMasterGain(int32_t listener, double gain) {
    if (EngineOff() || !g_AudioListener || listener != 0) return;
    if (!(gain >= 0.0)) gain = 0.0;
    g_AudioListener->SetGain(static_cast<float>(gain));
}

double Audio_GetMasterGain(int32_t listener) {
    return g_AudioListener && listener == 0 && !EngineOff() ? g_AudioListener->gain : 0.0;
}

uint32_t Audio_GetListenerMask() {
    return g_DefaultListenerMask;
}
void Audio_SetListenerMask(uint32_t mask) {
    g_DefaultListenerMask = mask;
}

int32_t Audio_GetListenerInfo(int32_t listener) {
    if (listener != 0 || EngineOff()) return -1;
    const DsNamedValue entries[] = {{"name", 0, "default"}, {"mask", 1, nullptr}, {"index", 0, nullptr}};
    return DS_MapCreateWithEntries(3, entries);
}

int32_t Audio_GetListenerCount() {
    return 1;
}

uint32_t Audio_VoiceGetListenerMask(int32_t id) {
    if (EngineOff() || id < AUDIO_FIRST_VOICE_ID) return 1;
    const AudioVoice* v = Audio_FindVoiceById(id);
    return v ? v->listenerMask : 1;
}

void Audio_VoiceSetListenerMask(int32_t id, uint32_t mask) {
    if (EngineOff() || id < AUDIO_FIRST_VOICE_ID) return;
    AudioVoice* v = Audio_FindVoiceById(id);
    if (!v) return;
    v->listenerMask = mask;
    alSourceListenerMask(Audio_Source(v), mask);
}

void Audio_SetFalloffModel(int32_t model) {
    if (g_NoAudio) return;
    g_FalloffModel = model;
    if (model >= 0 && model <= 6)
        alDistanceModel(FALLOFF_MODELS[model]);
    else
        g_DebugConsole->Output("Attempting to set audio falloff to unknown model\n");
}

int32_t Audio_GetFalloffALModel() {
    if (g_FalloffModel >= 0 && g_FalloffModel <= 6) return FALLOFF_MODELS[g_FalloffModel];
    g_DebugConsole->Output("Audio falloff is an unknown model\n");
    return -1;
}
