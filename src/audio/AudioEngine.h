// The engine's tables, shared by its units: the assets with their names,
// the voice list over the source pool, and the tables of sounds made at
// run time. Game thread only.
#pragma once

#include <cstdint>

#include "audio/AudioArrays.h"
#include "audio/AudioSound.h"
#include "audio/AudioVoice.h"
#include "audio/al/AL.h"

extern cARRAY_CLASS<AudioSound> g_AudioAssets;
extern cARRAY_MEMORY g_AudioNames;
extern cARRAY_CLASS<AudioVoice> g_AudioVoices;
extern cARRAY_CLASS<AudioSound> g_BufferSounds;
extern cARRAY_CLASS<AudioSound> g_PlayQueues;
extern cARRAY_CLASS<AudioSound> g_AudioStreams;

// The source pool: names from alGenSources; the voices never outnumber it.
extern ALuint* g_AudioSources;
extern int32_t g_AudioSourceCount;
extern int32_t g_AudioMaxVoices;
extern int32_t g_NextVoiceId;

// An asset's name from the name table; other sounds give their file name.
const char* Audio_SoundName(const AudioSound* sound);

// Reports a pending mixer error as `format` with its code; true when there
// was one.
bool Audio_ReportError(const char* format);
