// Error objects, the throw routines, and the exception state with the
// handler search behind try, catch and finally.
//
// The interpreter's ScriptException record (vm/ObjectMode.h) is the part of
// the exception state that its loops read: `pending` is the unwinding flag,
// `catchFrame` the handling frame, `catchDepth` and `catchTarget` the call
// level that resumes and where, and `value` the thrown value that the
// handling frame receives. The state kept
// here adds the pending exception as the runtime keeps it (until the next
// throw) and the in-flight flag that finally blocks read.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/ScriptObject.h"

class CInstance;
struct VMFrame;
struct ZVObjectBase;

struct JsExceptionState {
    RValue pendingException;
    bool exceptionInFlight;
};
extern JsExceptionState g_JsException;

// True while an exception is travelling (the unwinding flag).
bool JS_Unwinding();

void JS_ErrorConstruct(const char* name, ZVObjectBase* prototype, RValue* result, int32_t argc, RValue* args);
void F_JS_Error(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_EvalError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_RangeError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ReferenceError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_SyntaxError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_TypeError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_URIError(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Error_prototype_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Builds Error.prototype and the six other error types' prototypes and
// constructors, and stores the constructors on the global object.
void JS_Error_Init();
// One error type: its prototype (stored through `prototype` at once, on
// `parent`) and its constructor, which does the same called or constructed.
CScriptRef* JS_Error_MakeType(const char* name, BuiltinRoutine routine, ZVObjectBase** prototype,
                              ZVObjectBase* parent);
void JS_ThrowTypeErrorText(const char* text);
void JS_ThrowSyntaxError(const char* text);
void JS_ThrowRangeError(const char* text);
void JS_ThrowReferenceErrorText(const char* text);

void F_JS_TryHook(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_TryUnhook(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Throw(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_FinishCatch(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_FinishFinally(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_FindExceptionHandler();
// The interpreter's word that a call level ended: its try statements go.
void JS_HandlerLevelEnded(VMFrame* frame, int32_t depth);
// Throws a value from runtime code.
void JS_ThrowValue(const RValue* value);
// Drops the handler records of every call level (interpreter shutdown).
void JS_ResetExceptionState();
