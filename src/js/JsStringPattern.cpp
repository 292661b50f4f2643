// String.prototype's pattern methods: match, search, split and replace.
// They work on the UTF-8 bytes of the text: every position they take or
// report is a byte offset.
#include <cstring>
#include <vector>

#include "core/JsNumber.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/StringUtf8.h"
#include "core/ValueArgs.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsRegExp.h"
#include "js/JsRegex.h"
#include "js/JsReplace.h"
#include "js/JsString.h"
#include "js/JsValue.h"

namespace {

// Matches of a global replace are expanded a run at a time.
constexpr int32_t REPLACE_RUN = 256;

void SetResult(RValue* result, RValue* made) {
    Value_Release(result);
    *result = *made;
}

void PushBytes(ZVObjectBase* a, const char* bytes, int32_t n) {
    RValue piece;
    Value_MakeStringN(&piece, bytes, n);
    piece.flags = 0;
    JS_Array_Push(a, &piece);
    Value_Release(&piece);
}

void PushText(ZVObjectBase* a, const char* text) { PushBytes(a, text, static_cast<int32_t>(std::strlen(text))); }

// The RegExp of match and search: the argument itself when it is one, else
// a new one made from it; null when that threw.
ZVObjectBase* PatternOf(int32_t argc, RValue* args, RValue* holder) {
    const RValue undefined = Value_Undefined();
    const RValue* p = argc > 0 ? &args[0] : &undefined;
    if (ZVObjectBase* rx = JS_RegExpOf(p)) return rx;
    *holder = Value_Undefined();
    RValue argument = *p;
    JS_RegExp_Construct(holder, nullptr, nullptr, 1, &argument);
    ZVObjectBase* rx = JS_ObjectOf(holder);
    return rx && rx->regexCode ? rx : nullptr;
}

void PutLastIndex(ZVObjectBase* rx, double x, bool throwFlag) {
    const RValue v = Value_Real(x);
    JS_Put(rx, &v, "lastIndex", throwFlag);
}

// One match of a replace, its pair texts copied.
JsMatch* NewMatch(const char* text, const int32_t* vector, int32_t pairCount) {
    auto* m = new JsMatch;
    m->captureCount = pairCount;
    m->captures = new JsCapture[static_cast<size_t>(pairCount > 0 ? pairCount : 1)];
    for (int32_t i = 0; i < pairCount; ++i)
        m->captures[i] = JsCapture{vector[2 * i], vector[2 * i + 1], JsRegex_CopyGroup(text, vector, pairCount, i)};
    return m;
}

void DeleteMatches(std::vector<JsMatch*>& matches) {
    for (JsMatch* m : matches) {
        for (int32_t k = 0; k < m->captureCount; ++k) JsRegex_FreeGroup(m->captures[k].text);
        delete[] m->captures;
        delete m;
    }
    matches.clear();
}

void ReplaceByRegExp(RValue* result, ZVObjectBase* rx, RValue* subject, RValue* replaceValue) {
    const bool global = [&] {
        RValue v = JS_Unset();
        JS_Get(rx, &v, "global");
        return Value_GetArgBool(&v, 0);
    }();
    const bool callable = JS_IsCallable(replaceValue);
    if (!callable) {
        RValue text = JS_Unset();
        const int status = F_JS_ToString(&text, replaceValue);
        if (status == 1) JS_ThrowTypeErrorText("NoMessage");
        if (status != 0) return;
        Value_Release(&text);
    }
    const char* t = JS_TextOf(subject);
    const int32_t length = JS_TextLength(subject);
    int32_t vector[JS_REGEX_VECTOR];
    int32_t rc = 0;
    StringBuilder b = {nullptr, 0, 0};
    std::vector<JsMatch*> run;
    int32_t copied = 0;  // the subject is in the result up to here
    bool any = false;
    auto flush = [&](int32_t to) {
        JS_ExpandReplacementRun(&b, callable, replaceValue, subject, JsReplaceRun{t, length, 0, copied, to},
                                run.data(), static_cast<int32_t>(run.size()));
        copied = to;
        DeleteMatches(run);
    };
    if (!global) {
        if (JS_RegExp_MatchFrom(rx, t, length, vector, JS_REGEX_VECTOR, &rc, 0) >= 0) {
            run.push_back(NewMatch(t, vector, rc));
            any = true;
        }
    } else {
        PutLastIndex(rx, 0, false);
        for (int32_t start = 0;;) {
            const int32_t e = JS_RegExp_MatchFrom(rx, t, length, vector, JS_REGEX_VECTOR, &rc, start);
            if (e < 0) break;
            if (static_cast<int32_t>(run.size()) == REPLACE_RUN) {
                flush(vector[0]);
                if (JS_Unwinding()) break;
            }
            run.push_back(NewMatch(t, vector, rc));
            any = true;
            // An empty match moves the search on by one byte, so that it is
            // not found again from its own end.
            start = e == vector[0] ? e + 1 : e;
        }
    }
    if (!any) {
        StringBuilder_Free(&b);
        Value_Release(result);
        Value_Copy(result, subject);
        return;
    }
    if (!run.empty() && !JS_Unwinding()) flush(length);
    DeleteMatches(run);
    RValue made;
    Value_MakeStringN(&made, StringBuilder_Text(&b), b.length);
    StringBuilder_Free(&b);
    SetResult(result, &made);
}

}  // namespace

void JS_String_prototype_search(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    RValue holder = Value_Undefined();
    if (ZVObjectBase* rx = PatternOf(argc, args, &holder)) {
        int32_t vector[JS_REGEX_SMALL_VECTOR];
        const int32_t rc = JsRegex_Search(JS_RegExp_Code(rx), JS_TextOf(&s), JS_TextLength(&s), 0, vector,
                                          JS_REGEX_SMALL_VECTOR, "unknown error\n");
        Value_Release(result);
        *result = Value_Real(rc >= 0 ? vector[0] : -1);
    }
    Value_Release(&holder);
    Value_Release(&s);
}

void JS_String_prototype_match(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    RValue holder = Value_Undefined();
    ZVObjectBase* rx = PatternOf(argc, args, &holder);
    if (!rx) {
        Value_Release(&holder);
        Value_Release(&s);
        return;
    }
    RValue global = JS_Unset();
    JS_Get(rx, &global, "global");
    if (!Value_GetArgBool(&global, 0)) {
        JS_RegExp_prototype_exec(result, JS_AsInstance(rx), other, 1, &s);
    } else {
        // What repeated exec calls come to, without an array per match: the
        // position is kept here as well as in "lastIndex", so that a
        // "lastIndex" made read-only cannot hold the loop on one match.
        PutLastIndex(rx, 0, false);
        RValue made;
        ZVObjectBase* a = JS_NewArray(&made, 1);
        const char* text = JS_TextOf(&s);
        const int32_t length = JS_TextLength(&s);
        int32_t vector[JS_REGEX_VECTOR];
        int32_t rc = 0;
        int32_t previous = 0;
        for (int32_t position = 0; !JS_Unwinding();) {
            const int32_t e = JS_RegExp_MatchFrom(rx, text, length, vector, JS_REGEX_VECTOR, &rc, position);
            if (e < 0) break;
            position = e;
            if (e == previous) {
                position = e + 1;
                PutLastIndex(rx, position, false);
            }
            previous = position;
            // A match whose groups did not all fit has no pair texts: its
            // element is undefined, as exec's would be.
            const char* group = JsRegex_CopyGroup(text, vector, rc, 0);
            if (group) {
                PushText(a, group);
            } else {
                const RValue undefined = Value_Undefined();
                JS_Array_Push(a, &undefined);
            }
            JsRegex_FreeGroup(group);
        }
        if (JS_ElementsOf(a) && JS_ElementsOf(a)->slotCount > 0) {
            SetResult(result, &made);
        } else {
            Value_Release(result);
            *result = JS_NullValue();
        }
    }
    Value_Release(&holder);
    Value_Release(&s);
}

void JS_String_prototype_split(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, 1);
    SetResult(result, &made);
    int32_t lim = -1;
    if (argc >= 2 && Value_Kind(&args[1]) != VALUE_UNDEFINED) {
        RValue n = Value_Real(0);
        lim = F_JS_ToUint32(&n, &args[1]) == 0 && Value_Kind(&n) == VALUE_REAL
                  ? static_cast<int32_t>(static_cast<uint32_t>(n.real))
                  : 0;
    }
    const char* text = JS_TextOf(&s);
    const int32_t length = JS_TextLength(&s);
    if (argc == 0 || Value_Kind(&args[0]) == VALUE_UNDEFINED) {
        PushBytes(a, text, length);
        Value_Release(&s);
        return;
    }
    ZVObjectBase* rx = JS_RegExpOf(&args[0]);
    RValue separator = JS_Unset();
    if (!rx && !JS_String_ArgText(argc, args, 0, &separator)) {
        Value_Release(&s);
        return;
    }
    int32_t count = 0;
    auto full = [&] { return ++count == lim; };
    if (lim == 0) {
    } else if (rx) {
        const JsRegexCode* code = JS_RegExp_Code(rx);
        int32_t vector[JS_REGEX_VECTOR];
        if (length == 0) {
            if (JsRegex_Exec(code, "", 0, 0, vector, JS_REGEX_VECTOR) <= 0) PushBytes(a, text, 0);
        } else {
            int32_t p = 0;
            bool done = false;
            for (int32_t q = 0; q != length && !done;) {
                const int32_t rc = JsRegex_Exec(code, text, length, q, vector, JS_REGEX_VECTOR);
                if (rc < 0) {
                    // No match forward of q is no match forward of any later
                    // position either (unless the pattern asks where the
                    // search began); an error would repeat at every position.
                    if (rc != JS_REGEX_NO_MATCH || !code || !code->startDependent) break;
                    ++q;
                    continue;
                }
                const int32_t ms = vector[0], e = vector[1];
                if (rc == 0) {
                    // A match whose groups did not all fit counts as none;
                    // every start up to its own finds it again.
                    q = code->startDependent ? q + 1 : ms + 1;
                    if (q > length) break;
                    continue;
                }
                if (e == p) {
                    ++q;
                    continue;
                }
                PushBytes(a, text + p, ms - p);
                if (full()) {
                    done = true;
                    break;
                }
                p = e;
                for (int32_t i = 1; i < rc; ++i) {
                    const char* group = JsRegex_CopyGroup(text, vector, rc, i);
                    PushText(a, group ? group : "");
                    JsRegex_FreeGroup(group);
                    if (full()) {
                        done = true;
                        break;
                    }
                }
                q = p;
            }
            if (!done) PushBytes(a, text + p, length - p);
        }
    } else {
        const char* r = JS_TextOf(&separator);
        const int32_t rn = JS_TextLength(&separator);
        if (length == 0) {
            if (rn != 0) PushBytes(a, text, 0);
        } else if (rn == 0) {
            // The empty separator cuts single bytes.
            int32_t q = 0;
            for (; q + 1 < length; ++q) {
                PushBytes(a, text + q, 1);
                if (full()) break;
            }
            if (count != lim) PushBytes(a, text + length - 1, 1);
        } else {
            int32_t p = 0;
            bool done = false;
            for (;;) {
                const void* found = memmem(text + p, static_cast<size_t>(length - p), r, static_cast<size_t>(rn));
                if (!found) break;
                const int32_t q = static_cast<int32_t>(static_cast<const char*>(found) - text);
                PushBytes(a, text + p, q - p);
                if (full()) {
                    done = true;
                    break;
                }
                p = q + rn;
            }
            if (!done) PushBytes(a, text + p, length - p);
        }
    }
    Value_Release(&separator);
    Value_Release(&s);
}

void JS_String_prototype_replace(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    RValue undefined = Value_Undefined();
    RValue* replaceValue = argc > 1 ? &args[1] : &undefined;
    if (ZVObjectBase* rx = argc > 0 ? JS_RegExpOf(&args[0]) : nullptr) {
        ReplaceByRegExp(result, rx, &s, replaceValue);
        Value_Release(&s);
        return;
    }
    RValue p = JS_Unset();
    if (!JS_String_ArgText(argc, args, 0, &p)) {
        Value_Release(&s);
        return;
    }
    const char* text = JS_TextOf(&s);
    const char* pattern = JS_TextOf(&p);
    const char* at = *text ? String_Utf8FindPtr(text, pattern) : nullptr;
    if (!at) {
        Value_Release(&p);
        SetResult(result, &s);
        return;
    }
    const int32_t pos = static_cast<int32_t>(at - text);
    const int32_t length = JS_TextLength(&s);
    const int32_t end = pos + JS_TextLength(&p);
    StringBuilder b = {nullptr, 0, 0};
    auto appendBytes = [&b](const char* bytes, int32_t n) {
        if (n <= 0) return;
        char* into = StringBuilder_Reserve(&b, n + 1);  // and the terminator
        std::memcpy(into, bytes, static_cast<size_t>(n));
        b.length += n;
        b.text[b.length] = 0;
    };
    appendBytes(text, pos);
    bool ok = true;
    if (JS_IsCallable(replaceValue)) {
        RValue callArgs[3] = {p, Value_Real(pos), s};
        RValue r = Value_Undefined();
        JS_Call(g_GlobalObject, &r, replaceValue, 3, callArgs);
        ok = !JS_Unwinding();
        if (ok) StringBuilder_AppendValue(&b, &r);
        Value_Release(&r);
    } else {
        RValue r = JS_Unset();
        ok = JS_String_ArgText(argc, args, 1, &r);
        for (const char* c = JS_TextOf(&r); ok && *c; ++c) {
            if (*c != '$') {
                appendBytes(c, 1);
                continue;
            }
            const char next = c[1];
            if (next == 0) {
                appendBytes("$", 1);
                break;
            }
            ++c;
            if (next == '$') appendBytes("$", 1);
            else if (next == '&') appendBytes(pattern, end - pos);
            else if (next == '`') appendBytes(text, pos);
            else if (next == '\'') appendBytes(text + end, length - end);
            else appendBytes(c - 1, 2);
        }
        Value_Release(&r);
    }
    if (ok) {
        appendBytes(text + end, length - end);
        RValue made;
        Value_MakeStringN(&made, StringBuilder_Text(&b), b.length);
        SetResult(result, &made);
    }
    StringBuilder_Free(&b);
    Value_Release(&p);
    Value_Release(&s);
}
