// The sprite table: sprites by index with their names and a name map.
// Indices never move; a deleted sprite leaves an empty slot and new sprites
// are appended under "__newsprite%d".
#pragma once

#include <cstdint>

class CSprite;
struct ChunkBody;

int32_t Sprite_GetCount();
bool Sprite_Exists(int32_t index);
CSprite* Sprite_GetByIndex(int32_t index);
// "<undefined>" for an index that names no sprite.
const char* Sprite_GetName(int32_t index);
int32_t Sprite_FindByName(const char* name);

int32_t Sprite_AddNew();
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t target, int32_t source);
bool Sprite_Delete(int32_t index);
// Loaders from local files (save area first, then the game's files) and
// from http:// or https:// addresses. The flags are precise, remove
// background, smooth and preload.
int32_t Sprite_AddFromFile(const char* path, int frames, bool flag1, bool flag2, bool flag3, bool flag4, int xo,
                           int yo);
bool Sprite_ReplaceFromFile(int32_t index, const char* path, int frames, bool flag1, bool flag2, bool flag3,
                            bool flag4, int xo, int yo);
int32_t Sprite_AddAlphaFromFile(const char* path, int frames, bool flag1, bool flag4, int xo, int yo);
bool Sprite_ReplaceAlphaFromFile(int32_t index, const char* path, int frames, bool flag1, bool flag4, int xo, int yo);

// Marks every instance of the current room drawn with the sprite for a
// bounding-box update.
void Sprite_InvalidateInstances(int32_t index);

// Graphics start-up: every sprite makes its textures and page items.
void Sprite_InitTextures();
void Sprite_FreeTable();
bool Sprite_ReadChunk(const ChunkBody& chunk);
