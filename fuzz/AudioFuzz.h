// What the audio fuzz targets share: the runtime's global objects and a
// manual mixer device with its context current (nothing mixes unless a
// target renders).
#pragma once

#include "audio/al/AL.h"
#include "audio/al/ALCDevice.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/Time.h"

inline void AudioFuzz_Start() {
    Globals_StartUp();
    Time_Init();
    Console_SetSilent(true);
    ALC_SetOutputChoice(AL_OUTPUT_MANUAL);
    ALCdevice* device = alcOpenDevice(nullptr);
    alcMakeContextCurrent(alcCreateContext(device, nullptr));
}
