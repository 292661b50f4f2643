// Plain converters and the text conversion of values.
//
// Text conversion and cycles: every call of Value_AppendText takes a new
// stamp; a container (array record or script object) is entered only when
// it was not entered yet in the current window of stamps (from the threshold
// to now) and is not one of the containers being converted on the current
// path. The window gives the layout its shape: a container met again before
// the next comma prints empty, one met after a comma prints again. The path
// check is what ends a cyclic value, which a comma would otherwise re-enter
// for ever. Stamps wrap around; the window test is done in unsigned
// arithmetic so a wrap only makes a long-forgotten mark look old.
#include "core/ValueConvert.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Array.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "core/NumberCast.h"
#include "core/ObjectRuntime.h"

namespace {

// Reads `[0,0]` of an array value through the write accessor (which may add
// the element or give the value a private copy).
RValue* FirstElement(RValue* v) { return Array_Write2D(v, 0); }

int32_t StringToInt32(const char* text) {
    const long long n = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

double Value_ToRealOther(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return v->real;
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return text ? std::atof(text) : 0.0;
        }
        case VALUE_ARRAY:
            return Value_ToReal(FirstElement(v));
        case VALUE_UNDEFINED:
            return 0.0;
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<double>(v->i64);
        case VALUE_UNSET:
            Error_Runtime("REAL argument is unset");
            return 0.0;
        default:
            Error_Runtime("REAL argument incorrect type %d", Value_Kind(v));
            return 0.0;
    }
}

void* Value_ToPtr(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return reinterpret_cast<void*>(static_cast<intptr_t>(Number_TruncToInt64(v->real)));
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return text ? reinterpret_cast<void*>(static_cast<intptr_t>(std::strtoll(text, nullptr, 16))) : nullptr;
        }
        case VALUE_ARRAY:
            return Value_ToPtr(FirstElement(v));
        case VALUE_UNDEFINED:
            return nullptr;
        case VALUE_PTR:
            return v->ptr;
        case VALUE_INT32:
            return reinterpret_cast<void*>(static_cast<intptr_t>(v->i32));
        case VALUE_INT64:
            return reinterpret_cast<void*>(static_cast<intptr_t>(v->i64));
        case VALUE_OBJECT:
            return v->obj;
        case VALUE_UNSET:
            Error_Runtime("PTR argument is unset");
            return nullptr;
        default:
            Error_Runtime("PTR argument incorrect type %d", Value_Kind(v));
            return nullptr;
    }
}

int64_t Value_ToInt64(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Number_TruncToInt64(v->real);
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return text ? std::strtoll(text, nullptr, 10) : 0;
        }
        case VALUE_ARRAY:
            return Value_ToInt64(FirstElement(v));
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_PTR:
            return static_cast<int64_t>(reinterpret_cast<intptr_t>(v->ptr));
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return v->i64;
        case VALUE_UNSET:
            Error_Runtime("I64 argument is unset");
            return 0;
        default:
            Error_Runtime("I64 argument incorrect type %d", Value_Kind(v));
            return 0;
    }
}

int32_t Value_ToInt32(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Number_TruncToInt32(v->real);
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return text ? StringToInt32(text) : 0;
        }
        case VALUE_ARRAY:
            return Value_ToInt32(FirstElement(v));
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_PTR:
            return static_cast<int32_t>(reinterpret_cast<intptr_t>(v->ptr));
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<int32_t>(v->i64);
        case VALUE_UNSET:
            Error_Runtime("I32 argument is unset");
            return 0;
        default:
            Error_Runtime("I32 argument incorrect type %d", Value_Kind(v));
            return 0;
    }
}

bool Value_ToBool(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return v->real > 0.5;
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return text && std::atof(text) > 0.5;
        }
        case VALUE_ARRAY:
            return Value_ToBool(FirstElement(v));
        case VALUE_UNDEFINED:
            return false;
        case VALUE_PTR:
            return reinterpret_cast<intptr_t>(v->ptr) > 0;
        case VALUE_INT32:
            return v->i32 > 0;
        case VALUE_INT64:
            return v->i64 > 0;
        case VALUE_UNSET:
            Error_Runtime("bool argument is unset");
            return false;
        default:
            Error_Runtime("bool argument incorrect type %d", Value_Kind(v));
            return false;
    }
}

const char* Value_TypeName(const RValue* v) {
    static const char* const NAMES[] = {"number", "string", "array",     "ptr",      "vec3",
                                        "undefined", "object", "int32", "vec4",     "vec44",
                                        "int64",  "accessor", "null",   "bool",     "iterator"};
    const uint32_t k = Value_Kind(v);
    if (k == VALUE_OBJECT && v->obj && ObjectRuntime_Hooks()->isFunctionObject(v->obj)) return "method";
    return k < sizeof NAMES / sizeof NAMES[0] ? NAMES[k] : "unknown";
}

const char* Value_GetStringText(const RValue* v) {
    return Value_Kind(v) == VALUE_STRING && v->str ? v->str->text : nullptr;
}

void TextCursor_Append(char** pos, char** start, int32_t* capacity, const char* text) {
    const size_t n = std::strlen(text);
    const size_t offset = static_cast<size_t>(*pos - *start);
    const size_t inUse = offset + 1;
    if (static_cast<size_t>(*capacity) < inUse + n) {
        const size_t grown = std::max(2 * static_cast<size_t>(*capacity), inUse + n + 1);
        *start = static_cast<char*>(Memory_Realloc(*start, grown, "Files/Code/Code_Main", 907));
        *capacity = static_cast<int32_t>(grown);
        *pos = *start + offset;
    }
    std::memcpy(*pos, text, n + 1);
    *pos += n;
}

namespace {

uint32_t s_Stamp = 0;
uint32_t s_Threshold = 0;
int32_t s_Depth = 0;
std::vector<const void*> s_Path;

bool EnteredInWindow(int32_t mark) {
    return static_cast<uint32_t>(mark) - s_Threshold <= s_Stamp - s_Threshold;
}

bool OnPath(const void* container) { return std::find(s_Path.begin(), s_Path.end(), container) != s_Path.end(); }

// Marks the container as entered by `stamp` unless it may not be entered.
bool Enter(int32_t* mark, const void* container, uint32_t stamp) {
    if (!mark || EnteredInWindow(*mark) || OnPath(container)) return false;
    *mark = static_cast<int32_t>(stamp);
    s_Path.push_back(container);
    return true;
}

struct Cursor {
    char** pos;
    char** start;
    int32_t* capacity;
    void Append(const char* text) const { TextCursor_Append(pos, start, capacity, text); }
};

void AppendReal(const Cursor& out, double d) {
    char text[512];
    if (std::isnan(d))
        std::snprintf(text, sizeof text, "NaN");
    else if (const int64_t whole = Number_TruncToInt64(d); static_cast<double>(whole) == d)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
    else
        std::snprintf(text, sizeof text, "%.2f", d);
    out.Append(text);
}

void AppendArray(const Cursor& out, RefArray* arr, uint32_t stamp) {
    out.Append("{ ");
    if (arr && Enter(&arr->visitMark, arr, stamp)) {
        for (int32_t r = 0; r < arr->rowCount; ++r) {
            out.Append("{ ");
            for (int32_t c = 0; c < arr->rows[r].length; ++c) {
                if (c > 0) {
                    out.Append(",");
                    s_Threshold = s_Stamp;
                }
                Value_AppendText(out.pos, out.start, out.capacity, &arr->rows[r].values[c]);
            }
            out.Append(" }, ");
        }
        s_Path.pop_back();
    }
    out.Append(" }");
}

void AppendObject(const Cursor& out, ZVObjectBase* obj, uint32_t stamp) {
    if (!obj) {
        out.Append("null");
        return;
    }
    const ObjectRuntimeHooks* js = ObjectRuntime_Hooks();
    if (!Enter(js->visitMark(obj), obj, stamp)) return;
    RValue method = {{0}, 0, VALUE_UNSET};
    js->getProperty(obj, &method, "toString");
    if (js->isCallable(&method)) {
        RValue result = Value_Undefined();
        js->call(obj, &result, &method, 0, nullptr);
        if (const char* text = Value_GetStringText(&result)) out.Append(text);
        Value_Release(&result);
    }
    Value_Release(&method);
    s_Path.pop_back();
}

}  // namespace

void Value_AppendText(char** pos, char** start, int32_t* capacity, const RValue* v) {
    const uint32_t stamp = ++s_Stamp;
    if (s_Depth == 0) s_Threshold = stamp;
    ++s_Depth;
    const Cursor out{pos, start, capacity};
    char text[64];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
            AppendReal(out, v->real);
            break;
        case VALUE_STRING:
            if (const char* s = Value_GetStringText(v)) out.Append(s);
            break;
        case VALUE_ARRAY:
            AppendArray(out, v->arr, stamp);
            break;
        case VALUE_PTR:
            std::snprintf(text, sizeof text, "%p", v->ptr);
            out.Append(text);
            break;
        case VALUE_UNDEFINED:
            out.Append("undefined");
            break;
        case VALUE_OBJECT:
            AppendObject(out, v->obj, stamp);
            break;
        case VALUE_INT32:
            std::snprintf(text, sizeof text, "%d", v->i32);
            out.Append(text);
            break;
        case VALUE_INT64:
            std::snprintf(text, sizeof text, "%" PRId64, v->i64);
            out.Append(text);
            break;
        case VALUE_BOOL:
            out.Append(v->real == 0.0 ? "0" : "1");
            break;
        case VALUE_UNSET:
            Error_Runtime("STRING argument is unset");
            break;
        default:
            break;
    }
    --s_Depth;
}
