// Base64 with the standard alphabet and "=" padding.
#pragma once

#include <cstdint>

// Writes 4 * ceil(n / 3) characters and a terminating zero; the caller
// provides the room (n * 4 / 3 + 4 bytes is always enough).
void Base64_Encode(const uint8_t* data, int32_t n, char* out);

// Decodes from the start of the text up to the first "=", the first
// character outside the alphabet (a line break or blank ends it) or the end.
// At most size - 1 bytes are written; with `terminate` a zero follows them
// when room is left. Returns the number of decoded bytes written.
int32_t Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate);
