// What the resources need of the data-file loader: their chunk readers are
// installed through the loader's `Chunk_SetReader` (handed in, since the
// runner sits above this area), and the project's version-2 flag, which
// changes the sprite and background records, "#" in drawn text and the
// culling of sprites.
#pragma once

#include "runner/ChunkDispatch.h"

using ChunkSetReaderFn = bool (*)(const char* tag, ChunkReader reader, ChunkReset reset);

// Installs the SPRT, BGND and FONT readers, the resource queries the
// execution core asks through its services and the sprites' side of the
// collision tests; `version2` answers the flag of the loaded file's header.
void Resources_InstallChunkReaders(ChunkSetReaderFn setReader, bool (*version2)());

// The version-2 flag of the loaded project (false before a file is read).
bool Resources_Version2();
extern bool (*g_ResourcesVersion2)();

// The number of the frame being drawn (glyph-cache cells remember when they
// were last used); the runner installs its frame counter.
int32_t Resources_FrameNumber();
extern int32_t (*g_ResourcesFrameNumber)();

// A copy of a resource's name for its table (the empty name for null),
// charged to the table's memory tag.
char* Resources_CopyName(const char* text, const char* tag);
