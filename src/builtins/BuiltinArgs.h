// Argument reading shared by the built-in families.
//
// A built-in may be registered with fewer arguments than its routine reads
// (angle_difference, instance_position_list, ...) and may be called with
// fewer than it was registered with; the call path pads only up to the
// registered count. These readers never look past `argc`: a missing
// argument reads as 0, false or an empty text.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "core/ValueArgs.h"

constexpr double PI_SINGLE = 3.1415927410125732;  // pi as a float, widened

inline double ArgReal(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgReal(args, i) : 0.0;
}
inline float ArgFloat(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgFloat(args, i) : 0.0f;
}
inline int32_t ArgInt(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgInt32(args, i) : 0;
}
inline uint32_t ArgUInt(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgUInt32(args, i) : 0;
}
inline int64_t ArgInt64(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgInt64(args, i) : 0;
}
inline bool ArgBool(const RValue* args, int32_t argc, int32_t i) {
    return i < argc && Value_GetArgBool(args, i);
}

// A text argument held for the length of a routine: a string's own text, or
// a rendered number that is freed when the holder goes.
class ArgText {
public:
    ArgText(const RValue* args, int32_t argc, int32_t i);
    ~ArgText();
    ArgText(const ArgText&) = delete;
    ArgText& operator=(const ArgText&) = delete;
    const char* Get() const { return text_ ? text_ : ""; }
    bool Missing() const { return text_ == nullptr; }

private:
    const char* text_ = nullptr;
    bool owned_ = false;
};

inline void Result_Real(RValue* result, double d) { Value_SetReal(result, d); }
inline void Result_Bool(RValue* result, bool b) {
    Value_Release(result);
    result->real = b ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}
