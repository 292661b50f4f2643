// StringBuilder routines whose text lives on the standard heap instead of
// the memory manager: for texts built before the manager may be used, or
// handed to code that frees them with the standard heap (captured call
// stacks, the usage report, the processor description).
#pragma once

#include <cstdarg>

#include "core/StringBuilder.h"

// Makes room for at least n more bytes: the capacity becomes 3/2 of the old
// one (of n for an empty buffer), and at least 3/2 of n + length.
void StringBuilder_GrowCrt(StringBuilder* b, int32_t n);
void StringBuilder_PrintfCrt(StringBuilder* b, const char* format, ...) __attribute__((format(printf, 2, 3)));
void StringBuilder_VPrintfCrt(StringBuilder* b, const char* format, va_list args);
void StringBuilder_FreeCrt(StringBuilder* b);
