// The readers of the byte-code chunks (CODE, VARI, FUNC): opcode
// translation of older code entries, and the binding of variable and
// function names into the code's reference chains. Faults in the data
// raise DataFileError; a name that cannot be bound is an aborting error.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

void VARI_Load(const DataImage& image, uint32_t body, uint32_t length, uint32_t formatVersion);
void Func_Load(const DataImage& image, uint32_t body, uint32_t length, uint32_t formatVersion);
void Code_LoadLocals(const DataImage& image, uint32_t table);
void Code_TranslateOldOpcodes(const DataImage& image, uint32_t instructions, uint32_t length);
// The CODE chunk: below format 15 every entry's opcodes are translated.
void Code_LoadChunk(const DataImage& image, uint32_t body, uint32_t formatVersion);
