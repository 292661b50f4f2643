// RegExp objects: a pattern compiled once at construction and kept with the
// object, the flags as read-only properties, and "lastIndex", the byte
// offset where a global search goes on.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct ZVObjectBase;
class JsRegexCode;

void JS_RegExp_Init();

void JS_RegExp_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_prototype_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_prototype_test(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_prototype_exec(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Whether the value holds a RegExp object (class "RegExp").
ZVObjectBase* JS_RegExpOf(const RValue* value);
// The compiled pattern of a RegExp object (null for RegExp.prototype).
const JsRegexCode* JS_RegExp_Code(ZVObjectBase* regexp);

// The first match at or after `start`: sets "lastIndex" to its end and
// returns that end with the pair count in *pairCount; with none, sets
// "lastIndex" to 0 and returns -1.
int32_t JS_RegExp_MatchFrom(ZVObjectBase* regexp, const char* text, int32_t length, int32_t* vector,
                            int32_t vectorSize, int32_t* pairCount, int32_t start);

// The console line of unknown exec errors in the RegExp methods.
constexpr const char* JS_REGEXP_UNKNOWN_ERROR = "unkown error\n";
