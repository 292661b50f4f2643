// The readers of the byte-code chunks (CODE, VARI, FUNC): opcode
// translation of older code entries, and the binding of variable and
// function names into the code's reference chains. Faults in the data
// raise DataFileError; a name that cannot be bound is an aborting error.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"
#include "vm/Code.h"

struct ChunkBody;

// Each reads its chunk through the chunk's reader; the reference chains
// they patch are followed through the whole file but stay inside the code
// chunk.
void VARI_Load(const ChunkBody& chunk, uint32_t formatVersion);
void Func_Load(const ChunkBody& chunk, uint32_t formatVersion);
void Code_LoadLocals(const DataReader& r, uint32_t table);
void Code_TranslateOldOpcodes(const DataReader& r, uint32_t instructions, uint32_t length);
// The CODE chunk: below format 15 every entry's opcodes are translated.
void Code_LoadChunk(const ChunkBody& chunk, uint32_t formatVersion);

// The code entries of the CODE chunk, kept by the pre-pass; code objects
// whose index has no compiled routine bind to them (g_ByteCodeSource).
// Every reference chain of VARI and FUNC stays inside this chunk.
struct CodeEntryTable {
    uint32_t count = 0;
    uint32_t listAt = 0;  // offset of the first entry offset
    uint32_t begin = 0;   // the chunk's body
    uint32_t end = 0;
    int32_t localSlots = 0;  // the game's local-variable slots (VARI)
};
extern CodeEntryTable g_CodeEntries;
void Code_KeepEntries(const DataImage& image, uint32_t body, uint32_t length);
void Code_ForgetEntries();
bool Code_EntryRead(int32_t index, CodeEntry* out);
// After every fix-up: checks that every entry lies inside the chunk and that
// its byte code passes the verifier; raises DataFileError naming the entry.
void Code_VerifyEntries();
