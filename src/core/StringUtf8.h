// The UTF-8 helpers that the string built-ins, file names, INI files and text
// drawing share.
//
// Characters are code points below 0x10000 in 1 to 3 bytes; the lead byte
// alone decides the length (core/Utf8.h decodes). Continuation bytes are not
// checked, so invalid UTF-8 reads as some characters, never past the
// terminating zero. Positions here count characters from 0; the built-ins
// add their 1.
#pragma once

#include <cstdint>

#include "core/RValue.h"

// Writes 1 to 3 bytes of the code point (its low 16 bits); the cursor moves
// past them.
void String_EncodeUtf8Char(char** cursor, int32_t c);
// Bytes String_EncodeUtf8Char writes for the code point.
int32_t String_Utf8CharBytes(int32_t c);
int32_t String_Utf8Length(const char* text);
// 0 when the first n characters are equal, else the difference of the first
// differing code points (an ended text reads as code point 0).
int32_t String_Utf8CompareN(const char* a, const char* b, int32_t n);
// Compares lower-cased characters; 0 when both end together equal, else the
// difference of the raw code points where the comparison stopped.
int32_t String_Utf8CompareNoCase(const char* a, const char* b);
// The first character of `text` at which `pattern` matches, or null. An
// empty pattern matches at once.
const char* String_Utf8FindPtr(const char* text, const char* pattern);
// Character index of the first match of pattern in text; -1 when either is
// null or empty, or nothing matches.
int32_t String_Utf8Find(const char* pattern, const char* text);
// The byte offset of character `index` (stopping at the end of the text).
const char* String_Utf8Skip(const char* text, int32_t index);
// Replaces *out (freed) with a new text of characters start..start+count-1
// of the source, fewer at its end.
void String_Utf8Sub(char** out, const char* source, int32_t start, int32_t count);
// Replaces *text (freed) with the concatenation; null counts as empty.
void String_Append(char** text, const char* add);
// The last character equal to a or b, or null.
const char* String_Utf8FindLastOf(const char* text, int32_t a, int32_t b);
// A new text of the value's rendering (Value_AppendText).
char* String_FromValue(const RValue* value);
// The code point in upper or lower case (any Unicode-aware mapping below
// 0x10000; the process locale is not touched).
int32_t String_ToUpper(int32_t c);
int32_t String_ToLower(int32_t c);
