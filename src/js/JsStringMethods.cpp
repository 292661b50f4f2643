// String.prototype's methods that take no pattern. Each converts `this`
// with ToString first, so they work on any object whose conversion gives a
// text. Positions count UTF-16 code units: the methods that take them
// decode the text into units for the call; the others work on the UTF-8
// bytes or on code points.
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/JsNumber.h"
#include "core/Memory.h"
#include "core/String.h"
#include "js/JsString.h"
#include "js/JsUtf16.h"
#include "js/JsValue.h"

namespace {

void SetResult(RValue* result, RValue* made) {
    Value_Release(result);
    *result = *made;
    result->flags = 0;
}

// A position argument by ToInteger (undefined when not passed: 0).
double Position(int32_t argc, RValue* args, int32_t i) {
    const RValue undefined = Value_Undefined();
    return F_JS_ToInteger(i < argc ? &args[i] : &undefined);
}

bool Undefined(int32_t argc, RValue* args, int32_t i) { return i >= argc || Value_Kind(&args[i]) == VALUE_UNDEFINED; }

int32_t Clamp(double x, int32_t low, int32_t high) {
    if (!(x > low)) return low;
    if (x >= high) return high;
    return static_cast<int32_t>(x);
}

bool IsTrimSpace(int32_t c) {
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

// The text of this with each code point mapped (one to one).
void MapCase(RValue* result, CInstance* self, bool upper) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const char* text = JS_TextOf(&s);
    const size_t n = std::strlen(text);
    char* buffer = static_cast<char*>(MEMORY_ALLOC(4 * n + 1, true));
    char* p = buffer;
    Utf8Reader r;
    Utf8Reader_Init(&r, text);
    for (int32_t c; (c = Utf8Reader_Next(&r)) != 0;) {
        // Sharp s has no simple upper-case mapping in the Unicode data; the
        // library's table pairs it with capital sharp s all the same.
        if (c <= 0x10FFFF && !(upper && c == 0xDF)) c = upper ? utf8proc_toupper(c) : utf8proc_tolower(c);
        p = Utf8_AppendCodePoint(p, c);
    }
    *p = 0;
    RValue made;
    Value_MakeString(&made, buffer);
    Memory_Free(buffer);
    Value_Release(&s);
    SetResult(result, &made);
}

// The units start .. end - 1 of this's text.
void Substring(RValue* result, const C_UTF16String& a, int32_t start, int32_t end) {
    RValue made;
    JS_String_FromCodeUnits(&made, a.units + start, std::max(end - start, 0));
    SetResult(result, &made);
}

}  // namespace

void JS_String_prototype_concat(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    if (argc == 0) {
        SetResult(result, &s);
        return;
    }
    RValue* parts = static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * static_cast<uint64_t>(argc), true));
    int32_t converted = 0;
    size_t total = std::strlen(JS_TextOf(&s));
    for (; converted < argc; ++converted) {
        parts[converted] = JS_Unset();
        if (!JS_String_ArgText(argc, args, converted, &parts[converted])) break;
        total += std::strlen(JS_TextOf(&parts[converted]));
    }
    if (converted == argc) {
        char* buffer = static_cast<char*>(MEMORY_ALLOC(total + 1, false));
        char* p = buffer;
        for (int32_t i = -1; i < argc; ++i) {
            const char* t = JS_TextOf(i < 0 ? &s : &parts[i]);
            const size_t k = std::strlen(t);
            std::memcpy(p, t, k);
            p += k;
        }
        *p = 0;
        RValue made;
        Value_MakeString(&made, buffer);
        Memory_Free(buffer);
        SetResult(result, &made);
    }
    for (int32_t i = 0; i < converted; ++i) Value_Release(&parts[i]);
    Memory_Free(parts);
    Value_Release(&s);
}

void JS_String_prototype_localeCompare(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset(), t = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    if (JS_String_ArgText(argc, args, 0, &t)) {
        const int c = std::strcmp(JS_TextOf(&s), JS_TextOf(&t));
        Value_Release(result);
        *result = Value_Real(c < 0 ? -1 : c > 0 ? 1 : 0);
        Value_Release(&t);
    }
    Value_Release(&s);
}

void JS_String_prototype_toLowerCase(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    MapCase(result, self, false);
}

void JS_String_prototype_toUpperCase(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    MapCase(result, self, true);
}

void JS_String_prototype_trim(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const char* text = JS_TextOf(&s);
    Utf8Reader r;
    Utf8Reader_Init(&r, text);
    const char* first = nullptr;
    const char* end = text;
    for (;;) {
        const char* at = r.position;
        const int32_t c = Utf8Reader_Next(&r);
        if (c == 0) break;
        if (IsTrimSpace(c)) continue;
        if (!first) first = at;
        end = r.position;
    }
    RValue made;
    Value_MakeStringN(&made, first ? first : text, first ? static_cast<int32_t>(end - first) : 0);
    Value_Release(&s);
    SetResult(result, &made);
}

void JS_String_prototype_charAt(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const double pos = Position(argc, args, 0);
    const uint16_t u = pos >= 0 && pos < 2147483647.0 ? JS_StringCodeUnitAt(&s, static_cast<int32_t>(pos)) : 0;
    RValue made;
    JS_String_FromCodeUnits(&made, &u, 1);
    Value_Release(&s);
    SetResult(result, &made);
}

void JS_String_prototype_charCodeAt(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const double pos = Position(argc, args, 0);
    const uint16_t u = pos >= 0 && pos < 2147483647.0 ? JS_StringCodeUnitAt(&s, static_cast<int32_t>(pos)) : 0;
    Value_Release(&s);
    Value_Release(result);
    *result = Value_Real(u);
}

void JS_String_prototype_indexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset(), t = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    if (JS_String_ArgText(argc, args, 0, &t)) {
        const double pos = argc >= 2 ? Position(argc, args, 1) : 0;
        const C_UTF16String a(JS_TextOf(&s)), b(JS_TextOf(&t));
        const int32_t start = Clamp(pos, 0, a.length);
        Value_Release(result);
        *result = Value_Real(b.length == 0 ? start : a.IndexOf(b, start));
        Value_Release(&t);
    }
    Value_Release(&s);
}

void JS_String_prototype_lastIndexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset(), t = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    if (JS_String_ArgText(argc, args, 0, &t)) {
        const C_UTF16String a(JS_TextOf(&s)), b(JS_TextOf(&t));
        const double pos = argc >= 2 ? Position(argc, args, 1) : a.length;
        double k = std::min(pos, static_cast<double>(a.length - b.length));
        int32_t found = -1;
        for (int32_t i = k >= 0 ? static_cast<int32_t>(k) : -1; i >= 0; --i) {
            if (b.length == 0 || std::memcmp(a.units + i, b.units, 2 * static_cast<size_t>(b.length)) == 0) {
                found = i;
                break;
            }
        }
        Value_Release(result);
        *result = Value_Real(found);
        Value_Release(&t);
    }
    Value_Release(&s);
}

void JS_String_prototype_slice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const C_UTF16String a(JS_TextOf(&s));
    const int32_t n = a.length;
    const double startArg = Position(argc, args, 0);
    const double endArg = Undefined(argc, args, 1) ? n : Position(argc, args, 1);
    auto relative = [n](double x) { return x < 0 ? Clamp(n + x, 0, n) : Clamp(x, 0, n); };
    Substring(result, a, relative(startArg), relative(endArg));
    Value_Release(&s);
}

void JS_String_prototype_substring(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    if (!JS_String_ThisText(self, &s)) return;
    const C_UTF16String a(JS_TextOf(&s));
    const int32_t n = a.length;
    int32_t start = Clamp(Position(argc, args, 0), 0, n);
    int32_t end = Undefined(argc, args, 1) ? n : Clamp(Position(argc, args, 1), 0, n);
    if (start > end) std::swap(start, end);
    Substring(result, a, start, end);
    Value_Release(&s);
}
