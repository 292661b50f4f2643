// JSON text and the data-structure containers: an object is a ds_map, an
// array a ds_list (marked as nested in their holder), a string a text,
// numbers and booleans reals, null undefined. Parsing and writing are
// json-c's.
#pragma once

#include <cstdint>
#include <string>

#include "core/RValue.h"

struct json_object;

// The JSON text of the map at that id; false (and no text) when the id
// names no map. Nesting deeper than JSON_MAX_DEPTH (a map that holds itself)
// is written as null.
bool Json_EncodeMapTo(int32_t mapId, std::string* text);
constexpr int32_t JSON_MAX_DEPTH = 512;

// A new json-c tree for a value at a nesting depth: containers marked as
// nested, runtime arrays, scalars, and script objects (their enumerable own
// properties, through the object runtime). Null for undefined, for kinds
// with no JSON form and past JSON_MAX_DEPTH.
json_object* Json_FromValue(const RValue* value, int32_t depth);
// The text json-c writes for Json_FromValue's tree, written as it goes.
void Json_WriteText(const RValue* value, std::string* out);

// json_decode's reading: texts that are no object are wrapped first, an
// unparsable text is retried once as a string member "default"; -1 when
// even that fails.
int32_t Json_Decode(const char* text);

// The secure loads' reading: the text as it is, no wrapping and no retry.
// With a target below 0 a new map's id (-1 when the text is no JSON object);
// with a target, its members are added to that map and the result is -1.
int32_t Json_DecodeToMap(const char* text, int32_t target);
