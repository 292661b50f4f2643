// Calling built-ins the way compiled code does: by index through the
// built-in table, with argument values that the call releases afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RValue.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinFunction.h"

inline RValue R(double d) {
    return Value_Real(d);
}
inline RValue S(const char* text) {
    RValue v;
    Value_MakeString(&v, text);
    v.flags = 0;
    return v;
}

// A result that releases itself.
class Result {
public:
    Result() : value(Value_Undefined()) {}
    ~Result() { Value_Release(&value); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& other) noexcept : value(other.value) { other.value = Value_Undefined(); }

    bool IsUndefined() const { return Value_Kind(&value) == VALUE_UNDEFINED; }
    bool IsString() const { return Value_Kind(&value) == VALUE_STRING; }
    double Real() const { return Value_Kind(&value) == VALUE_REAL ? value.real : -12345.678; }
    std::string Text() const {
        const char* t = Value_GetStringText(&value);
        return t ? t : "";
    }
    RValue value;
};

inline Result CallBuiltin(const char* name, std::vector<RValue> args = {}) {
    int32_t id = -1;
    Result result;
    EXPECT_TRUE(Builtin_FindFunction(name, &id)) << name;
    if (id < 0) return result;
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    pointers.push_back(nullptr);
    Builtin_CallByIndex(nullptr, nullptr, &result.value, static_cast<int32_t>(args.size()), id,
                        pointers.data());
    for (RValue& a : args) Value_Release(&a);
    return result;
}

// Registers a family for one test and empties the table afterwards.
class BuiltinTable {
public:
    explicit BuiltinTable(void (*registrar)()) { registrar(); }
    ~BuiltinTable() { Builtin_Clear(); }
    BuiltinTable(const BuiltinTable&) = delete;
    BuiltinTable& operator=(const BuiltinTable&) = delete;
};
