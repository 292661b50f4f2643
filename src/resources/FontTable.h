// The font table: fonts by index with their resource names. Indices never
// move: a deleted font leaves an empty slot, and fonts added at run time go
// after the last slot (the arrays grow five slots at a time).
#pragma once

#include <cstdint>

class CFontTS;
struct ChunkBody;

int32_t Font_GetCount();
bool Font_Exists(int32_t index);
CFontTS* Font_GetByIndex(int32_t index);
// "<undefined>" for an index that names no font.
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
// Appends `font` under "__newfont%d"; returns its index.
int32_t Font_Add(CFontTS* font);
// Puts `font` into slot `index` (deleting the font there); false for an
// index outside the table, which leaves `font` to the caller.
bool Font_Replace(int32_t index, CFontTS* font);
bool Font_Delete(int32_t index);
// Gives every font its own texture (graphics start-up, before fonts are
// added at run time).
void Font_InitTextures();
// Deletes every font and name.
void Font_FreeTable();

// The FONT chunk: {count, count x record offset}; offset 0 leaves a slot
// empty. Raises DataFileError for offsets outside the file.
bool Font_ReadChunk(const ChunkBody& chunk);
