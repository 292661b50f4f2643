// The CSV reader behind load_csv: a file of lines of comma-separated
// fields, with double quotes around fields that hold commas.
#pragma once

#include <cstdint>

class CDS_Grid;

int32_t CSV_CountFields(const char* line);
// A copy of the text into cell (x, y) when the grid exists and holds it.
void CSV_SetCell(CDS_Grid* grid, int32_t x, int32_t y, const char* text);
bool CSV_FillGrid(char** lines, int32_t count, int32_t gridIndex);
// The index of a new ds_grid holding the file's fields as strings, or -1.
int32_t CSV_Load(const char* name);
// The same for a text in memory.
int32_t CSV_FromText(const char* text);
