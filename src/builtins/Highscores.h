// The ten-place highscore table and its file "hiscore.dat" in the save area.
//
// The table stays sorted, highest score first, as long as it changes only
// through Score_Add and Score_Clear. The file: "HISC", the file's total size
// (u32), then ten place records {u32 name length n, n bytes of name, 0xF0
// padding to a multiple of four, u32 score}; a place without a name is
// written as length 0 and score 0. It is written back at shut-down when
// the table changed.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t SCORE_PLACES = 10;
constexpr uint32_t SCORE_MAX_NAME = 256;

void Score_SetEntry(int32_t place, const char* name, int32_t score);
// Places outside 1..10 read as score 0 and no name.
int32_t Score_GetValue(int32_t place);
const char* Score_GetName(int32_t place);  // may be null
void Score_Add(const char* name, int32_t score);
void Score_Clear();
void Score_SetNobodyName(const char* name);
bool Score_Changed();
void Score_ShowTable();

// The file's bytes for the table, and the table read from bytes (false,
// and the table unchanged, when they are no highscore file).
std::vector<uint8_t> Score_Encode();
bool Score_Decode(const uint8_t* bytes, int32_t size);

void Score_Save(const char* name);
void Score_Load(const char* name);
void Score_LoadFile();
void Score_SaveIfChanged();
