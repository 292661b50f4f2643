// The system's sound output: a device that a thread of its own keeps fed by
// pulling blocks of interleaved signed 16-bit frames from a callback.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatformAudioOutput;

// Fills `frames` frames at `out`; called on the output's own thread.
using AudioPullFn = void (*)(void* user, int16_t* out, int32_t frames);

// The output devices the system lists; -1 when it cannot tell (the default
// device may open all the same).
int32_t PlatformAudio_OutputCount();

// Opens the system's default output for 16-bit frames of `channels`
// channels at `frequency` Hz, pulled in blocks of about `frames` frames
// (converted by the system when the hardware wants another format). Null,
// with the reason in `error`, when there is no output.
PlatformAudioOutput* PlatformAudio_Open(int32_t frequency, int32_t channels, int32_t frames, AudioPullFn pull,
                                        void* user, char* error, size_t errorSize);
// Starts the pulls.
void PlatformAudio_Start(PlatformAudioOutput* output);
// Stops the pulls (waiting for one in progress) and closes the output.
void PlatformAudio_Close(PlatformAudioOutput* output);
