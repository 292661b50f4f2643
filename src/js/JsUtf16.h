// UTF-16 views of script strings: script strings hold UTF-8, while the
// language counts positions, lengths and character codes in UTF-16 code
// units.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct Utf8Reader {
    const char* start;
    const char* position;
    int32_t length;
};
void Utf8Reader_Init(Utf8Reader* reader, const char* text);
// The next code point, 0 at the terminator (the reader never passes it).
int32_t Utf8Reader_Next(Utf8Reader* reader);
char* Utf8_AppendCodePoint(char* p, int32_t codePoint);

// A text as UTF-16 code units; a pointer value owning one deletes it.
class C_UTF16String : public OwnedObject {
public:
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    int32_t IndexOf(const C_UTF16String& needle, int32_t start) const;
    void SubstringToValue(RValue* out, int32_t start, int32_t count) const;

    uint16_t* units = nullptr;
    int32_t length = 0;
};

uint16_t JS_StringCodeUnitAt(const RValue* value, int32_t index);
