#include "core/StringBuilderCrt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"

void StringBuilder_GrowCrt(StringBuilder* b, int32_t n) {
    int64_t capacity = b->text ? int64_t(b->capacity) * 3 / 2 : int64_t(n) * 3 / 2;
    const int64_t least = (int64_t(n) + b->length) * 3 / 2;
    if (capacity < least) capacity = least;
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    auto* text = static_cast<char*>(Memory_CrtAlloc(size_t(capacity)));
    if (b->text) std::memcpy(text, b->text, size_t(b->length));
    text[b->length] = '\0';
    std::free(b->text);
    b->text = text;
    b->capacity = int32_t(capacity);
}

void StringBuilder_VPrintfCrt(StringBuilder* b, const char* format, va_list args) {
    int32_t formatLength = int32_t(std::strlen(format));
    if (b->capacity - b->length - 1 < (formatLength < 16 ? 16 : formatLength))
        StringBuilder_GrowCrt(b, formatLength < 16 ? 16 : formatLength);
    b->text[b->length] = '\0';
    for (;;) {
        const int32_t room = b->capacity - b->length - 1;
        va_list attempt;
        va_copy(attempt, args);
        const int written = std::vsnprintf(b->text + b->length, size_t(room) + 1, format, attempt);
        va_end(attempt);
        if (written >= 0 && written <= room) {
            b->length += written;
            return;
        }
        b->text[b->length] = '\0';
        // glibc fails only on a malformed conversion, which more room
        // cannot mend.
        if (written < 0) return;
        StringBuilder_GrowCrt(b, b->capacity + (formatLength < 32 ? 32 : formatLength) * 3 / 2);
    }
}

void StringBuilder_PrintfCrt(StringBuilder* b, const char* format, ...) {
    va_list args;
    va_start(args, format);
    StringBuilder_VPrintfCrt(b, format, args);
    va_end(args);
}

void StringBuilder_FreeCrt(StringBuilder* b) {
    std::free(b->text);
    b->text = nullptr;
    b->capacity = 0;
    b->length = 0;
}
