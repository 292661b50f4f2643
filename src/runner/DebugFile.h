// The debug file beside the game data file: the same name with the
// extension ".zvdebug", a FORM container read whole at load when present.
// Its chunks, all optional:
//
//   DBGI  u32 n, n u32 offsets (0: none) of each code entry's debug table
//         {u32 word count w, w words: pairs {byte-code offset, source position}}
//   SCPT  u32 n, n u32 offsets (0: none) of each code entry's source text,
//         a string record {u32 length, bytes, NUL}
//   INST  u32 n, n u32 offsets of words holding the offset of the name text
//         of each placed instance with creation code (0: none)
//
// Offsets count from the start of the debug file. Everything is read
// through bounds checks: a damaged debug file gives no line information,
// never a read outside it.
#pragma once

#include <cstdint>

// Takes the file's bytes (a memory-manager block, or null) and indexes it.
void DebugFile_Set(uint8_t* bytes, int32_t size);
void DebugFile_Free();
const uint8_t* DebugFile_Bytes();
int32_t DebugFile_Size();
// Entry `index`'s debug table (pairs of words) and source text; false and
// nulls when the file has none for it.
bool DebugFile_DebugTable(int32_t index, uint8_t** words, int32_t* bytes);
const char* DebugFile_SourceText(int32_t index);
// The name of the k-th placed instance with creation code, or null.
const char* DebugFile_InstanceName(int32_t k);
