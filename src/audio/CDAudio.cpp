#include "audio/CDAudio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/Mci.h"

namespace {
// The answer buffer every CD command shares (20 characters offered), the
// command buffer and the field scratch.
char s_Answer[21];
char s_Field[3];

void Send(const char* command) {
    Mci_SendString(command, s_Answer, 20);
}

int32_t AnswerNumber() {
    return std::atoi(s_Answer);
}

// Two characters of the answer at `at` as a number; 0 beyond the answer.
int32_t Field(size_t at) {
    if (std::strlen(s_Answer) < at + 1) return 0;
    std::memcpy(s_Field, s_Answer + at, 2);
    s_Field[2] = 0;
    return std::atoi(s_Field);
}

// Queries that need a disc: the time format switch around the query.
int32_t InMilliseconds(const char* format, const char* query) {
    Send(format);
    const int32_t value = CD_IsPresent() ? (Send(query), AnswerNumber()) : 0;
    Send("set cdaudio time format tmsf wait");
    return value;
}
}  // namespace

void CD_Init() {
    Send("close cdaudio");
    Send("open cdaudio");
}

bool CD_IsPresent() {
    Send("open cdaudio");
    Send("status cdaudio media present");
    return std::strcmp(s_Answer, "true") == 0;
}

int32_t CD_TrackCount() {
    if (!CD_IsPresent()) return 0;
    Send("status cdaudio number of tracks");
    return AnswerNumber();
}

bool CD_IsPlaying() {
    if (!CD_IsPresent()) return false;
    Send("status cdaudio mode");
    return std::strcmp(s_Answer, "playing") == 0;
}

bool CD_IsPaused() {
    if (!CD_IsPresent()) return false;
    Send("status cdaudio mode");
    return std::strcmp(s_Answer, "paused") == 0 || std::strcmp(s_Answer, "stopped") == 0;
}

int32_t CD_GetTrack() {
    Send("set cdaudio time format tmsf wait");
    if (!CD_IsPresent()) return 0;
    Send("status cdaudio position");
    return Field(0);
}

int32_t CD_GetLength() {
    return InMilliseconds("set cdaudio time format ms wait", "status cdaudio length wait");
}

int32_t CD_GetTrackLength(int32_t track) {
    if (track <= 0 || track > CD_TrackCount()) return 0;
    char query[256];
    std::snprintf(query, sizeof query, "status cdaudio length track %d", track);
    return InMilliseconds("set cdaudio time format milliseconds wait", query);
}

int32_t CD_GetPosition() {
    return InMilliseconds("set cdaudio time format milliseconds wait", "status cdaudio position");
}

int32_t CD_GetTrackPosition() {
    Send("set cdaudio time format tmsf wait");
    if (!CD_IsPresent()) return 0;
    Send("status cdaudio position");
    return Field(3) * 60000 + Field(6) * 1000;
}

void CD_Play(int32_t first, int32_t last) {
    if (!CD_IsPresent()) return;
    Send("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    char command[256];
    if (last < CD_TrackCount())
        std::snprintf(command, sizeof command, "play cdaudio from %d to %d", first, last + 1);
    else
        std::snprintf(command, sizeof command, "play cdaudio from %d", first);
    Send(command);
}

void CD_Stop() {
    if (CD_IsPresent()) Send("stop cdaudio");
}
void CD_Pause() {
    if (CD_IsPresent()) Send("pause cdaudio");
}
void CD_Resume() {
    if (CD_IsPresent()) Send("play cdaudio");
}

void CD_SetPosition(int32_t ms) {
    if (!CD_IsPresent()) return;
    Send("set cdaudio time format milliseconds wait");
    char command[256];
    std::snprintf(command, sizeof command, CD_IsPlaying() ? "play cdaudio from %d" : "seek cdaudio to %d",
                  ms);
    Send(command);
    Send("set cdaudio time format tmsf");
}

void CD_SetTrackPosition(int32_t ms) {
    if (!CD_IsPresent() || CD_GetTrack() <= 0) return;
    char position[64];
    std::snprintf(position, sizeof position, "%d:%d:%d", CD_GetTrack(), ms / 60000, (ms % 60000) / 1000);
    Send("set cdaudio time format tmsf wait");
    char command[256];
    std::snprintf(command, sizeof command, "%s%s", CD_IsPlaying() ? "play cdaudio from " : "seek cdaudio to ",
                  position);
    Send(command);
    Send("set cdaudio time format tmsf");
}

void CD_OpenDoor() {
    Send("open cdaudio");
    Send("set cdaudio door open");
}

void CD_CloseDoor() {
    Send("open cdaudio");
    Send("set cdaudio door closed");
}

std::string MCI_command(const char* command) {
    char answer[256] = {};
    if (Mci_SendString(command ? command : "", answer, 255) != 0) return std::string();
    return std::string(answer);
}
