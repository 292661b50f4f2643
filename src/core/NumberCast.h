// Truncation of doubles to integers as the x86 conversion instructions do it:
// toward zero, and NaN or a value outside the target range gives the most
// negative integer of that width. Scripts rely on that result (the real 3e9
// read as an int32 is -2147483648), and C++'s own cast would be undefined.
#pragma once

#include <cstdint>

inline int64_t Number_TruncToInt64(double d) {
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return static_cast<int64_t>(d);
    return INT64_MIN;
}

inline int32_t Number_TruncToInt32(double d) {
    if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int32_t>(d);
    return INT32_MIN;
}
