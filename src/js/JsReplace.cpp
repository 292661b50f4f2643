#include "js/JsReplace.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Memory.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/ValueArgs.h"
#include "js/JsFunction.h"
#include "js/JsRegex.h"
#include "js/JsValue.h"
#include "vm/ScriptObject.h"

namespace {

// Appends subject bytes [from, to), both clamped to the subject, so that
// offsets out of order or outside it append nothing rather than read past.
void AppendRange(StringBuilder* b, const char* s, int32_t n, int32_t from, int32_t to) {
    from = std::clamp(from, 0, n);
    to = std::clamp(to, 0, n);
    if (to <= from) return;
    char* at = StringBuilder_Reserve(b, to - from + 1);  // and the terminator
    std::memcpy(at, s + from, static_cast<size_t>(to - from));
    b->length += to - from;
    b->text[b->length] = 0;
}

void AppendChars(StringBuilder* b, const char* text, int32_t count) {
    char* at = StringBuilder_Reserve(b, count + 1);  // and the terminator
    std::memcpy(at, text, static_cast<size_t>(count));
    b->length += count;
    b->text[b->length] = 0;
}

const char* CaptureText(const JsMatch* m, int32_t k) {
    return k < m->captureCount && m->captures[k].text ? m->captures[k].text : "";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One match's template, expanded.
void ExpandTemplate(StringBuilder* b, const char* t, const char* s, int32_t n, int32_t start, const JsMatch* m) {
    const JsCapture& whole = m->captures[0];
    for (int32_t i = 0; t[i];) {
        if (t[i] != '$') {
            AppendChars(b, t + i, 1);
            ++i;
            continue;
        }
        const char c = t[i + 1];
        if (c == 0) {
            AppendChars(b, "$", 1);
            return;
        }
        i += 2;
        if (c == '$') {
            AppendChars(b, "$", 1);
        } else if (c == '&') {
            StringBuilder_AppendText(b, CaptureText(m, 0));
        } else if (c == '\'') {
            AppendRange(b, s, n, whole.end, n);
        } else if (c == '`') {
            AppendRange(b, s, n, start, whole.start);
        } else if (IsDigit(c)) {
            int32_t k = c - '0';
            if (m->captureCount >= 10 && IsDigit(t[i])) k = 10 * k + (t[i++] - '0');
            if (k < m->captureCount) StringBuilder_AppendText(b, CaptureText(m, k));
        } else {
            const char pair[2] = {'$', c};
            AppendChars(b, pair, 2);
        }
    }
}

// The replacer's result for one match: called with the capture texts, the
// match's start and the subject (not a function object: the real 0).
RValue CallReplacer(RValue* replacement, RValue* subject, const JsMatch* m) {
    std::vector<RValue> args(static_cast<size_t>(m->captureCount) + 2);
    for (int32_t k = 0; k < m->captureCount; ++k) Value_MakeString(&args[static_cast<size_t>(k)], CaptureText(m, k));
    args[static_cast<size_t>(m->captureCount)] = Value_Real(m->captures[0].start);
    args[static_cast<size_t>(m->captureCount) + 1] = *subject;
    RValue result = Value_Real(0);
    if (CScriptRef* f = JS_FunctionOf(replacement))
        JS_CallFunction(g_GlobalObject, &result, f, m->captureCount + 2, args.data());
    for (int32_t k = 0; k < m->captureCount; ++k) Value_Release(&args[static_cast<size_t>(k)]);
    return result;
}

}  // namespace

void JS_ExpandReplacement(StringBuilder* builder, bool replacerIsFunction, RValue* replacement, RValue* subject,
                          int32_t start, JsMatch** matches, int32_t matchCount) {
    const char* s = Value_GetArgString(subject, 0);
    if (!s) s = "";
    const int32_t n = static_cast<int32_t>(std::strlen(s));
    JS_ExpandReplacementRun(builder, replacerIsFunction, replacement, subject, JsReplaceRun{s, n, start, start, n},
                            matches, matchCount);
}

void JS_ExpandReplacementRun(StringBuilder* builder, bool replacerIsFunction, RValue* replacement, RValue* subject,
                             const JsReplaceRun& run, JsMatch** matches, int32_t matchCount) {
    const char* s = run.text;
    const int32_t n = run.length;
    StringBuilder templ = {nullptr, 0, 0};
    if (!replacerIsFunction && matchCount > 0) StringBuilder_AppendValue(&templ, replacement);
    bool first = true;
    for (int32_t i = 0; i < matchCount; ++i) {
        const JsMatch* m = matches[i];
        if (!m || m->captureCount < 1 || !m->captures) continue;
        const JsCapture& whole = m->captures[0];
        const int32_t next = i + 1 < matchCount && matches[i + 1] && matches[i + 1]->captureCount >= 1
                                 ? matches[i + 1]->captures[0].start
                                 : run.to;
        RValue result = Value_Undefined();
        if (replacerIsFunction) result = CallReplacer(replacement, subject, m);
        if (first) AppendRange(builder, s, n, run.from, whole.start);
        first = false;
        if (replacerIsFunction) {
            StringBuilder_AppendValue(builder, &result);
            Value_Release(&result);
        } else {
            ExpandTemplate(builder, StringBuilder_Text(&templ), s, n, run.start, m);
        }
        AppendRange(builder, s, n, whole.end, next);
    }
    StringBuilder_Free(&templ);
    for (int32_t i = 0; i < matchCount; ++i) {
        JsMatch* m = matches[i];
        for (int32_t k = 0; m && k < m->captureCount; ++k) {
            JsRegex_FreeGroup(m->captures[k].text);
            m->captures[k].text = nullptr;
        }
    }
}

void JS_TextBuffer::Init() { text = static_cast<char*>(MEMORY_ALLOC(JS_TEXT_BUFFER_BYTES, true)); }

void JS_TextBuffer::Append(const char* more) {
    if (!text || !more) return;
    const size_t used = std::strlen(text);
    const size_t room = static_cast<size_t>(JS_TEXT_BUFFER_BYTES) - 1 - used;
    const size_t take = std::min(std::strlen(more), room);
    std::memcpy(text + used, more, take);
    text[used + take] = 0;
}

void JS_TextBuffer::AppendChar(char c) {
    const char one[2] = {c, 0};
    Append(one);
}

void JS_TextBuffer::Free() {
    Memory_Free(text);
    text = nullptr;
}
