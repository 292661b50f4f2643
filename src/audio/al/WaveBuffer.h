// Mixer buffers over RIFF WAVE images and raw PCM held in memory. The
// buffers refer to the bytes in place: the image must outlive the buffer
// (the game data file's audio entries do).
#pragma once

#include <cstdint>

#include "audio/al/AL.h"

// A new buffer holding the samples of the image's "data" chunk, or 0 for an
// image that is not 8- or 16-bit PCM of one or two channels.
ALuint CreateBufferFromWave(const void* image, uint32_t size);
// A new buffer over the given PCM bytes, or 0.
ALuint CreateBufferFromPCM(const void* data, uint32_t size, int32_t channels, int32_t bits, uint32_t rate);
