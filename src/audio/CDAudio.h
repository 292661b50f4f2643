// The audio CD drive, driven by multimedia command strings to the device
// "cdaudio", and the raw command built-in. Every query and control asks
// whether a disc is present first; without a drive (always, on this
// platform) each query answers 0 or false and each control does nothing.
// These work whether or not audio is on.
#pragma once

#include <cstdint>
#include <string>

void CD_Init();
bool CD_IsPresent();
int32_t CD_TrackCount();
bool CD_IsPlaying();
bool CD_IsPaused();
int32_t CD_GetTrack();
int32_t CD_GetLength();
int32_t CD_GetTrackLength(int32_t track);
int32_t CD_GetPosition();
int32_t CD_GetTrackPosition();
void CD_Play(int32_t first, int32_t last);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int32_t milliseconds);
void CD_SetTrackPosition(int32_t milliseconds);
void CD_OpenDoor();
void CD_CloseDoor();
// Sends the text unchanged; the answer, empty when there is none.
std::string MCI_command(const char* command);
