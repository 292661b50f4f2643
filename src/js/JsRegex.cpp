// PCRE in its JavaScript-compatible mode, compiled to machine code where the
// library can (the compiled matcher keeps its backtracking on a stack of its
// own instead of the native one) and bounded by match limits either way.
#include "js/JsRegex.h"

#include <pcre.h>

#include <cstring>

#include "core/Console.h"
#include "js/JsLimits.h"

namespace {

// One growable stack for every compiled matcher: matching runs on the main
// thread only, one match at a time.
pcre_jit_stack* JitStack() {
    static pcre_jit_stack* stack = pcre_jit_stack_alloc(32 * 1024, JS_REGEXP_JIT_STACK_BYTES);
    return stack;
}

}  // namespace

JsRegexCode::~JsRegexCode() {
    if (regexExtra) pcre_free_study(static_cast<pcre_extra*>(regexExtra));
    if (regexCode) pcre_free(regexCode);
}

JsRegexCode* JsRegex_Compile(const char* pattern, bool ignoreCase, bool multiline, const char** error) {
    int options = PCRE_JAVASCRIPT_COMPAT;
    if (ignoreCase) options |= PCRE_CASELESS;
    if (multiline) options |= PCRE_MULTILINE;
    const char* message = nullptr;
    int offset = 0;
    pcre* compiled = pcre_compile(pattern ? pattern : "", options, &message, &offset, nullptr);
    if (!compiled) {
        if (error) *error = message ? message : "";
        return nullptr;
    }
    auto* code = new JsRegexCode;
    code->regexCode = compiled;
    const char* studyError = nullptr;
    // The study block always exists (it carries the limits); a study error
    // only costs the optimisations.
    pcre_extra* extra = pcre_study(compiled, PCRE_STUDY_JIT_COMPILE | PCRE_STUDY_EXTRA_NEEDED, &studyError);
    if (extra) {
        extra->flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
        extra->match_limit = JS_REGEXP_MATCH_LIMIT;
        extra->match_limit_recursion = JS_REGEXP_RECURSION_LIMIT;
        int jitted = 0;
        pcre_fullinfo(compiled, extra, PCRE_INFO_JIT, &jitted);
        if (jitted && JitStack()) pcre_assign_jit_stack(extra, nullptr, JitStack());
    }
    code->regexExtra = extra;
    int groups = 0;
    pcre_fullinfo(compiled, extra, PCRE_INFO_CAPTURECOUNT, &groups);
    code->captureCount = groups;
    code->startDependent = pattern && std::strstr(pattern, "\\G") != nullptr;
    return code;
}

int32_t JsRegex_Exec(const JsRegexCode* code, const char* subject, int32_t length, int32_t start, int32_t* vector,
                     int32_t vectorSize) {
    if (!code || !code->regexCode) return PCRE_ERROR_NULL;
    return pcre_exec(static_cast<const pcre*>(code->regexCode), static_cast<const pcre_extra*>(code->regexExtra),
                     subject ? subject : "", length, start, 0, vector, vectorSize);
}

const char* JsRegex_ErrorLine(int32_t result, const char* unknownLine) {
    switch (result) {
        case PCRE_ERROR_NOMEMORY:
            return "PCRE_ERROR_NOMEMORY error\n";
        case PCRE_ERROR_UNKNOWN_NODE:
            return "PCRE_ERROR_UNKNOWN_NODE error\n";
        case PCRE_ERROR_BADMAGIC:
            return "PCRE_ERROR_BADMAGIC error\n";
        case PCRE_ERROR_BADOPTION:
            return "PCRE_ERROR_BADOPTION error\n";
        case PCRE_ERROR_NULL:
            return "PCRE_ERROR_NULL error\n";
        default:
            return unknownLine;
    }
}

int32_t JsRegex_Search(const JsRegexCode* code, const char* subject, int32_t length, int32_t start, int32_t* vector,
                       int32_t vectorSize, const char* unknownLine) {
    for (int32_t i = start; i >= 0 && i <= length; ++i) {
        const int32_t rc = JsRegex_Exec(code, subject, length, i, vector, vectorSize);
        if (rc >= 0) return rc;
        if (rc != PCRE_ERROR_NOMATCH) {
            // The same call would fail the same way: the search ends.
            g_DebugConsole->Output("%s", JsRegex_ErrorLine(rc, unknownLine));
            return JS_REGEX_NO_MATCH;
        }
        // A search already tried every later start; only a pattern that
        // asks where the search began can match from one of them.
        if (!code->startDependent) return JS_REGEX_NO_MATCH;
    }
    return JS_REGEX_NO_MATCH;
}

const char* JsRegex_CopyGroup(const char* subject, const int32_t* vector, int32_t pairCount, int32_t k) {
    if (k < 0 || k >= pairCount) return nullptr;
    const char* text = nullptr;
    if (pcre_get_substring(subject, const_cast<int*>(vector), pairCount, k, &text) < 0) return nullptr;
    return text;
}

void JsRegex_FreeGroup(const char* text) {
    if (text) pcre_free_substring(text);
}
