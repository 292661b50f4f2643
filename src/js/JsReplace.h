// Replacement text expansion of String.prototype.replace: the result text
// built from the subject and its matches, each match replaced by an
// expanded template ($$, $&, $`, $', $n, $nn) or by what a replacer
// function returns; and the fixed-size text buffer of the text-pattern form.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct StringBuilder;

// One capture of a match: byte offsets into the subject (end just past it)
// and its text as PCRE's substring copy made it (empty for a group that
// took no part). JS_ExpandReplacement frees the texts.
struct JsCapture {
    int32_t start;
    int32_t end;
    const char* text;
};
// Capture 0 is the whole match; captureCount is at least 1.
struct JsMatch {
    int32_t captureCount;
    JsCapture* captures;
};

// Appends the whole result to `builder`: the subject between the matches,
// and for each match the expansion of the replacement. With
// `replacerIsFunction` the replacement is called (this = the global scope)
// with the captures' texts, the match's start and the subject; an exception
// it throws stays travelling and the expansion goes on with what the call
// left. Every capture text is freed before it returns.
void JS_ExpandReplacement(StringBuilder* builder, bool replacerIsFunction, RValue* replacement, RValue* subject,
                          int32_t start, JsMatch** matches, int32_t matchCount);

// The same for one run of a longer list of matches, so that a long list
// need not be held at once: the subject text before the run's first match
// is copied from `from` (not from `start`, which "$`" still reads from) and
// the text after its last match stops at `to`.
struct JsReplaceRun {
    const char* text;  // the subject's text and its byte length
    int32_t length;
    int32_t start;
    int32_t from;
    int32_t to;
};
void JS_ExpandReplacementRun(StringBuilder* builder, bool replacerIsFunction, RValue* replacement, RValue* subject,
                             const JsReplaceRun& run, JsMatch** matches, int32_t matchCount);

// A zero-terminated text in a zero-filled block of JS_TEXT_BUFFER_BYTES; an
// append that would pass the block's end keeps what fits.
constexpr int32_t JS_TEXT_BUFFER_BYTES = 32768;
struct JS_TextBuffer {
    char* text = nullptr;

    void Init();
    void Append(const char* more);
    void AppendChar(char c);
    void Free();
};
