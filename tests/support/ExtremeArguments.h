// Calling every registered built-in with every argument at an end of the
// integer range, NaN, an infinity or a huge real, and with 0 to 8
// arguments: the sweep of the families' bad-argument tests.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "core/RValue.h"
#include "vm/BuiltinFunction.h"

class CInstance;

// `skip` leaves a built-in out by name; `after` runs after every call.
// `direct` calls the routine itself with only the arguments given, where
// compiled code's calls through the table pad short calls to the registered
// count. Returns the number of built-ins called.
inline int32_t Builtins_CallWithExtremeArguments(CInstance* self, const std::function<bool(const char*)>& skip,
                                                 bool direct, const std::function<void()>& after = {}) {
    const double values[] = {-2147483648.0, 2147483647.0, -1, std::nan(""), INFINITY, 1e300, -1e300, 0, 100000};
    int32_t called = 0;
    for (int32_t i = 0; i < Builtin_FunctionCount(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine;
        int32_t count;
        uint8_t flag;
        Builtin_GetFunction(i, &name, &routine, &count, &flag);
        if (skip(name)) continue;
        ++called;
        for (double v : values)
            for (int32_t argc : {0, 1, 2, 3, 4, 6, 8}) {
                std::vector<RValue> args(size_t(argc), Value_Real(v));
                RValue result = Value_Undefined();
                if (direct) {
                    routine(&result, self, self, argc, args.data());
                } else {
                    std::vector<RValue*> pointers;
                    for (RValue& a : args) pointers.push_back(&a);
                    pointers.push_back(nullptr);
                    Builtin_CallByIndex(self, self, &result, argc, i, pointers.data());
                }
                Value_Release(&result);
                if (after) after();
            }
    }
    return called;
}
