// String objects, the String constructor and String.prototype's methods.
//
// Script text is UTF-8; the methods that take positions count UTF-16 code
// units, while the pattern methods (match, search, split, replace) count
// bytes of the UTF-8 text. A String object holds its text and its length in
// code units; its index properties ("0", "1", ...) are answered by its
// get-own-property hook and listed by the for-in iterator.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct ZVObjectBase;

void JS_String_Init();

void JS_String_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_GetOwnProperty(ZVObjectBase* object, RValue* out, const char* name);
// The number of index properties of a String object; -1 for other objects.
int32_t JS_String_IndexCount(ZVObjectBase* object);
void JS_String_prototype_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_fromCharCode(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ToUint16(RValue* out, const RValue* value);
// The text of UTF-16 code units (a high surrogate joined with a low one
// after it, a lone half written as itself, unit 0 ending the text).
void JS_String_FromCodeUnits(RValue* out, const uint16_t* units, int32_t count);

// Methods without patterns.
void JS_String_prototype_concat(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_localeCompare(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_toLowerCase(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_toUpperCase(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_trim(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_charAt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_charCodeAt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_indexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_lastIndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_slice(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_substring(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Pattern methods.
void JS_String_prototype_match(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_search(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_split(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_prototype_replace(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// ToString of `this` (the self object) into `out`: false, with a TypeError
// "NoMessage" thrown or an exception already travelling, when it fails.
bool JS_String_ThisText(CInstance* self, RValue* out);
// The same for argument i (undefined when not passed).
bool JS_String_ArgText(int32_t argc, RValue* args, int32_t i, RValue* out);
