// The legacy back end: WAV sounds on four mixer sources each, played in
// turn; volume fades frame by frame; MP3 and MIDI through the multimedia
// commands; and the mixer device that both sound systems use.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioServices.h"
#include "audio/LegacySound.h"
#include "audio/Mci.h"
#include "audio/SoundSystem.h"
#include "audio/al/WaveBuffer.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"

SoundHardware* g_SoundHardware = nullptr;

namespace {
bool s_Initialised = false;
char s_MusicName[256] = "";
float s_MusicVolume = 1.0f;
float s_MusicStep = 0.0f;
int32_t s_MusicFrames = 0;
char* s_CurrentName = nullptr;
int32_t s_Alias = 0;
char s_MciError[1024] = "";
ALCdevice* s_Device = nullptr;
ALCcontext* s_Context = nullptr;

void CheckError() {
    if (const ALenum e = alGetError()) g_DebugConsole->Output("AL Error : %08x(%d)\n", e, e);
}

// Sends a command; a failure prints `message` with the multimedia text
// (after `subject` when it has one).
uint32_t Send(const char* command, char* answer, size_t size, const char* message, const char* subject) {
    const uint32_t error = Mci_SendString(command, answer, size);
    if (error) {
        Mci_GetErrorString(error, s_MciError, sizeof s_MciError);
        if (subject)
            g_DebugConsole->Output(message, subject, s_MciError);
        else
            g_DebugConsole->Output(message, s_MciError);
    }
    return error;
}
}  // namespace

void SoundHardware_SetCurrentName(const char* name) {
    Memory_Free(s_CurrentName);
    s_CurrentName = String_Duplicate(name ? name : "");
}

void SoundHardware_LoadHook() {}

bool Mixer_OpenDevice(int32_t, const char* const*) {
    if (s_Context) return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (alcMakeContextCurrent(context)) {
        s_Device = device;
        s_Context = context;
        return true;
    }
    alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
}

bool Mixer_CloseDevice() {
    if (!s_Context || !alcMakeContextCurrent(nullptr)) return false;
    ALCdevice* device = alcGetContextsDevice(s_Context);
    alcDestroyContext(s_Context);
    s_Context = nullptr;
    if (ALCdevice_GetOpenCount(device) != 0 || !alcCloseDevice(device)) return false;
    s_Device = nullptr;
    return true;
}

int32_t SoundHardware::Init() {
    if (g_NoAudio) return 0;
    MP3_Init();
    s_Initialised = true;
    s_MusicName[0] = 0;
    const char* none[] = {""};
    Mixer_OpenDevice(0, none);
    CheckError();
    return 0;
}

void SoundHardware::FreeSounds() {
    Sound_FreeHandles();
}

void SoundHardware::Quit() {
    if (!s_Initialised) return;
    Audio_Quit();
    FreeSounds();
    Mixer_CloseDevice();
    MP3_Quit();
    s_Initialised = false;
    Memory_Free(s_CurrentName);
    s_CurrentName = nullptr;
}

HardwareSound* SoundHardware::Load(const uint8_t* data, uint32_t size, int32_t) {
    if (g_NoAudio) return nullptr;
    const ALuint buffer = CreateBufferFromWave(data, size);
    if (buffer == 0) {
        g_DebugConsole->Output("error on loading sfx\n");
        return nullptr;
    }
    if (const ALenum e = alGetError()) {
        g_DebugConsole->Output("AL error on load %08x(%d)\n", e, e);
        return nullptr;
    }
    auto* s = new HardwareSound();
    s->buffer = buffer;
    alGenSources(4, s->sources);
    CheckError();
    for (ALuint source : s->sources) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        CheckError();
        alBufferName(buffer, s_CurrentName);
        CheckError();
    }
    return s;
}

void SoundHardware::Play(HardwareSound* s, bool loop) {
    if (g_NoAudio || !s || s == SOUND_HARDWARE_MUSIC) return;
    const ALuint source = s->sources[s->nextSource];
    s->nextSource = (s->nextSource + 1) % 4;
    alSourcef(source, AL_GAIN, s->volume * masterVolume);
    CheckError();
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    CheckError();
    alSourcePlay(source);
    CheckError();
}

void SoundHardware::Stop(HardwareSound* s) {
    if (g_NoAudio || !s || s == SOUND_HARDWARE_MUSIC) return;
    for (ALuint source : s->sources) {
        alSourceStop(source);
        CheckError();
    }
}

bool SoundHardware::Playing(HardwareSound* s) {
    if (g_NoAudio || !s || s == SOUND_HARDWARE_MUSIC) return false;
    for (ALuint source : s->sources) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        CheckError();
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void SoundHardware::SetVolume(HardwareSound* s, float volume, int32_t milliseconds) {
    if (g_NoAudio || !s) return;
    const int32_t frames = Audio_FadeFrames(milliseconds);
    if (s == SOUND_HARDWARE_MUSIC) {
        s_MusicStep = (volume - s_MusicVolume) / static_cast<float>(frames);
        s_MusicFrames = frames;
    } else {
        s->volumeStep = (volume - s->volume) / static_cast<float>(frames);
        s->fadeFrames = frames;
    }
}

void SoundHardware::PlayMP3(const char* name, bool loop) {
    if (g_NoAudio) return;
    if (s_MusicName[0]) StopMusic();
    std::snprintf(s_MusicName, sizeof s_MusicName, "%s", name ? name : "");
    MP3_Play(s_MusicName, loop);
}

void SoundHardware::PlayMIDI(const char* name, bool loop) {
    if (g_NoAudio) return;
    if (s_MusicName[0]) StopMusic();
    std::snprintf(s_MusicName, sizeof s_MusicName, "%s", name ? name : "");
    const size_t n = std::strlen(s_MusicName);
    if (n >= 3) std::memcpy(s_MusicName + n - 3, "mp3", 3);
    MP3_Play(s_MusicName, loop);
}

void SoundHardware::StopMusic() {
    if (g_NoAudio) return;
    s_MusicName[0] = 0;
    MP3_Stop();
}

bool SoundHardware::PlayingMP3() {
    return !g_NoAudio && MP3_IsPlaying();
}

void SoundHardware::Tick() {
    if (g_NoAudio) return;
    Audio_CheckError("SoundHardware::Tick");
    MP3_Tick();
    for (int32_t h = 0; h < Sound_HandleCount(); ++h) {
        HardwareSound* s = Sound_HandleSound(h);
        if (!s || s == SOUND_HARDWARE_MUSIC || s->fadeFrames <= 0) continue;
        s->volume = std::clamp(s->volume + s->volumeStep, 0.0f, 1.0f);
        --s->fadeFrames;
        for (ALuint source : s->sources) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcef(source, AL_GAIN, s->volume * masterVolume);
        }
    }
    if (s_MusicFrames >= 1) {
        --s_MusicFrames;
        s_MusicVolume += s_MusicStep;
        MP3_SetVolume(s_MusicVolume);
    }
}

void MP3_Init() {
    alInitLegacy();
}
void MP3_Tick() {}

void MP3_Play(const char* name, bool loop) {
    char path[1024];
    if (name[0] == '\\' || name[0] == '/') {
        std::snprintf(path, sizeof path, "%s", name);
    } else {
        const char* dir = g_AudioServices.gameDirectory ? g_AudioServices.gameDirectory() : "";
        std::snprintf(path, sizeof path, "%s%s", dir ? dir : "", name);
    }
    ++s_Alias;
    char command[1300];
    char answer[16];
    std::snprintf(command, sizeof command, "open \"%s\" type mpegvideo alias MediaFile%d", path, s_Alias);
    Send(command, answer, sizeof answer, "error opening mp3 file %s - %s\n", path);
    std::snprintf(command, sizeof command, "set MediaFile%d time format milliseconds", s_Alias);
    Send(command, answer, sizeof answer, "error opening set file time format for %s - %s\n", path);
    std::snprintf(command, sizeof command, "set MediaFile%d seek exactly on", s_Alias);
    Send(command, answer, sizeof answer, "error opening set file seek exactly for %s - %s\n", path);
    std::snprintf(command, sizeof command, loop ? "play MediaFile%d repeat" : "play MediaFile%d", s_Alias);
    Send(command, answer, sizeof answer, "error playing file for %s - %s\n", path);
    MP3_SetVolume(s_MusicVolume);
}

void MP3_Stop() {
    if (s_Alias == 0 || !MP3_IsOpen()) return;
    char command[128];
    char answer[16];
    std::snprintf(command, sizeof command, "seek MediaFile%d to start", s_Alias);
    Send(command, answer, sizeof answer, "error stopping mp3 file seeking - %s\n", nullptr);
    std::snprintf(command, sizeof command, "stop MediaFile%d", s_Alias);
    Send(command, answer, sizeof answer, "error stopping mp3 - %s\n", nullptr);
    std::snprintf(command, sizeof command, "close MediaFile%d", s_Alias);
    Send(command, answer, sizeof answer, "error closing mp3 - %s\n", nullptr);
    s_Alias = 0;
}

namespace {
// "status MediaFile%d mode": the answer, empty on an error.
void Mode(char* answer, size_t size) {
    char command[128];
    std::snprintf(command, sizeof command, "status MediaFile%d mode", s_Alias);
    answer[0] = 0;
    if (Send(command, answer, size, "error getting mp3 status - %s\n", nullptr)) answer[0] = 0;
}
}  // namespace

bool MP3_IsOpen() {
    char answer[1024];
    Mode(answer, sizeof answer);
    return strcasecmp(answer, "playing") == 0 || strcasecmp(answer, "paused") == 0;
}

bool MP3_IsPlaying() {
    char answer[1024];
    Mode(answer, sizeof answer);
    return strcasecmp(answer, "playing") == 0;
}

void MP3_SetVolume(float v) {
    if (s_Alias == 0) return;
    const int32_t level = static_cast<int32_t>(std::clamp(v * 1000.0f, -2.0e9f, 2.0e9f));
    char command[128];
    char answer[16];
    std::snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", s_Alias, level);
    if (const uint32_t error = Mci_SendString(command, answer, sizeof answer)) {
        Mci_GetErrorString(error, s_MciError, sizeof s_MciError);
        g_DebugConsole->Output("error setting mp3 volume to %g(%d) - %s\n", v, level, s_MciError);
    }
}

void MP3_Quit() {
    MP3_Stop();
    alQuitLegacy();
}
