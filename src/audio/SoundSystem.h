// The legacy sound table (sounds by script index, used when the options do
// not select the audio engine), the handle table through which legacy
// sounds reach the back end, the legacy play, stop and volume front end, and
// the three entry points of the whole sound system that the runtime calls
// whatever engine is selected: start-up, the per-frame update and shut-down.
#pragma once

#include <cstdint>

struct LegacySound;
struct HardwareSound;

// The legacy sound table.
void Sound_Clear();
// The SOND reader's work when the engine is off: `count` slots.
void Sound_ResetTable(int32_t count);
void Sound_AddRecord(int32_t index, const char* name, int32_t kind, const char* extension,
                     const char* fileName, int32_t effects, float volume, float pitch, int32_t group,
                     int32_t audioIndex);
// The AUDO reader's work when the engine is off.
using SoundEntryLookup = const uint8_t* (*)(void* context, int32_t audioIndex, uint32_t* size);
void Wave_Init(SoundEntryLookup entryOf, void* context);
bool Sound_PrepareAll();
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);  // "<undefined>" when it does not exist
int32_t Sound_FindByName(const char* name);
LegacySound* Sound_GetByIndex(int32_t index);
int32_t Sound_GetCount();
int32_t Sound_Add(const char* fileName, int32_t kind, bool preload);
bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload);
bool Sound_Delete(int32_t index);
void Sound_FreeAll();

// The handle table and legacy playing.
int32_t Sound_AddHandle(int32_t kind);
int32_t Sound_LoadFromMemory(const uint8_t* entry, uint32_t size, int32_t kind);
int32_t Sound_LoadFromStream(const uint8_t* bytes, uint32_t size, int32_t kind);
HardwareSound* Sound_HandleSound(int32_t handle);  // null for none
int32_t Sound_HandleCount();
// Frees the back end's records and empties the handle table (shut-down).
void Sound_FreeHandles();
void Sound_Play(const char* fileName, int32_t handle, bool loop);
void Sound_Stop(const char* fileName, int32_t handle);
bool Sound_IsPlaying(const char* fileName, int32_t handle);
void Sound_StopAll();
void Sound_SetVolume(int32_t handle, double volume, int32_t milliseconds);
void Sound_SetMasterVolume(double volume);

// The sound system's entry points.
void Sound_SystemInit();
void Sound_Tick();
bool Sound_SystemQuit();
