// The two passes over the data file: the start-up pre-pass (`Code_Load`:
// header, string table, byte-code chunks) and the chunk dispatcher
// (`Chunk_Dispatch`), which hands every chunk to its reader in file order.
//
// Chunks whose readers belong to other areas (sprites, fonts, audio,
// textures, shaders, ...) are read by readers those areas install with
// `Chunk_SetReader`; a chunk the runtime knows but has no reader for yet is
// skipped with a trace line. A tag the runtime does not know at all makes
// the load fail, as does any offset or count that points outside the file.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct ChunkBody {
    const DataImage& image;
    uint32_t body;    // offset of the first body byte
    uint32_t length;  // body length
    const char* tag;

    // The checked reader confined to this chunk's body.
    DataReader Reader() const { return DataReader(image, tag, body, body + length); }
};

// A reader's result is traced but does not stop the load; faults in the
// data raise DataFileError.
//
// How a reader must read: only through `chunk.Reader()`, never through the
// image's bytes or a reader of the whole file. Its lists, records and
// fields must lie inside its own chunk, so a count or offset that is cut
// short or damaged raises DataFileError instead of reading the next
// chunk's bytes as its own; strings (kept in STRG) are still found
// anywhere in the file by `Text` and `StringField`. A reference into
// another chunk (a texture-page item in TPAG) goes through
// `reader.File()`, and a record handed to another area's loader goes with
// the reader, not as a pointer and the file's size. Sizes computed from a
// count read from the file are computed in 64 bits and checked against the
// window before anything is allocated for them.
using ChunkReader = bool (*)(const ChunkBody& chunk);
// Empties a reader's table before the chunks are read.
using ChunkReset = void (*)();

// Installs (or, with nulls, removes) the reader of a known tag. False for a
// tag the dispatcher does not know.
bool Chunk_SetReader(const char* tag, ChunkReader reader, ChunkReset reset);
// The reader and reset installed for a tag (nulls when none); false for a
// tag the dispatcher does not know.
bool Chunk_GetReader(const char* tag, ChunkReader* reader, ChunkReset* reset);

// The pre-pass of the start-up step "Get Resolution". Reads the header,
// keeps the string table and notes byte code; raises DataFileError.
void Code_Load(const DataImage& image);

// Runs the table resets and every reader. Returns false when a chunk tag
// was unknown (the other chunks are still read); raises DataFileError.
bool Chunk_Dispatch(const DataImage& image);

// The string table of the STRG chunk: offsets of the records.
struct StringTable {
    uint32_t count = 0;
    uint32_t listAt = 0;  // offset of the first record offset
};
extern StringTable g_StringTable;

// The global initialisation code indices of the GLOB chunk.
struct GlobalInitList {
    uint32_t count = 0;
    uint32_t listAt = 0;  // offset of the first code index
};
extern GlobalInitList g_GlobalInits;
int32_t GlobalInit_CodeIndex(uint32_t i);

// Whether the pre-pass met a CODE chunk (byte code in the data file).
extern bool g_ByteCodePresent;
