// The audio engine: sound assets and their ids, voices from a pool of mixer
// sources, emitters and the listener, gains, pitches and positions, audio
// groups, buffer sounds, play queues, streams, recording and sync groups.
//
// Audio ids are plain integers: 0 .. assets-1 a sound asset; 100000 and up
// a buffer sound; 200000 .. 299999 a play queue; 300000 .. 399999 a stream;
// 400000 and up a playing voice (ids never reused). An operation given an id
// below 400000 acts on the sound (and, where it says so, on every voice of
// it); from 400000 on one voice.
//
// Everything here runs on the game thread. The mixer's own thread, the
// stream threads and the audio-group loader see the engine's sources only
// through the mixer's operations, which take its critical section.
#pragma once

#include <cstdint>

#include "audio/AudioSound.h"

struct AudioVoice;
struct AudioEmitter;

// The options chunk's choice of this engine over the legacy sound system,
// and the "-noaudio" switch, under which nearly every operation does
// nothing.
extern bool g_UseNewAudio;
extern bool g_NoAudio;

constexpr int32_t AUDIO_BUFFER_SOUND_BASE = 100000;
constexpr int32_t AUDIO_QUEUE_BASE = 200000;
constexpr int32_t AUDIO_STREAM_BASE = 300000;
constexpr int32_t AUDIO_FIRST_VOICE_ID = 400000;

// Assets and ids.
// The SOND reader's work: the asset table gets `count` slots; the records
// arrive one by one (a null name: an empty slot).
void Audio_ResetAssets(int32_t count);
void Audio_ClearAssets();
void Audio_AddAsset(int32_t index, const char* name, const char* fileName, int32_t kind, float volume,
                    int32_t group, int32_t audioIndex);
// The AUDO reader (the data file's for group 0, a group file's otherwise):
// every asset of `group` gets its entry, `entryOf`(index) giving the entry's
// bytes (null for none) and how many of them lie inside the chunk.
using AudioEntryLookup = const uint8_t* (*)(void* context, int32_t audioIndex, uint32_t* size);
void Audio_WAVs(int32_t group, AudioEntryLookup entryOf, void* context);
void Audio_PrepareAll();
AudioSound* Audio_GetSound(int32_t id);
int32_t Audio_AssetCount();
bool Audio_IsQueueId(int32_t id);
bool Audio_IsStreamId(int32_t id);
bool Audio_Exists(int32_t id);
int32_t Audio_GetType(int32_t id);
const char* Audio_GetName(int32_t id);  // "<undefined>" for none
int32_t Audio_FindByName(const char* name);
int32_t Audio_GetAssetCount();
const char* Audio_GetAssetName(int32_t index);
float Audio_GetSoundGain(int32_t id);
// "OpenAL error: %d (%s)\n" for a pending mixer error, with the label.
void Audio_CheckError(const char* label);

// The engine's life.
void Audio_Init();
void Audio_Quit();
void Audio_Tick();
int32_t Audio_GetSystem();
const char* Audio_GetDeviceName();
void Audio_SetChannelCount(int32_t n);
int32_t Audio_SourceCount();

// Playing. Each returns the new voice id, -1 when no voice could be had or
// the engine is off, 0 when the sound does not exist or its group is not
// loaded.
int32_t Audio_PlaySimple(int32_t soundId, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double falloffReference,
                          double falloffMaximum, double falloffFactor, int32_t loop, double priority);
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, double priority);
AudioVoice* Audio_AllocVoice(int32_t soundId, double priority);
bool Audio_StartVoice(AudioSound* sound, AudioVoice* voice);
int32_t Audio_TakeVoiceId();

// Stopping, pausing, resuming.
void Audio_StopVoice(AudioVoice* voice, bool immediate);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);
void Audio_ReleaseVoice(AudioVoice* voice);
void Audio_VoicePause(AudioVoice* voice);
void Audio_VoiceResume(AudioVoice* voice);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();

// Voices.
int32_t Audio_VoiceCount();
AudioVoice* Audio_VoiceAt(int32_t index);
AudioVoice* Audio_FindVoiceById(int32_t voiceId);
AudioVoice* Audio_FindVoiceBySound(int32_t soundId);
bool Audio_IsVoiceAlive(const AudioVoice* voice);
bool Audio_IsVoicePaused(const AudioVoice* voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
ALuint Audio_Source(const AudioVoice* voice);  // the voice's mixer source, 0 for none

// Gain, pitch, length and track position.
void Audio_SetGain(int32_t id, double gain, int32_t milliseconds);
double Audio_GetGain(int32_t id);
void Audio_SetPitch(int32_t id, double pitch);
double Audio_GetPitch(int32_t id);
double Audio_GetLength(int32_t id);
void Audio_SetTrackPos(int32_t id, double seconds);
double Audio_GetTrackPos(int32_t id);
void Audio_VoiceSetGain(AudioVoice* voice, double gain, int32_t milliseconds);
void Audio_VoiceApplyGain(AudioVoice* voice);
void Audio_SoundApplyGain(int32_t soundId);
// Frames of a fade of `milliseconds` at the current frame speed (at least 1).
int32_t Audio_FadeFrames(int32_t milliseconds);

// Audio groups (the group table is AudioGroup.h).
void Audio_GroupSetGain(int32_t group, double gain, int32_t milliseconds);
void Audio_StopGroup(int32_t group);
bool Audio_GroupHasNoVoices(int32_t group);

// Buffer sounds, play queues, streams, recording, sync groups.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channels);
int32_t Audio_QueueBufferSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t id);
void Audio_ProcessQueue(AudioVoice* voice, int32_t queueId, bool shutdown);
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
int32_t Audio_GetRecorderCount();
int32_t Audio_GetRecorderInfo(int32_t device);
int32_t Audio_StartRecording(int32_t device);
int32_t Audio_StopRecording(int32_t recorder);
void Audio_StopAllRecording();
void Audio_DeliverRecordings();
void Audio_ProcessQueues();
int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t group);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
double Audio_GetSyncGroupTrackPos(int32_t group);
bool Audio_IsSyncGroupPlaying(int32_t group);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_FreeRuntimeSounds();  // buffer sounds, queues and streams (shut-down)
// A streamed sound's file, resolved against the game's directory on first
// play: false when it is not there.
bool Audio_ResolveStreamPath(AudioSound* sound);

// The debug overlay.
void Audio_SetDebug(bool on);
void Audio_SetSyncGroupDebug(int32_t group);
void Audio_DrawDebugOverlay();
void Audio_DrawSyncGroupDebug();
