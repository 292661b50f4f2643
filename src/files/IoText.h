// Small text helpers of the file and input layer. Texts handed to callers
// ("a new text that the caller frees") are memory-manager blocks released
// with Memory_Free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A new NUL-terminated copy; null for a null text.
char* Text_Duplicate(const char* text);
char* Text_Duplicate(std::string_view text);

// Appends the UTF-8 form (1 to 3 bytes) of a 16-bit code unit.
void Text_AppendUtf8(std::string& out, unsigned unit);

// Decodes UTF-8 into 16-bit units, the lead byte alone deciding the length
// (1 to 3 bytes); a truncated sequence at the end is dropped. Returns the
// number of units written, at most `capacity`.
size_t Text_DecodeUtf8(const char* text, uint16_t* out, size_t capacity);

// Memory_Free for texts; null is allowed.
void Memory_FreeText(char* text);
