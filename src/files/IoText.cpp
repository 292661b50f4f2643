#include "files/IoText.h"

#include <cstdint>
#include <cstring>

#include "core/Memory.h"

char* Text_Duplicate(const char* text) {
    if (!text) return nullptr;
    return Text_Duplicate(std::string_view(text));
}

char* Text_Duplicate(std::string_view text) {
    auto* p = static_cast<char*>(MEMORY_ALLOC(text.size() + 1, false));
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return p;
}

void Text_AppendUtf8(std::string& out, unsigned unit) {
    unit &= 0xFFFF;
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

size_t Text_DecodeUtf8(const char* text, uint16_t* out, size_t capacity) {
    if (!text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    while (*p && n < capacity) {
        unsigned c = *p;
        if ((c & 0xE0) == 0xC0) {
            if (!p[1]) break;
            out[n++] = static_cast<uint16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if ((c & 0xF0) == 0xE0 || (c & 0xF0) == 0xF0) {
            if (!p[1] || !p[2]) break;
            out[n++] = static_cast<uint16_t>(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            out[n++] = static_cast<uint16_t>(c);
            p += 1;
        }
    }
    return n;
}

void Memory_FreeText(char* text) {
    if (text) Memory_Free(text);
}
