// UTF-8 reading and the UTF-16 form of script strings. Malformed UTF-8 reads
// as whatever its bits say, but the reader never moves past the terminating
// zero byte: a sequence cut short by it ends there.
#include "js/JsUtf16.h"

#include <cstring>

#include "core/Memory.h"
#include "core/String.h"
#include "js/JsValue.h"

void Utf8Reader_Init(Utf8Reader* r, const char* text) {
    r->start = r->position = text ? text : "";
    r->length = static_cast<int32_t>(std::strlen(r->start));
}

int32_t Utf8Reader_Next(Utf8Reader* r) {
    const auto* p = reinterpret_cast<const unsigned char*>(r->position);
    const uint32_t b = p[0];
    if (b < 0x80) {
        if (b) ++r->position;
        return static_cast<int32_t>(b);
    }
    const int n = !(b & 0x20) ? 2 : !(b & 0x10) ? 3 : 4;
    uint32_t c = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    int used = 1;
    for (; used < n; ++used) {
        if (p[used] == 0) break;
        c = (c << 6) | (p[used] & 0x3F);
    }
    r->position += used;
    return static_cast<int32_t>(c);
}

char* Utf8_AppendCodePoint(char* p, int32_t codePoint) {
    const auto c = static_cast<uint32_t>(codePoint);
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

C_UTF16String::C_UTF16String(const char* text) {
    Utf8Reader r;
    Utf8Reader_Init(&r, text);
    int32_t count = 0;
    for (int32_t c; (c = Utf8Reader_Next(&r)) != 0;) count += c >= 0x10000 ? 2 : 1;
    length = count;
    if (count == 0) return;
    units = static_cast<uint16_t*>(MEMORY_ALLOC(2 * static_cast<uint32_t>(count), true));
    Utf8Reader_Init(&r, text);
    int32_t i = 0;
    for (int32_t c; (c = Utf8Reader_Next(&r)) != 0;) {
        if (c >= 0x10000) {
            units[i++] = static_cast<uint16_t>(0xD800 + (((c - 0x10000) >> 10) & 0x3FF));
            units[i++] = static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units[i++] = static_cast<uint16_t>(c);
        }
    }
}

C_UTF16String::~C_UTF16String() {
    if (units) Memory_Free(units);
}

int32_t C_UTF16String::IndexOf(const C_UTF16String& needle, int32_t start) const {
    if (needle.length == 0) return start < length ? start : length;
    if (start >= length) return -1;
    for (int32_t k = start < 0 ? 0 : start; k + needle.length <= length; ++k)
        if (std::memcmp(units + k, needle.units, 2 * static_cast<size_t>(needle.length)) == 0) return k;
    return -1;
}

void C_UTF16String::SubstringToValue(RValue* out, int32_t start, int32_t count) const {
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    if (start + count > length) count = length - start;
    char* buffer = static_cast<char*>(MEMORY_ALLOC(6 * static_cast<uint32_t>(count) + 1, true));
    char* p = buffer;
    const int32_t end = start + count;
    for (int32_t i = start; i < end;) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < end) {
            // A high surrogate starts a pair; an ordinary unit after it wins
            // alone, a further high surrogate starts again.
            ++i;
            const uint32_t next = units[i];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                p = Utf8_AppendCodePoint(p, static_cast<int32_t>((((u - 0xD800) << 10) + 0x10000) | (next - 0xDC00)));
                ++i;
            }
            continue;
        }
        p = Utf8_AppendCodePoint(p, static_cast<int32_t>(u));
        ++i;
    }
    *p = 0;
    Value_SetString(out, buffer);
    Memory_Free(buffer);
}

uint16_t JS_StringCodeUnitAt(const RValue* value, int32_t index) {
    if (index < 0 || Value_Kind(value) != VALUE_STRING) return 0;
    Utf8Reader r;
    Utf8Reader_Init(&r, JS_TextOf(value));
    int32_t i = 0;
    for (int32_t c; (c = Utf8Reader_Next(&r)) != 0;) {
        if (c >= 0x10000) {
            if (index == i) return static_cast<uint16_t>(0xD800 + (((c - 0x10000) >> 10) & 0x3FF));
            if (index == i + 1) return static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += 2;
        } else {
            if (index == i) return static_cast<uint16_t>(c);
            ++i;
        }
    }
    return 0;
}
