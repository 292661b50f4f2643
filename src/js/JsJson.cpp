#include "js/JsJson.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/ScriptObject.h"

namespace {
// The objects being written, outermost first: an object met again inside
// itself is written as null instead of without end.
std::vector<ZVObjectBase*> s_Writing;
}  // namespace

json_object* JS_ObjectToJson(const RValue* value, int32_t depth) {
    ZVObjectBase* o = JS_ObjectOf(value);
    if (o && std::find(s_Writing.begin(), s_Writing.end(), o) != s_Writing.end()) return nullptr;
    json_object* result = json_object_new_object();
    if (!o) return result;
    s_Writing.push_back(o);
    ForInIterator it;
    it.Init(o, 1);
    RValue key;
    while (it.Next(&key)) {
        RValue property = JS_Unset();
        JS_GetProperty(o, &property, JS_TextOf(&key));
        json_object* member = g_JsServices.jsonFromValue ? g_JsServices.jsonFromValue(&property, depth + 1) : nullptr;
        json_object_object_add(result, JS_TextOf(&key), member);
        Value_Release(&key);
    }
    s_Writing.pop_back();
    return result;
}

void F_JS_JsonStringify(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    json_object* j = argc > 0 && g_JsServices.jsonFromValue ? g_JsServices.jsonFromValue(&args[0], 0) : nullptr;
    Value_SetString(result, j ? json_object_to_json_string(j) : "null");
    json_object_put(j);
}

void JS_JsonToValue(json_object* json, RValue* out) {
    switch (json_object_get_type(json)) {
        case json_type_object:
            JS_JsonObjectToObject(json, out);
            return;
        case json_type_array: {
            const int32_t n = static_cast<int32_t>(json_object_array_length(json));
            ZVObjectBase* array = JS_NewArray(out, n);
            for (int32_t i = 0; i < n; ++i) {
                RValue element = Value_Undefined();
                JS_JsonToValue(json_object_array_get_idx(json, static_cast<size_t>(i)), &element);
                char name[16];
                std::snprintf(name, sizeof name, "%d", static_cast<int>(i));
                JS_Array_Put(array, &element, name);
                Value_Release(&element);
            }
            return;
        }
        case json_type_boolean:
            *out = Value_Real(json_object_get_boolean(json) ? 1 : 0);
            out->kind = VALUE_BOOL;
            return;
        case json_type_double:
        case json_type_int:
            *out = Value_Real(json_object_get_double(json));
            return;
        case json_type_string:
            Value_MakeString(out, json_object_get_string(json));
            return;
        default:
            out->real = 0;
            out->flags = 0;
            out->kind = VALUE_NULL;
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
