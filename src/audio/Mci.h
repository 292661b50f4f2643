// The multimedia command strings of the legacy sound system (MP3 and MIDI
// files through "mpegvideo", the CD drive through "cdaudio"). No such
// devices exist on this platform: every command fails as a command for an
// absent device does, with an error code and no answer, so MP3 playback and
// the CD answer "nothing there".
#pragma once

#include <cstddef>
#include <cstdint>

// Sends a command; the answer (at most answerSize - 1 characters) goes into
// `answer` when the command has one. Returns 0 or an error code.
uint32_t Mci_SendString(const char* command, char* answer, size_t answerSize);
// The text of an error code, into `text`.
void Mci_GetErrorString(uint32_t error, char* text, size_t size);

// Tests stand a scripted device in for the absent ones (null: none).
using MciDevice = uint32_t (*)(const char* command, char* answer, size_t answerSize);
void Mci_SetDevice(MciDevice device);
