// The system's sound output through SDL's audio device: SDL's own thread
// calls the pull for every block the hardware needs.
#include <SDL.h>

#include <cstdio>

#include "platform/AudioOutput.h"

struct PlatformAudioOutput {
    SDL_AudioDeviceID device;
    AudioPullFn pull;
    void* user;
    int32_t channels;
};

namespace {
void Callback(void* user, Uint8* stream, int length) {
    auto* o = static_cast<PlatformAudioOutput*>(user);
    o->pull(o->user, reinterpret_cast<int16_t*>(stream), length / (2 * o->channels));
}
}  // namespace

int32_t PlatformAudio_OutputCount() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return n;
}

PlatformAudioOutput* PlatformAudio_Open(int32_t frequency, int32_t channels, int32_t frames, AudioPullFn pull,
                                        void* user, char* error, size_t errorSize) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::snprintf(error, errorSize, "%s", SDL_GetError());
        return nullptr;
    }
    auto* o = new PlatformAudioOutput{0, pull, user, channels};
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(frames);
    want.callback = Callback;
    want.userdata = o;
    SDL_AudioSpec have{};
    o->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (o->device == 0) {
        std::snprintf(error, errorSize, "%s", SDL_GetError());
        delete o;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return o;
}

void PlatformAudio_Start(PlatformAudioOutput* o) {
    if (o) SDL_PauseAudioDevice(o->device, 0);
}

void PlatformAudio_Close(PlatformAudioOutput* o) {
    if (!o) return;
    SDL_CloseAudioDevice(o->device);  // waits for a callback in progress
    delete o;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
