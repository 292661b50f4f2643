// The localisation table of the LANG chunk. Its texts point into the data
// file; nothing else in the runtime reads it, it is kept for the run.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct LanguageRecord {
    const char* name;
    const char* second;
    const char** texts;  // one per entry
};

struct LanguageTable {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    const char** entryIds = nullptr;
    LanguageRecord* languages = nullptr;
    int32_t current = -1;  // -1 without languages, 0 after a table was read
};

extern LanguageTable g_Languages;

struct ChunkBody;
void Language_LoadChunk(const ChunkBody& chunk);
void Language_Free();
