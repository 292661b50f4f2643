// What the interpreter uses of the ECMAScript object runtime: the pending
// script exception and the conversions and comparisons of the object-mode
// operator forms.
//
// The object runtime is built apart (its own issue); until it installs its
// routines, the defaults below answer for primitive values as the language
// rules say (numbers, strings, booleans, undefined, null), objects convert
// through core's ObjectRuntimeHooks, and a thrown error finds no handler:
// it is reported as "Unable to find a handler for exception ..." through the
// interpreter's error reporter, which ends the run.
//
// The exception protocol the loops follow: a thrower that finds a catching
// frame sets `pending`, `catchFrame`, `catchDepth` (the call level of that
// frame whose try statement catches), `catchTarget` (the byte offset of the
// catch or finally code in that level's code) and `value`. After every
// instruction a loop whose frame catches lets go of what the failed
// instruction's stack holds, returns from the calls above the catching
// level, empties that level's stack, pushes the value as a value slot and
// goes on at the target; any other frame's loop ends as at the end of its
// code.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct VMFrame;

struct ScriptException {
    bool pending;
    VMFrame* catchFrame;
    int32_t catchDepth;
    int32_t catchTarget;
    RValue value;
    // Told when a call level of a frame ends (a return, or the run's end
    // for depth 0), so that what the object runtime keeps per level (its
    // try statements) goes with it. Null when nothing listens.
    void (*levelEnded)(VMFrame* frame, int32_t depth);
};
extern ScriptException g_ScriptException;
inline void ObjectMode_LevelEnded(VMFrame* frame, int32_t depth) {
    if (g_ScriptException.levelEnded) g_ScriptException.levelEnded(frame, depth);
}

// Status of the conversions: 0 converted, 1 cannot be converted, 2 an
// exception became pending.
struct ObjectModeOps {
    int (*toPrimitive)(RValue* out, const RValue* value);
    int (*toString)(RValue* out, const RValue* value);
    bool (*toBoolean)(const RValue* value);
    // out: true, false or undefined; non-zero when an exception is pending.
    int (*relational)(RValue* out, const RValue* x, const RValue* y, bool leftFirst);
    int (*equality)(RValue* out, const RValue* x, const RValue* y);
    bool (*strictEquals)(const RValue* x, const RValue* y);
    int (*toObject)(RValue* out, const RValue* value);  // 1 on failure
    // Makes the error the pending exception (or reports it when nothing can
    // catch it).
    void (*throwTypeError)(const char* message);
    void (*throwReferenceError)(const char* message);
};
extern ObjectModeOps g_ObjectModeOps;

// The same operations, with the defaults when no routine is installed.
int JS_ToPrimitive(RValue* out, const RValue* value);
int JS_ToString(RValue* out, const RValue* value);
int JS_ToNumberValue(RValue* out, const RValue* value);
int JS_ToInt32Value(RValue* out, const RValue* value);   // an int32 result as a real
int JS_ToUint32Value(RValue* out, const RValue* value);  // an unsigned result as a real
bool JS_ToBoolean(const RValue* value);
int JS_AbstractRelationalComparison(RValue* out, const RValue* x, const RValue* y, bool leftFirst);
int JS_AbstractEqualityComparison(RValue* out, const RValue* x, const RValue* y);
bool JS_StrictEquals(const RValue* x, const RValue* y);
int JS_ToObject(RValue* out, const RValue* value);
void JS_ThrowTypeError(const char* message);
void JS_ThrowReferenceError(const char* message);
// The number as the language prints it (shortest round trip, its exponent
// rules), into `out` of at least 32 bytes.
void JS_NumberToText(double d, char* out);
// ECMAScript ToInt32 / ToUint32 of a number.
int32_t JS_DoubleToInt32(double d);
uint32_t JS_DoubleToUint32(double d);
