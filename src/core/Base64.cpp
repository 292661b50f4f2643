#include "core/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for a character of the alphabet, -1 for anything else.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Base64_Encode(const uint8_t* data, int32_t n, char* out) {
    int32_t i = 0;
    for (; i + 2 < n; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    const int32_t rest = n - i;
    if (rest > 0) {
        const uint32_t v = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

int32_t Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate) {
    int32_t written = 0;
    auto put = [&](uint32_t byte) {
        if (written < size - 1) out[written++] = uint8_t(byte);
    };
    uint32_t group = 0;
    int have = 0;
    if (text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
            const int s = Sextet(*p);
            if (s < 0) break;
            group = group << 6 | uint32_t(s);
            if (++have == 4) {
                put(group >> 16);
                put(group >> 8);
                put(group);
                group = 0;
                have = 0;
            }
        }
    }
    // A final group of k characters (2 or 3) carries k - 1 bytes.
    if (have == 2) {
        put(group >> 4);
    } else if (have == 3) {
        put(group >> 10);
        put(group >> 2);
    }
    // The decoded bytes stop at size - 1, so the terminator always has room.
    if (terminate && written < size) out[written] = 0;
    return written;
}
