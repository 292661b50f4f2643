#include "js/JsJson.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/ScriptObject.h"

namespace {
// The objects being written, outermost first: an object met again inside
// itself is written as null instead of without end, and counted.
std::vector<ZVObjectBase*> s_Writing;
int32_t s_CyclesMet = 0;
}  // namespace

bool JS_JsonNextMember(ForInIterator* it, RValue* key, RValue* value) {
    while (it->NextOwn(key, value)) {
        const char* name = JS_TextOf(key);
        const bool internal = name[0] == '[' && name[1] == '[' && name[2];
        if (!JS_IsUnset(value) && (value->flags & PROPERTY_ENUMERABLE) && !internal) return true;
        Value_Release(key);
    }
    return false;
}

bool JS_JsonEnter(ZVObjectBase* o) {
    if (std::find(s_Writing.begin(), s_Writing.end(), o) != s_Writing.end()) {
        ++s_CyclesMet;
        return false;
    }
    s_Writing.push_back(o);
    return true;
}

void JS_JsonLeave() {
    if (!s_Writing.empty()) s_Writing.pop_back();
}

json_object* JS_ObjectToJson(const RValue* value, int32_t depth) {
    ZVObjectBase* o = JS_ObjectOf(value);
    if (o && std::find(s_Writing.begin(), s_Writing.end(), o) != s_Writing.end()) {
        ++s_CyclesMet;
        return nullptr;
    }
    if (o && o->className && !std::strcmp(o->className, "Array")) {
        // An Array is written as a JSON array of its elements (a hole as
        // null), not as its enumerable properties.
        ZVObjectBase* e = JS_ElementsOf(o);
        json_object* array = json_object_new_array_ext(e ? e->slotCount : 0);
        s_Writing.push_back(o);
        for (int32_t i = 0; e && i < e->slotCount; ++i) {
            const RValue* cell = &e->slots[i];
            json_object* element = !JS_IsUnset(cell) && g_JsServices.jsonFromValue
                                       ? g_JsServices.jsonFromValue(cell, depth + 1)
                                       : nullptr;
            json_object_array_add(array, element);
        }
        s_Writing.pop_back();
        return array;
    }
    json_object* result = json_object_new_object();
    if (!o) return result;
    s_Writing.push_back(o);
    ForInIterator it;
    it.Init(o, PROPERTY_ENUMERABLE);
    RValue key, property;
    while (JS_JsonNextMember(&it, &key, &property)) {
        json_object* member =
            g_JsServices.jsonFromValue ? g_JsServices.jsonFromValue(&property, depth + 1) : nullptr;
        json_object_object_add(result, JS_TextOf(&key), member);
        Value_Release(&key);
    }
    s_Writing.pop_back();
    return result;
}

void F_JS_JsonStringify(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t cycles = s_CyclesMet;
    if (g_JsServices.jsonText) {
        // The text written as it goes, laid out as json-c lays out the tree.
        std::string text;
        const RValue undefined = Value_Undefined();
        g_JsServices.jsonText(argc > 0 ? &args[0] : &undefined, &text);
        if (s_CyclesMet != cycles) {
            JS_ThrowTypeErrorText("JSON.stringify cannot write a value that holds itself");
            return;
        }
        Value_SetString(result, text.c_str());
        return;
    }
    json_object* j =
        argc > 0 && g_JsServices.jsonFromValue ? g_JsServices.jsonFromValue(&args[0], 0) : nullptr;
    // A value that holds itself has no JSON text: it is refused rather than
    // written with nulls in its place.
    if (s_CyclesMet != cycles) {
        json_object_put(j);
        JS_ThrowTypeErrorText("JSON.stringify cannot write a value that holds itself");
        return;
    }
    Value_SetString(result, j ? json_object_to_json_string(j) : "null");
    json_object_put(j);
}

void JS_JsonToValue(json_object* json, RValue* out) {
    switch (json_object_get_type(json)) {
        case json_type_null:
            *out = Value_Undefined();
            return;
        case json_type_boolean:
            *out = Value_Real(json_object_get_boolean(json) ? 1 : 0);
            return;
        case json_type_double:
            *out = Value_Real(json_object_get_double(json));
            return;
        case json_type_int:
            // Integers beyond 32 bits keep their value (as a real would).
            *out = Value_Real(static_cast<double>(json_object_get_int64(json)));
            return;
        case json_type_object:
            JS_JsonObjectToObject(json, out);
            return;
        case json_type_array: {
            const size_t n = json_object_array_length(json);
            ZVObjectBase* array = JS_NewArray(out, static_cast<int32_t>(n));
            ZVObjectBase* store = JS_ElementsOf(array);
            ZVObjectContextScope context(store);
            for (size_t i = 0; i < n; ++i) {
                RValue* cell = &store->slots[i];
                JS_JsonToValue(json_object_array_get_idx(json, i), cell);
                cell->flags = PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
            }
            store->slotCount = static_cast<int32_t>(n);
            return;
        }
        case json_type_string:
            Value_MakeString(out, json_object_get_string(json));
            return;
        default:
            return;
    }
}

void JS_JsonObjectToObject(json_object* json, RValue* out) {
    ZVObjectBase* o = JS_NewObject(out);
    ZVObjectContextScope context(o);
    json_object_object_foreach(json, name, member) {
        RValue v = Value_Undefined();
        JS_JsonToValue(member, &v);
        o->AddValueProperty(name, &v, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
        Value_Release(&v);
    }
}

void JS_JSON_parse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue undefined = Value_Undefined();
    RValue text = JS_Unset();
    const int status = F_JS_ToString(&text, argc > 0 ? &args[0] : &undefined);
    if (status == 2) return;
    if (status == 1) {
        JS_ThrowTypeErrorText("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* chars = JS_TextOf(&text);
    const int32_t length = static_cast<int32_t>(std::strlen(chars));
    json_tokener* tokener = json_tokener_new();
    // The terminator is handed over too: without it the tokener waits for
    // more text after a bare number, true, false or null.
    json_object* tree = json_tokener_parse_ex(tokener, chars, length + 1);
    const bool failed = json_tokener_get_error(tokener) != json_tokener_success;
    const size_t end = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    Value_Release(&text);
    if (end < static_cast<size_t>(length)) {
        json_object_put(tree);
        char message[96];
        std::snprintf(message, sizeof message,
                      "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      static_cast<int>(end));
        JS_ThrowSyntaxError(message);
        return;
    }
    if (failed) {
        json_object_put(tree);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    RValue parsed = Value_Undefined();
    JS_JsonToValue(tree, &parsed);
    json_object_put(tree);
    Value_Release(result);
    *result = parsed;
}

void JS_JSON_Init() {
    RValue holder;
    ZVObjectBase* json = JS_NewObject(&holder);
    json->className = "JSON";
    JS_AddMethod(json, "parse", JS_JSON_parse, 0);
    JS_AddMethod(json, "stringify", F_JS_JsonStringify, 0);
    JS_AddGlobal("JSON", json, 0);
}
