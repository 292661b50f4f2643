// The regular-expression engine behind RegExp objects and the String
// pattern methods, kept behind this one interface so that the rest of the
// runtime never sees the library's types.
//
// Patterns follow the language's syntax (the engine's JavaScript-compatible
// mode) and match byte by byte on UTF-8 text: offsets are byte offsets.
// Each match is bounded by JS_REGEXP_MATCH_LIMIT; a pattern that would
// backtrack past it fails with an error result instead of running on.
#pragma once

#include <cstdint>

#include "core/RValue.h"

// The offset vectors of the callers: 30 integers hold 10 pairs, 100 hold 33.
constexpr int32_t JS_REGEX_SMALL_VECTOR = 30;
constexpr int32_t JS_REGEX_VECTOR = 100;

// Results of JsRegex_Exec besides a pair count (>= 0).
constexpr int32_t JS_REGEX_NO_MATCH = -1;

// A compiled pattern with its study data; an object's pointer value owning
// one deletes it with the object.
class JsRegexCode : public OwnedObject {
public:
    ~JsRegexCode() override;

    void* regexCode = nullptr;   // the compiled pattern
    void* regexExtra = nullptr;  // its study data, with the match limits
    int32_t captureCount = 0;
    // Whether a match may depend on where the search starts (\G): only then
    // can a search from a later offset find what one from an earlier offset
    // did not.
    bool startDependent = false;
};

// Null with the engine's message in *error when the pattern does not
// compile.
JsRegexCode* JsRegex_Compile(const char* pattern, bool ignoreCase, bool multiline, const char** error);

// One search forward from `start`: the pair count (0 when the vector was too
// small for every pair), JS_REGEX_NO_MATCH, or another negative error.
int32_t JsRegex_Exec(const JsRegexCode* code, const char* subject, int32_t length, int32_t start, int32_t* vector,
                     int32_t vectorSize);

// The search of exec, test and the String methods: from `start`, moved on
// one byte after each failed search while the start stays within the
// subject. A negative result other than no match prints its line on the
// debug console (`unknownLine` for codes without a line of their own) and
// ends the search as no match.
int32_t JsRegex_Search(const JsRegexCode* code, const char* subject, int32_t length, int32_t start, int32_t* vector,
                       int32_t vectorSize, const char* unknownLine);

// The console line of an error result ("PCRE_ERROR_NOMEMORY error\n"...).
const char* JsRegex_ErrorLine(int32_t result, const char* unknownLine);

// A new copy of pair k of a match (empty for a group that took no part),
// null when k is not below the pair count; freed with JsRegex_FreeGroup.
const char* JsRegex_CopyGroup(const char* subject, const int32_t* vector, int32_t pairCount, int32_t k);
void JsRegex_FreeGroup(const char* text);
