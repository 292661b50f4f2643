// JSON and script objects: an object's enumerable own properties as a json-c
// object (what json_encode and JSON.stringify write), and parsed JSON made
// script values (JSON objects ordinary objects, arrays Array objects).
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct json_object;
struct ZVObjectBase;

// A new json-c object with one member per enumerable own property of the
// object the value holds; each property's value is written by
// g_JsServices.jsonFromValue at depth + 1 (null without it). An object met
// again inside itself gives null (no JSON object).
json_object* JS_ObjectToJson(const RValue* value, int32_t depth);
// A writer of JSON text entering an object: false (and the cycle counted,
// so that JSON.stringify refuses the value) when the object is already being
// written further out. Each true is matched by JS_JsonLeave.
bool JS_JsonEnter(ZVObjectBase* object);
// The next member a writer writes of an object: its enumerable own
// properties with their values (views), internal names left out; the key is
// the caller's to release.
struct ForInIterator;
bool JS_JsonNextMember(ForInIterator* it, RValue* key, RValue* value);
void JS_JsonLeave();

// JSON.stringify: argument 0's JSON text ("null" when it has no JSON form).
void F_JS_JsonStringify(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// JSON.stringify refuses a value that holds itself (a TypeError).

// JSON.parse: argument 0's text; a reviver is not used. Text left after a
// value, an unfinished value and nesting past the tokener's depth (32) throw
// a SyntaxError.
void JS_JSON_parse(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Parsed JSON as script values: objects by JS_JsonObjectToObject (members
// enumerable), arrays as Array objects (elements not enumerable), null as
// undefined, booleans and numbers as reals, strings as strings.
void JS_JsonToValue(json_object* json, RValue* out);
void JS_JsonObjectToObject(json_object* json, RValue* out);
