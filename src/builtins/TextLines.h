// Counting the lines of a text and cutting it into them (the CSV loader);
// the legacy '#' line break of message texts is resources/Text.h's.
#pragma once

#include <cstdint>

// CR, LF and CR LF each count as one break.
int32_t String_CountLines(const char* text);
// Cuts the text in place at its line breaks and returns a table of n line
// starts (Memory_Free); a line without characters keeps a null entry. Null
// for n <= 0 or an empty text.
char** String_SplitLines(char* text, int32_t n);
