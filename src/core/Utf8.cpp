#include "core/Utf8.h"

int32_t String_DecodeUtf8Char(const char** p) {
    const auto* s = reinterpret_cast<const unsigned char*>(*p);
    const int32_t lead = s[0];
    if (lead == 0) return 0;
    if (!(lead & 0x80)) {
        *p += 1;
        return lead;
    }
    // A zero byte where a continuation byte belongs ends the text: the
    // character stops short rather than reading past the terminator.
    if (s[1] == 0) {
        *p += 1;
        return 0;
    }
    if (!(lead & 0x20)) {
        *p += 2;
        return ((lead & 0x1F) << 6) | (s[1] & 0x3F);
    }
    if (s[2] == 0) {
        *p += 2;
        return 0;
    }
    *p += 3;
    return ((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
}
