// Output devices: the connection to the sound hardware and the thread that
// keeps it fed. The thread asks the mixer for blocks of frames in the
// device's format (MixData) and then advances the playing sources by the
// same block (UpdateSources).
//
// `ALCdevice_output` plays through the system's output (the platform's
// audio device); `ALCdevice_null` is the silent device, which keeps time in
// whole updates of 1600 frames so that sources still advance and end when
// there is no sound hardware. alcOpenDevice tries the system's output first
// and falls back to the silent device.
//
// Tests choose the device (ALC_SetOutputChoice) and may watch every mixed
// block (ALC_SetCaptureHook); a manual device has no thread at all and
// mixes only when ALC_Render asks, so that a test decides exactly which
// frames are mixed when.
#pragma once

#include <cstdint>

#include "audio/al/AL.h"
#include "core/Thread.h"

struct PlatformAudioOutput;

struct ALCdevice_struct {
    ALCdevice_struct();
    virtual ~ALCdevice_struct();
    virtual void Open(const char* name) {}
    virtual void Close() {}
    virtual void Reset() {}
    virtual void StartPlayback() {}
    virtual void StopPlayback() {}
    virtual void CaptureClose() {}
    virtual void CaptureStart() {}
    virtual void CaptureStop() {}
    virtual void CaptureSamples(void* buffer, int32_t count) {}
    virtual int32_t CaptureAvailable() { return 0; }

    int32_t openCount = 0;
    ALenum format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    int32_t updateSize = 1600;  // frames
    int32_t updateCount = 1;
    uint32_t listenerMask = 1;
    int32_t speakerCount = 2;
    int32_t speakerMap[9] = {};  // speaker slot -> channel id
    float panning[512][9] = {};  // panning direction -> gain per channel id
};

enum ALOutputChoice : int32_t {
    AL_OUTPUT_SYSTEM,  // the system's output, else the silent device
    AL_OUTPUT_SILENT,  // the silent device, paced in real time
    AL_OUTPUT_MANUAL,  // a silent device without a thread: ALC_Render mixes
};
void ALC_SetOutputChoice(ALOutputChoice choice);
ALOutputChoice ALC_GetOutputChoice();

// Called with every mixed block (interleaved 16-bit frames), on the thread
// that mixed it; null turns it off.
using ALCaptureHook = void (*)(void* user, const int16_t* frames, int32_t count, int32_t channels);
void ALC_SetCaptureHook(ALCaptureHook hook, void* user);

// A manual device's block: `frames` frames into `out` (device channels).
void ALC_Render(ALCdevice* device, int16_t* out, int32_t frames);

// The mixer's side, in ALu.cpp. Both take the current context's critical
// section; without a current context they do nothing (out is untouched).
void MixData(ALCdevice* device, void* out, int32_t frames);
void UpdateSources(ALCdevice* device, int32_t frames);
// Both, holding the critical section across them, so that no game-thread
// call sees a block mixed but not yet accounted for.
void ALC_MixAndUpdate(ALCdevice* device, void* out, int32_t frames);
void InitPanning(ALCdevice* device);
// Configuration of the mixer ("layout" of the speakers): every lookup gives
// its default unless a test installs a source of settings.
using ALConfigSource = const char* (*)(const char* section, const char* key);
void ALC_SetConfigSource(ALConfigSource source);
