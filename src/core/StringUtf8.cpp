#include "core/StringUtf8.h"

#include <cstring>
#include <locale>

#include "core/Memory.h"
#include "core/String.h"
#include "core/Utf8.h"
#include "core/ValueConvert.h"

namespace {

constexpr const char* kTag = "Files/Function/Function_String";

// The case mapping of a Unicode locale when the system has one; the classic
// locale (ASCII letters only) otherwise.
const std::ctype<wchar_t>& CaseFacet() {
    static const std::locale locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            try {
                return std::locale(name);
            } catch (const std::runtime_error&) {
            }
        }
        return std::locale::classic();
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

char* NewText(const char* begin, size_t n) {
    char* text = static_cast<char*>(Memory_Alloc(n + 1, kTag, 58, false));
    if (n) std::memcpy(text, begin, n);
    text[n] = '\0';
    return text;
}

}  // namespace

int32_t String_Utf8CharBytes(int32_t c) {
    c &= 0xFFFF;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

void String_EncodeUtf8Char(char** cursor, int32_t c) {
    c &= 0xFFFF;
    auto* p = reinterpret_cast<unsigned char*>(*cursor);
    if (c < 0x80) {
        *p++ = uint8_t(c);
    } else if (c < 0x800) {
        *p++ = uint8_t(0xC0 | ((c >> 6) & 0x1F));
        *p++ = uint8_t(0x80 | (c & 0x3F));
    } else {
        *p++ = uint8_t(0xE0 | ((c >> 12) & 0x0F));
        *p++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
        *p++ = uint8_t(0x80 | (c & 0x3F));
    }
    *cursor = reinterpret_cast<char*>(p);
}

int32_t String_Utf8Length(const char* text) {
    if (!text) return 0;
    int32_t n = 0;
    while (*text) {
        String_DecodeUtf8Char(&text);
        ++n;
    }
    return n;
}

int32_t String_Utf8CompareN(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ca = String_DecodeUtf8Char(&a);
        const int32_t cb = String_DecodeUtf8Char(&b);
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

int32_t String_Utf8CompareNoCase(const char* a, const char* b) {
    for (;;) {
        const int32_t ca = String_DecodeUtf8Char(&a);
        const int32_t cb = String_DecodeUtf8Char(&b);
        if (ca == 0 || cb == 0) return ca - cb;
        if (String_ToLower(ca) != String_ToLower(cb)) return ca - cb;
    }
}

const char* String_Utf8FindPtr(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    const int32_t n = String_Utf8Length(pattern);
    for (const char* p = text;;) {
        if (String_Utf8CompareN(p, pattern, n) == 0) return p;
        if (!*p) return nullptr;
        String_DecodeUtf8Char(&p);
    }
}

int32_t String_Utf8Find(const char* pattern, const char* text) {
    if (!pattern || !text || !*pattern || !*text) return -1;
    const int32_t n = String_Utf8Length(pattern);
    int32_t index = 0;
    for (const char* p = text; *p; ++index) {
        if (String_Utf8CompareN(p, pattern, n) == 0) return index;
        String_DecodeUtf8Char(&p);
    }
    return -1;
}

const char* String_Utf8Skip(const char* text, int32_t index) {
    while (index-- > 0 && *text) String_DecodeUtf8Char(&text);
    return text;
}

void String_Utf8Sub(char** out, const char* source, int32_t start, int32_t count) {
    const char* begin = String_Utf8Skip(source ? source : "", start < 0 ? 0 : start);
    const char* end = String_Utf8Skip(begin, count < 0 ? 0 : count);
    char* text = NewText(begin, size_t(end - begin));
    if (*out) Memory_Free(*out);
    *out = text;
}

void String_Append(char** text, const char* add) {
    char* joined = String_Concat(*text ? *text : "", add ? add : "");
    if (*text) Memory_Free(*text);
    *text = joined;
}

const char* String_Utf8FindLastOf(const char* text, int32_t a, int32_t b) {
    if (!text) return nullptr;
    const char* found = nullptr;
    while (*text) {
        const char* at = text;
        const int32_t c = String_DecodeUtf8Char(&text);
        if (c == a || c == b) found = at;
    }
    return found;
}

char* String_FromValue(const RValue* value) {
    int32_t capacity = 256;
    char* start = static_cast<char*>(Memory_Alloc(capacity, kTag, 412, false));
    start[0] = '\0';
    char* pos = start;
    Value_AppendText(&pos, &start, &capacity, value);
    return start;
}

int32_t String_ToUpper(int32_t c) {
    return int32_t(CaseFacet().toupper(wchar_t(c))) & 0xFFFF;
}

int32_t String_ToLower(int32_t c) {
    return int32_t(CaseFacet().tolower(wchar_t(c))) & 0xFFFF;
}
