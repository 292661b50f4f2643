// Quotes: a field that begins with a double quote (at the start of the line
// or right after a comma) is quoted until a quote that is followed by a comma
// or the end of the line; inside, a comma is text and two quotes give one.
#include "builtins/CsvLoad.h"

#include <cstring>
#include <string>

#include "builtins/TextLines.h"
#include "core/DsGrid.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/String.h"
#include "files/FileLocations.h"

namespace {

// Walks a line by the quote rules, handing every finished field to `store`
// (with its number); returns the number of fields.
template <typename Store>
int32_t WalkFields(const char* line, Store store) {
    std::string field;
    int32_t number = 0;
    bool quoted = false, afterComma = true, pendingQuote = false;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        if (c == ',' && !quoted) {
            store(number++, field);
            field.clear();
            afterComma = true;
            pendingQuote = false;
            continue;
        }
        if (c == '"') {
            if (quoted && (p[1] == ',' || p[1] == '\0')) {
                quoted = false;
            } else if (afterComma) {
                quoted = true;
            } else if (pendingQuote) {
                field += '"';
                pendingQuote = false;
            } else {
                pendingQuote = true;
            }
        } else {
            field += c;
            pendingQuote = false;
        }
        afterComma = false;
    }
    store(number++, field);
    return number;
}

}  // namespace

int32_t CSV_CountFields(const char* line) {
    return WalkFields(line ? line : "", [](int32_t, const std::string&) {});
}

void CSV_SetCell(CDS_Grid* grid, int32_t x, int32_t y, const char* text) {
    if (!grid || !text || !grid->Contains(x, y)) return;
    RValue v = Value_Undefined();
    Value_SetString(&v, text);
    grid->SetCell(x, y, &v);
    Value_Release(&v);
}

bool CSV_FillGrid(char** lines, int32_t count, int32_t gridIndex) {
    CDS_Grid* grid = DS_GridAt(gridIndex);
    if (!lines || !grid) return false;
    // A line without characters leaves its row as the grid made it.
    for (int32_t y = 0; y < count; ++y)
        if (lines[y])
            WalkFields(lines[y],
                       [&](int32_t x, const std::string& f) { CSV_SetCell(grid, x, y, f.c_str()); });
    return true;
}

int32_t CSV_Load(const char* name) {
    int32_t size = 0;
    uint8_t* file = File_LoadFromSaveOrBundle(name, &size);
    if (!file) return -1;
    // The file's block is not terminated: the text gets a copy that is.
    char* text =
        static_cast<char*>(Memory_Alloc(uint32_t(size) + 1, "Files/Support/Support_Various", 330, false));
    std::memcpy(text, file, size_t(size));
    text[size] = '\0';
    Memory_Free(file);
    const int32_t index = CSV_FromText(text);
    Memory_Free(text);
    return index;
}

int32_t CSV_FromText(const char* given) {
    if (!given) return -1;
    const size_t size = std::strlen(given);
    char* text = static_cast<char*>(Memory_Alloc(uint32_t(size) + 1, "Files/Support/Support_Various", 330, false));
    std::memcpy(text, given, size + 1);
    const int32_t count = String_CountLines(text);
    char** lines = String_SplitLines(text, count);
    int32_t index = -1;
    if (lines) {
        index = DS_GridCreate(CSV_CountFields(lines[0]), count);
        if (!CSV_FillGrid(lines, count, index)) {
            DS_DestroyAnyAt(&g_DsGridTable, index);
            index = -1;
        }
        Memory_Free(lines);
    }
    Memory_Free(text);
    return index;
}
