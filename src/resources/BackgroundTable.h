// The background table: backgrounds by index with their names. Indices
// never move; new backgrounds are appended under "__newbackground%d".
#pragma once

#include <cstdint>

class CBackground;
struct ChunkBody;

int32_t Background_GetCount();
bool Background_Exists(int32_t index);
CBackground* Background_GetByIndex(int32_t index);
const char* Background_GetName(int32_t index);
int32_t Background_FindByName(const char* name);

int32_t Background_AddNew();
int32_t Background_Duplicate(int32_t index);
bool Background_Assign(int32_t target, int32_t source);
bool Background_DeleteIndex(int32_t index);
// Flags: remove background (transparent), smooth, preload.
int32_t Background_AddFromFile(const char* path, bool flag1, bool flag2, bool flag3);
bool Background_ReplaceFromFile(int32_t index, const char* path, bool flag1, bool flag2, bool flag3);
int32_t Background_AddAlphaFromFile(const char* path, bool flag);
bool Background_ReplaceAlphaFromFile(int32_t index, const char* path, bool flag);

// Graphics start-up: every background makes its texture.
void Background_InitTextures();
void Background_FreeTable();
bool Background_ReadChunk(const ChunkBody& chunk);
