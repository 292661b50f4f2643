// Positional sound: emitters carry the voices played on them and move them
// every frame; the one listener holds the hearing position, orientation and
// the master gain; listener masks choose which listeners hear a voice; the
// falloff model chooses the distance attenuation of positional plays.
//
// Emitter records are never deleted while the engine runs: a freed emitter
// becomes inactive and the next create resets and reuses it, so an
// emitter's index is stable for the script.
#pragma once

#include <cstdint>

#include "audio/AudioArrays.h"

struct AudioVoice;

struct AudioEmitter {
    AudioEmitter() { Reset(); }
    ~AudioEmitter() { ClearVoices(); }
    void Reset();
    void AddVoice(AudioVoice* voice);
    void RemoveVoice(AudioVoice* voice);
    void ClearVoices();

    float position[3];
    float velocity[3];
    uint8_t active;
    float falloffReference, falloffMaximum, falloffFactor;
    float gain, pitch;
    uint32_t listenerMask;
    // Voices played on it; empty slots are null. The voices are borrowed.
    int32_t voiceCount = 0;
    AudioVoice** voices = nullptr;
};

struct AudioListener {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float lookAt[3] = {0, 0, -1.0f};
    float up[3] = {0, 0, 1.0f};
    float gain = 1.0f;
    void SetGain(float g);
    void Apply() const;
};

extern cARRAY_CLASS<AudioEmitter> g_AudioEmitters;
extern AudioListener* g_AudioListener;
extern uint32_t g_DefaultListenerMask;
extern int32_t g_FalloffModel;

AudioEmitter* Audio_GetEmitter(int32_t index);  // null when invalid
int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
void Audio_EmitterSetPosition(int32_t index, double x, double y, double z);
void Audio_EmitterSetVelocity(int32_t index, double x, double y, double z);
void Audio_EmitterGetPosition(int32_t index, double out[3]);
void Audio_EmitterGetVelocity(int32_t index, double out[3]);
void Audio_EmitterSetFalloff(int32_t index, double reference, double maximum, double factor);
void Audio_EmitterSetGain(int32_t index, double gain);
double Audio_EmitterGetGain(int32_t index);
void Audio_EmitterSetPitch(int32_t index, double pitch);
double Audio_EmitterGetPitch(int32_t index);
void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask);
uint32_t Audio_EmitterGetListenerMask(int32_t index);
// The emitter step of the frame: live voices follow their emitter, dead
// ones leave it.
void Audio_UpdateEmitters();
void Audio_ClearEmitterVoices();

void Audio_ListenerSetPosition(int32_t listener, double x, double y, double z);
void Audio_ListenerSetVelocity(int32_t listener, double x, double y, double z);
void Audio_ListenerSetOrientation(int32_t listener, double ax, double ay, double az, double ux, double uy,
                                  double uz);
int32_t Audio_ListenerGetData(int32_t listener);  // a ds_map, -1
void Audio_SetMasterGain(int32_t listener, double gain);
double Audio_GetMasterGain(int32_t listener);
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(uint32_t mask);
int32_t Audio_GetListenerInfo(int32_t listener);  // a ds_map, -1
int32_t Audio_GetListenerCount();
uint32_t Audio_VoiceGetListenerMask(int32_t id);
void Audio_VoiceSetListenerMask(int32_t id, uint32_t mask);

void Audio_SetFalloffModel(int32_t model);
int32_t Audio_GetFalloffALModel();  // -1 for an unknown model
