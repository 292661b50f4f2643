// The readers of the byte-code chunks (CODE, VARI, FUNC): opcode
// translation of older code entries, and the binding of variable and
// function names into the code's reference chains. Faults in the data
// raise DataFileError; a name that cannot be bound is an aborting error.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct ChunkBody;

// Each reads its chunk through the chunk's reader; the reference chains
// they patch lie in the code chunk and are followed through the whole file.
void VARI_Load(const ChunkBody& chunk, uint32_t formatVersion);
void Func_Load(const ChunkBody& chunk, uint32_t formatVersion);
void Code_LoadLocals(const DataReader& r, uint32_t table);
void Code_TranslateOldOpcodes(const DataReader& r, uint32_t instructions, uint32_t length);
// The CODE chunk: below format 15 every entry's opcodes are translated.
void Code_LoadChunk(const ChunkBody& chunk, uint32_t formatVersion);
