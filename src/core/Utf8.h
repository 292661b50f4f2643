// UTF-8 reading as the string built-ins do it: characters of 1 to 3 bytes
// (the lead byte's bits 0x80 and 0x20 choose), decoded to 16-bit code points.
#pragma once

#include <cstdint>

// The code point at *p; *p moves past it. At the terminating zero byte the
// result is 0 and *p does not move.
int32_t String_DecodeUtf8Char(const char** p);
