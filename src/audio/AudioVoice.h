// A voice: one source of the pool bound to a playing sound. Voices are
// made on demand up to the pool's size, each keeping the source of its
// position in the voice list, and are only ever removed all together.
#pragma once

#include <cstdint>

struct AudioEmitter;

struct AudioVoice {
    uint8_t loop = 0;
    uint8_t active = 0;         // playing, paused or being stopped
    int32_t softStop = 0;       // 0, or frames since a soft stop began (1..3)
    uint8_t streamed = 0;       // plays through a stream channel
    uint8_t stopRequested = 0;  // an immediate stop was asked for
    int32_t sourceIndex = -1;   // index into the source pool = position in the voice list
    int32_t voiceId = 0;        // 400000 and up
    int32_t soundId = 0;
    float priority = 1.0f;  // lower is stolen first
    float pitch = 1.0f;
    float gain = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    int32_t syncGroup = -1;
    uint32_t listenerMask = 1;
    AudioEmitter* emitter = nullptr;
};

constexpr float AUDIO_SOFT_STOP_PRIORITY = -1000000000.0f;
