#include "audio/OpenALLoopback.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

struct PeerScene {
    ALCdevice* device;
    ALCcontext* context;
    ALuint buffer;
    std::vector<ALuint> sources;
    LPALCRENDERSAMPLESSOFT render;
};

PeerScene* Peer_Create(int32_t voices, const int16_t* samples, int32_t frames, int32_t rate,
                       const float* positions, float reference, float maximum) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto* scene = new PeerScene{};
    scene->render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    scene->device = open(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,           ALC_FREQUENCY,   48000,
                                 ALC_MONO_SOURCES,         voices + 16,     0};
    scene->context = alcCreateContext(scene->device, attributes);
    alcMakeContextCurrent(scene->context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALfloat orientation[6] = {0, 0, 1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alGenBuffers(1, &scene->buffer);
    alBufferData(scene->buffer, AL_FORMAT_MONO16, samples, frames * 2, rate);
    scene->sources.resize(static_cast<size_t>(voices));
    alGenSources(voices, scene->sources.data());
    for (int32_t i = 0; i < voices; ++i) {
        const ALuint s = scene->sources[static_cast<size_t>(i)];
        alSourcei(s, AL_BUFFER, static_cast<ALint>(scene->buffer));
        alSourcei(s, AL_LOOPING, AL_TRUE);
        alSourcef(s, AL_REFERENCE_DISTANCE, reference);
        alSourcef(s, AL_MAX_DISTANCE, maximum);
        alSource3f(s, AL_POSITION, positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
        alSourcePlay(s);
    }
    return scene;
}

void Peer_Render(PeerScene* scene, int16_t* out, int32_t frames) {
    scene->render(scene->device, out, frames);
}

void Peer_Destroy(PeerScene* scene) {
    alDeleteSources(static_cast<ALsizei>(scene->sources.size()), scene->sources.data());
    alDeleteBuffers(1, &scene->buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(scene->context);
    alcCloseDevice(scene->device);
    delete scene;
}

const char* Peer_Version() {
    return alGetString(AL_VERSION);
}
