// The legacy sound system: used when the options do not select the audio
// engine. Every sound of the SOND chunk is a `LegacySound`, loaded into the
// `SoundHardware` back end through the handle table (SoundSystem.h); the
// back end plays WAV data on mixer sources, four per sound in turn, fades
// their volume frame by frame, and plays MP3 (and MIDI, as the MP3 file of
// the same name) through the multimedia commands. The back end also owns
// the mixer device for both sound systems.
#pragma once

#include <cstdint>

#include "audio/al/AL.h"
#include "core/Stream.h"

struct LegacySound {
    LegacySound() { Reset(); }
    ~LegacySound() { Reset(); }
    LegacySound(const LegacySound&) = delete;
    LegacySound& operator=(const LegacySound&) = delete;

    void Reset();
    bool LoadFromSOND(int32_t kind, const char* extension, const char* fileName, int32_t effects,
                      float volume, float pitch, int32_t group, int32_t audioIndex);
    bool LoadFromFile(const char* path, int32_t kind, bool preload);
    int32_t Prepare();
    void PrepareIfPreload();
    void ReleaseHandle();

    int32_t kind = -1;  // 0..3; 3 plays by name through the multimedia commands; -1 none
    char* extension = nullptr;
    char* fileName = nullptr;
    CStream* stream = nullptr;  // the bytes of a sound added from a file
    uint8_t preload = 1;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t handle = -1;
    const uint8_t* audioEntry = nullptr;  // {u32 length, bytes}
    uint32_t audioEntrySize = 0;          // bytes after the length word inside the chunk
    int32_t audioIndex = 0;
};

// The handle, loading the sound into the back end on first use.
int32_t Sound_GetHardwareId(LegacySound* sound);

// A sound loaded into the back end.
struct HardwareSound {
    ALuint buffer = 0;
    ALuint sources[4] = {0, 0, 0, 0};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float volumeStep = 0.0f;
    int32_t fadeFrames = 0;
};

// The marker that stands for the music (sounds of kind 1 and 3).
HardwareSound* const SOUND_HARDWARE_MUSIC = reinterpret_cast<HardwareSound*>(1);

class SoundHardware {
public:
    int32_t Init();
    void Quit();
    HardwareSound* Load(const uint8_t* data, uint32_t size, int32_t handle);
    void Play(HardwareSound* sound, bool loop);
    void Stop(HardwareSound* sound);
    bool Playing(HardwareSound* sound);
    void SetMasterVolume(float v) { masterVolume = v; }
    void SetVolume(HardwareSound* sound, float volume, int32_t milliseconds);
    void PlayMP3(const char* name, bool loop);
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    bool PlayingMP3();
    void Tick();
    // Frees the back-end records (shut-down).
    void FreeSounds();

    float masterVolume = 1.0f;
};

extern SoundHardware* g_SoundHardware;

// Opens (or closes) the mixer device and makes its context current.
bool Mixer_OpenDevice(int32_t count, const char* const* arguments);
bool Mixer_CloseDevice();

// MP3 playback by multimedia commands under aliases "MediaFile%d".
void MP3_Init();
void MP3_Tick();
void MP3_Play(const char* name, bool loop);
void MP3_Stop();
bool MP3_IsOpen();
bool MP3_IsPlaying();
void MP3_SetVolume(float volume);
void MP3_Quit();

// The name the next loaded sound's buffer is given.
void SoundHardware_SetCurrentName(const char* name);
void SoundHardware_LoadHook();
