// Asynchronous buffer saves and loads, alone or in named groups. A request
// copies what it saves when it is made; its work runs on the main thread at
// the next asynchronous stage, and its end reaches the game as event 72
// with {"id", "status", "error"}.
#pragma once

#include <cstdint>

class IBuffer;

// Each returns the request id or -1 (inside a group, -1: the id comes from
// the group's end).
int32_t SaveLoad_Save(IBuffer* buffer, const char* file, int32_t offset, int32_t size);
int32_t SaveLoad_Load(IBuffer* buffer, const char* file, int32_t offset, int32_t size);
void SaveLoad_GroupBegin(const char* name);
int32_t SaveLoad_GroupEnd();
int32_t SaveLoad_GroupOption(const char* option, double real, const char* text);
// Forgets an open group and its pending entries (restart, tests).
void SaveLoad_Reset();
// A buffer is going: pending loads into it are dropped.
void SaveLoad_ForgetBuffer(IBuffer* buffer);
