// A growable text buffer for assembling longer texts.
//
// {text, capacity, length}: text is a memory-manager block (null while
// empty), capacity its size, length the bytes in use without the NUL. A
// builder grows to 3/2 of its capacity (or of what the append needs when that
// is more), so building n bytes costs amortised linear time. The builder owns
// its block until StringBuilder_Free.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct StringBuilder {
    char* text;
    int32_t capacity;
    int32_t length;
};

// The text so far; "" for an empty builder.
inline const char* StringBuilder_Text(const StringBuilder* b) { return b->length > 0 ? b->text : ""; }

StringBuilder* StringBuilder_AppendText(StringBuilder* b, const char* text);
StringBuilder* StringBuilder_AppendValue(StringBuilder* b, const RValue* v);
StringBuilder* StringBuilder_AppendInt(StringBuilder* b, int32_t n);

// Makes room for n more bytes and returns the address just past the text;
// the caller writes there and adds what it wrote to `length`.
char* StringBuilder_Reserve(StringBuilder* b, int32_t n);

void StringBuilder_Free(StringBuilder* b);
