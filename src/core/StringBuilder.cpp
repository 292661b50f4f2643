#include "core/StringBuilder.h"

#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "core/ValueConvert.h"

namespace {

// Grows to 3/2 of the old capacity (of `need` without a block), or to 3/2 of
// what is needed when that is still too small; the whole old block moves.
void Grow(StringBuilder* b, int32_t base, int32_t need) {
    int32_t capacity = (b->text ? b->capacity : base) * 3 / 2;
    if (capacity < need) capacity = need * 3 / 2;
    auto* text = static_cast<char*>(Memory_AllocSimple(capacity));
    if (b->text) {
        std::memcpy(text, b->text, static_cast<size_t>(b->capacity));
        Memory_FreeSimple(b->text);
    }
    b->text = text;
    b->capacity = capacity;
}

}  // namespace

StringBuilder* StringBuilder_AppendText(StringBuilder* b, const char* text) {
    if (!text) return b;
    const auto n = static_cast<int32_t>(std::strlen(text));
    if (b->capacity - b->length - 1 < n + 1) Grow(b, n + 1, b->length + n + 1);
    std::memcpy(b->text + b->length, text, static_cast<size_t>(n) + 1);
    b->length += n;
    return b;
}

StringBuilder* StringBuilder_AppendValue(StringBuilder* b, const RValue* v) {
    constexpr int32_t START_BYTES = 256;
    char* start = static_cast<char*>(Memory_Alloc(START_BYTES, "Files/Code/Code_Main", 1293, false));
    start[0] = '\0';
    char* pos = start;
    int32_t capacity = START_BYTES;
    Value_AppendText(&pos, &start, &capacity, v);
    StringBuilder_AppendText(b, start);
    Memory_Free(start);
    return b;
}

char* StringBuilder_Reserve(StringBuilder* b, int32_t n) {
    if (n > b->capacity - b->length - 1) Grow(b, n, b->length + n);
    return b->text + b->length;
}

StringBuilder* StringBuilder_AppendInt(StringBuilder* b, int32_t n) {
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%d", n);
    char* at = StringBuilder_Reserve(b, count + 1);
    std::memcpy(at, digits, static_cast<size_t>(count) + 1);
    b->length += count;
    return b;
}

void StringBuilder_Free(StringBuilder* b) {
    Memory_FreeSimple(b->text);
    b->text = nullptr;
    b->capacity = 0;
    b->length = 0;
}
