// The string built-ins. Positions count UTF-8 characters from 1, except the
// byte forms (string_byte_at, string_set_byte_at, string_byte_length).
// Out-of-range positions are clamped as each routine says; only
// string_set_byte_at reports.
#include <climits>
#include <cstring>
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/StringBuiltins.h"
#include "core/ErrorReport.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/StringUtf8.h"
#include "core/Utf8.h"
#include "vm/BuiltinFunction.h"

namespace {

#define STRING_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

void ResultString(RValue* result, const char* text) {
    Value_SetString(result, text);
}
void ResultBytes(RValue* result, const char* begin, size_t n) {
    Value_SetString(result, std::string(begin, n).c_str());
}

// The character at a 0-based index (clamped below at 0): its bytes, or an
// empty range past the end.
// `position` counts characters from 1.
void CharAt(const char* text, int32_t position, const char** begin, const char** end) {
    *begin = String_Utf8Skip(text, position <= 0 ? 0 : position - 1);
    *end = *begin;
    if (**begin) String_DecodeUtf8Char(end);
}

STRING_BUILTIN(F_Chr) {
    const int32_t c = ArgInt(args, argc, 0);
    char bytes[4] = {};
    char* p = bytes;
    if (c < 128)
        *p++ = char(c & 0x7F);
    else
        String_EncodeUtf8Char(&p, c);
    *p = '\0';
    ResultString(result, bytes);
}

STRING_BUILTIN(F_AnsiChar) {
    const char bytes[2] = {char(ArgInt(args, argc, 0) & 0xFF), 0};
    ResultString(result, bytes);
}

STRING_BUILTIN(F_Ord) {
    const ArgText s(args, argc, 0);
    const char* p = s.Get();
    Result_Real(result, String_DecodeUtf8Char(&p));
}

STRING_BUILTIN(F_StringLength) {
    const ArgText s(args, argc, 0);
    Result_Real(result, String_Utf8Length(s.Get()));
}

STRING_BUILTIN(F_StringByteLength) {
    const ArgText s(args, argc, 0);
    Result_Real(result, double(std::strlen(s.Get())));
}

STRING_BUILTIN(F_StringPos) {
    const ArgText sub(args, argc, 0), s(args, argc, 1);
    Result_Real(result, String_Utf8Find(sub.Get(), s.Get()) + 1);
}

STRING_BUILTIN(F_StringCopy) {
    const ArgText s(args, argc, 0);
    const int32_t pos = ArgInt(args, argc, 1), count = ArgInt(args, argc, 2);
    const char* begin = String_Utf8Skip(s.Get(), pos <= 0 ? 0 : pos - 1);
    const char* end = String_Utf8Skip(begin, count < 0 ? 0 : count);
    ResultBytes(result, begin, size_t(end - begin));
}

STRING_BUILTIN(F_StringCharAt) {
    const ArgText s(args, argc, 0);
    const char *begin, *end;
    CharAt(s.Get(), ArgInt(args, argc, 1), &begin, &end);
    ResultBytes(result, begin, size_t(end - begin));
}

STRING_BUILTIN(F_StringOrdAt) {
    const ArgText s(args, argc, 0);
    const char *begin, *end;
    CharAt(s.Get(), ArgInt(args, argc, 1), &begin, &end);
    Result_Real(result, begin == end ? -1 : String_DecodeUtf8Char(&begin));
}

STRING_BUILTIN(F_StringByteAt) {
    const ArgText s(args, argc, 0);
    const int64_t n = int64_t(std::strlen(s.Get()));
    int64_t i = int64_t(ArgInt(args, argc, 1)) - 1;
    if (i > n - 1) i = n - 1;
    if (i < 0) i = 0;
    Result_Real(result, n ? static_cast<unsigned char>(s.Get()[i]) : 0);
}

STRING_BUILTIN(F_StringSetByteAt) {
    const ArgText s(args, argc, 0);
    std::string copy = s.Get();
    const int64_t i = int64_t(ArgInt(args, argc, 1)) - 1;
    if (i >= 0 && i < int64_t(copy.size()))
        copy[size_t(i)] = char(ArgInt(args, argc, 2) & 0xFF);
    else
        Error_GetHooks()->reportError("string_set_byte_at : index beyond end of string", false);
    ResultString(result, copy.c_str());
}

STRING_BUILTIN(F_StringDelete) {
    const ArgText s(args, argc, 0);
    const int32_t pos = ArgInt(args, argc, 1), count = ArgInt(args, argc, 2);
    const char* text = s.Get();
    const int32_t n = String_Utf8Length(text);
    if (count <= 0 || pos - 1 < 0 || pos - 1 >= n) {
        ResultString(result, text);
        return;
    }
    const char* cut = String_Utf8Skip(text, pos - 1);
    const char* rest = String_Utf8Skip(cut, count);
    ResultString(result, (std::string(text, size_t(cut - text)) + rest).c_str());
}

STRING_BUILTIN(F_StringInsert) {
    const ArgText sub(args, argc, 0), s(args, argc, 1);
    const char* text = s.Get();
    const int32_t n = String_Utf8Length(text);
    int32_t i = ArgInt(args, argc, 2) - 1;
    if (i < 0) i = 0;
    if (i > n) i = n;
    const char* at = String_Utf8Skip(text, i);
    ResultString(result, (std::string(text, size_t(at - text)) + sub.Get() + at).c_str());
}

template <int32_t (*Map)(int32_t)>
void MapCase(RValue* result, const char* text) {
    std::string out;
    out.reserve(std::strlen(text));
    while (*text) {
        const int32_t c = Map(String_DecodeUtf8Char(&text));
        char bytes[4];
        char* p = bytes;
        String_EncodeUtf8Char(&p, c);
        out.append(bytes, size_t(p - bytes));
    }
    ResultString(result, out.c_str());
}

STRING_BUILTIN(F_StringLower) {
    const ArgText s(args, argc, 0);
    MapCase<String_ToLower>(result, s.Get());
}

STRING_BUILTIN(F_StringUpper) {
    const ArgText s(args, argc, 0);
    MapCase<String_ToUpper>(result, s.Get());
}

STRING_BUILTIN(F_StringRepeat) {
    const ArgText s(args, argc, 0);
    const int32_t n = ArgInt(args, argc, 1);
    const size_t length = std::strlen(s.Get());
    // A result too large for one block is refused with the empty string.
    if (n <= 0 || length == 0 || int64_t(length) * n >= INT32_MAX) {
        ResultString(result, "");
        return;
    }
    std::string out;
    out.reserve(length * size_t(n));
    for (int32_t i = 0; i < n; ++i) out += s.Get();
    ResultString(result, out.c_str());
}

template <bool Letters, bool Digits>
void Filter(RValue* result, const char* text) {
    std::string out;
    while (*text) {
        const int32_t c = String_DecodeUtf8Char(&text);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if ((Letters && letter) || (Digits && digit)) out += char(c);
    }
    ResultString(result, out.c_str());
}

STRING_BUILTIN(F_StringLetters) {
    const ArgText s(args, argc, 0);
    Filter<true, false>(result, s.Get());
}
STRING_BUILTIN(F_StringDigits) {
    const ArgText s(args, argc, 0);
    Filter<false, true>(result, s.Get());
}
STRING_BUILTIN(F_StringLettersDigits) {
    const ArgText s(args, argc, 0);
    Filter<true, true>(result, s.Get());
}

// Matches never overlap and the search resumes after the replaced text, so
// a replacement that contains the old text still ends.
void Replace(RValue* result, RValue* args, int32_t argc, bool all) {
    const ArgText s(args, argc, 0), old(args, argc, 1), with(args, argc, 2);
    const char* rest = s.Get();
    const int32_t oldLength = String_Utf8Length(old.Get());
    std::string out;
    while (*rest) {
        const int32_t index = String_Utf8Find(old.Get(), rest);
        if (index < 0) break;
        const char* match = String_Utf8Skip(rest, index);
        out.append(rest, size_t(match - rest));
        out += with.Get();
        rest = String_Utf8Skip(match, oldLength);
        if (!all) break;
    }
    out += rest;
    ResultString(result, out.c_str());
}

STRING_BUILTIN(F_StringReplace) {
    Replace(result, args, argc, false);
}
STRING_BUILTIN(F_StringReplaceAll) {
    Replace(result, args, argc, true);
}

STRING_BUILTIN(F_StringCount) {
    const ArgText sub(args, argc, 0), s(args, argc, 1);
    int32_t count = 0;
    for (const char* cursor = s.Get(); *cursor;) {
        const char* match = String_Utf8FindPtr(cursor, sub.Get());
        if (!match || !*match) break;
        ++count;
        cursor = match + 1;
    }
    Result_Real(result, count);
}

STRING_BUILTIN(F_StringHashToNewline) {
    char* rendered = nullptr;
    const char* text = "";
    if (argc > 0 && Value_Kind(&args[0]) == VALUE_STRING)
        text = args[0].str && args[0].str->text ? args[0].str->text : "";
    else if (argc > 0)
        text = rendered = String_FromValue(&args[0]);
    std::string out;
    int32_t previous = 0;
    while (*text) {
        const char* at = text;
        const int32_t c = String_DecodeUtf8Char(&text);
        if (c == '#' && previous != '\\')
            out += "\r\n";
        else
            out.append(at, size_t(text - at));
        previous = c;
    }
    if (rendered) Memory_Free(rendered);
    ResultString(result, out.c_str());
}

struct Entry {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;
};

const Entry kStringBuiltins[] = {
    {"chr", F_Chr, 1},
    {"ansi_char", F_AnsiChar, 1},
    {"ord", F_Ord, 1},
    {"string_length", F_StringLength, 1},
    {"string_byte_length", F_StringByteLength, 1},
    {"string_pos", F_StringPos, 2},
    {"string_copy", F_StringCopy, 3},
    {"string_char_at", F_StringCharAt, 2},
    {"string_ord_at", F_StringOrdAt, 2},
    {"string_byte_at", F_StringByteAt, 2},
    {"string_set_byte_at", F_StringSetByteAt, 3},
    {"string_delete", F_StringDelete, 3},
    {"string_insert", F_StringInsert, 3},
    {"string_lower", F_StringLower, 1},
    {"string_upper", F_StringUpper, 1},
    {"string_repeat", F_StringRepeat, 2},
    {"string_letters", F_StringLetters, 1},
    {"string_digits", F_StringDigits, 1},
    {"string_lettersdigits", F_StringLettersDigits, 1},
    {"string_replace", F_StringReplace, 3},
    {"string_replace_all", F_StringReplaceAll, 3},
    {"string_count", F_StringCount, 2},
    {"string_hash_to_newline", F_StringHashToNewline, 1},
};

}  // namespace

void StringBuiltins_Register() {
    for (const Entry& e : kStringBuiltins) Builtin_AddFunction(e.name, e.routine, e.argumentCount, 0);
}
