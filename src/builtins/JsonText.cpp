#include "builtins/JsonText.h"

#include <json-c/json.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/DsCommon.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "js/JsJson.h"
#include "js/JsObject.h"

namespace {
json_object* FromValue(const RValue* v, int depth);

json_object* FromMap(const CDS_Map* map, int depth) {
    json_object* object = json_object_new_object();
    for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const RValue* key = &n->entry.key;
        std::string name;
        const uint32_t kind = Value_Kind(key);
        if (kind == VALUE_STRING) {
            const char* t = Value_GetStringText(key);
            name = t ? t : "";
        } else if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%lld",
                          static_cast<long long>(kind == VALUE_INT32   ? key->i32
                                                 : kind == VALUE_INT64 ? key->i64
                                                                       : static_cast<long long>(key->real)));
            name = buffer;
        } else {
            // Keys of other kinds have no JSON name; they are left out.
            continue;
        }
        json_object_object_add(object, name.c_str(), FromValue(&n->entry.value, depth + 1));
    }
    return object;
}

json_object* FromList(CDS_List* list, int depth) {
    json_object* array = json_object_new_array_ext(list->Size());
    for (int32_t i = 0; i < list->Size(); ++i)
        json_object_array_add(array, FromValue(list->Get(i), depth + 1));
    return array;
}

json_object* FromArrayRows(const RefArray* a, int depth) {
    json_object* array = json_object_new_array();
    if (!a) return array;
    for (int32_t r = 0; r < a->rowCount; ++r)
        for (int32_t c = 0; c < a->rows[r].length; ++c)
            json_object_array_add(array, FromValue(&a->rows[r].values[c], depth + 1));
    return array;
}

json_object* FromValue(const RValue* v, int depth) {
    if (depth > JSON_MAX_DEPTH) return nullptr;
    if (v->kind & VALUE_MARK_NESTED_MAP) {
        CDS_Map* map = DS_MapAt(static_cast<int32_t>(v->real));
        return map ? FromMap(map, depth) : nullptr;
    }
    if (v->kind & VALUE_MARK_NESTED_LIST) {
        CDS_List* list = DS_ListAt(static_cast<int32_t>(v->real));
        return list ? FromList(list, depth) : nullptr;
    }
    switch (Value_Kind(v)) {
        case VALUE_REAL:
            return json_object_new_double(v->real);
        case VALUE_STRING: {
            const char* t = Value_GetStringText(v);
            return json_object_new_string(t ? t : "");
        }
        case VALUE_ARRAY:
            return FromArrayRows(v->arr, depth);
        case VALUE_PTR: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%p", v->ptr);
            return json_object_new_string(buffer);
        }
        case VALUE_INT32:
            return json_object_new_int(v->i32);
        case VALUE_INT64:
            return json_object_new_int(static_cast<int32_t>(v->i64));
        case VALUE_BOOL:
            return json_object_new_boolean(v->real > 0.5);
        case VALUE_OBJECT:
            return JS_ObjectToJson(v, depth);
        default:
            return nullptr;
    }
}

// Writes a value's JSON text straight into the output, container by
// container, instead of building one json-c tree of the whole value: a
// large document then never holds a second copy of itself as json-c
// objects. Every key and scalar is still written by json-c, through one
// reused object per kind, and containers are laid out as json-c lays them
// out with JSON_C_TO_STRING_SPACED ("{ \"k\": v, ... }", "{ }", "[ 1, 2 ]").
// A map with a key that is no string goes through the json-c tree whole:
// two keys can give one name there, and json-c decides which value stays.
class Writer {
public:
    explicit Writer(std::string* out) : out_(out) {}
    ~Writer() {
        for (json_object* o : {real_, whole_, text_, empty_, truth_}) json_object_put(o);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Value(const RValue* v, int depth) {
        if (depth > JSON_MAX_DEPTH) return Null();
        if (v->kind & VALUE_MARK_NESTED_MAP) {
            CDS_Map* map = DS_MapAt(static_cast<int32_t>(v->real));
            return map ? Map(map, depth) : Null();
        }
        if (v->kind & VALUE_MARK_NESTED_LIST) {
            CDS_List* list = DS_ListAt(static_cast<int32_t>(v->real));
            return list ? List(list, depth) : Null();
        }
        switch (Value_Kind(v)) {
            case VALUE_REAL:
                json_object_set_double(real_, v->real);
                return Put(real_);
            case VALUE_STRING:
                return Text(Value_GetStringText(v));
            case VALUE_ARRAY:
                return ArrayRows(v->arr, depth);
            case VALUE_INT32:
                json_object_set_int(whole_, v->i32);
                return Put(whole_);
            case VALUE_INT64:
                json_object_set_int(whole_, static_cast<int32_t>(v->i64));
                return Put(whole_);
            case VALUE_BOOL:
                json_object_set_boolean(truth_, v->real > 0.5);
                return Put(truth_);
            case VALUE_PTR: {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%p", v->ptr);
                return Text(buffer);
            }
            case VALUE_OBJECT:
                return Object(v->obj, depth);
            default:
                return Null();
        }
    }

    void Map(const CDS_Map* map, int depth) {
        for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
            if (Value_Kind(&n->entry.key) != VALUE_STRING) {
                json_object* whole = FromMap(map, depth);
                Put(whole);
                json_object_put(whole);
                return;
            }
        }
        out_->push_back('{');
        bool first = true;
        for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
            out_->append(first ? " " : ", ");
            first = false;
            Text(Value_GetStringText(&n->entry.key));
            out_->append(": ");
            Value(&n->entry.value, depth + 1);
        }
        out_->append(" }");
    }

    // A script object as JS_ObjectToJson gives it: an Array's elements (a
    // hole as null), another object's enumerable own properties.
    void Object(ZVObjectBase* o, int depth) {
        if (!o) return out_->append("{ }"), void();
        if (!JS_JsonEnter(o)) return Null();
        if (o->className && !std::strcmp(o->className, "Array")) {
            ZVObjectBase* e = JS_ElementsOf(o);
            out_->push_back('[');
            for (int32_t i = 0; e && i < e->slotCount; ++i) {
                out_->append(i ? ", " : " ");
                if (Value_Kind(&e->slots[i]) == VALUE_UNSET)
                    Null();
                else
                    Value(&e->slots[i], depth + 1);
            }
            out_->append(" ]");
        } else {
            ForInIterator it;
            it.Init(o, PROPERTY_ENUMERABLE);
            RValue key, property;
            bool first = true;
            out_->push_back('{');
            while (JS_JsonNextMember(&it, &key, &property)) {
                out_->append(first ? " " : ", ");
                first = false;
                Text(Value_GetStringText(&key));
                out_->append(": ");
                Value(&property, depth + 1);
                Value_Release(&key);
            }
            out_->append(" }");
        }
        JS_JsonLeave();
    }

private:
    void List(CDS_List* list, int depth) {
        out_->push_back('[');
        for (int32_t i = 0; i < list->Size(); ++i) {
            out_->append(i ? ", " : " ");
            Value(list->Get(i), depth + 1);
        }
        out_->append(" ]");
    }

    void ArrayRows(const RefArray* a, int depth) {
        out_->push_back('[');
        bool first = true;
        for (int32_t r = 0; a && r < a->rowCount; ++r)
            for (int32_t c = 0; c < a->rows[r].length; ++c) {
                out_->append(first ? " " : ", ");
                first = false;
                Value(&a->rows[r].values[c], depth + 1);
            }
        out_->append(" ]");
    }

    // The empty text has an object of its own: json-c 0.16, setting a string
    // object that holds a longer text apart from itself to "", forgets that
    // text's block (a leak).
    void Text(const char* t) {
        if (!t || !*t) return Put(empty_);
        json_object_set_string(text_, t);
        Put(text_);
    }
    void Null() { out_->append("null"); }
    void Put(json_object* o) {
        size_t n = 0;
        const char* t = json_object_to_json_string_length(o, JSON_C_TO_STRING_SPACED, &n);
        out_->append(t, n);
    }

    std::string* out_;
    json_object* real_ = json_object_new_double(0);
    json_object* whole_ = json_object_new_int(0);
    json_object* text_ = json_object_new_string("");
    json_object* empty_ = json_object_new_string("");
    json_object* truth_ = json_object_new_boolean(0);
};

}  // namespace

void Json_WriteText(const RValue* value, std::string* out) {
    Writer writer(out);
    writer.Value(value, 0);
}

namespace {

int32_t ToMap(json_object* object, int depth);
int32_t ToList(json_object* array, int depth);

void ToValue(json_object* j, RValue* out) {
    switch (json_object_get_type(j)) {
        case json_type_boolean:
            *out = Value_Real(json_object_get_boolean(j) ? 1 : 0);
            break;
        case json_type_double:
        case json_type_int:
            *out = Value_Real(json_object_get_double(j));
            break;
        case json_type_string:
            Value_MakeString(out, json_object_get_string(j));
            break;
        default:
            *out = Value_Undefined();
            break;
    }
}

// A nested container value for a member or element; false when it is none.
bool Nested(json_object* j, RValue* out, int depth) {
    const json_type type = json_object_get_type(j);
    if (type == json_type_object) {
        *out = Value_Real(ToMap(j, depth + 1));
        out->kind |= VALUE_MARK_NESTED_MAP;
        return true;
    }
    if (type == json_type_array) {
        *out = Value_Real(ToList(j, depth + 1));
        out->kind |= VALUE_MARK_NESTED_LIST;
        return true;
    }
    return false;
}

void FillMap(CDS_Map* map, json_object* object, int depth) {
    json_object_object_foreach(object, name, member) {
        if (!member) continue;
        RValue key, value;
        if (!Nested(member, &value, depth)) ToValue(member, &value);
        Value_MakeString(&key, name);
        map->Add(&key, &value);
        Value_Release(&key);
        Value_Release(&value);
    }
}

int32_t ToMap(json_object* object, int depth) {
    auto* map = new CDS_Map();
    FillMap(map, object, depth);
    const int32_t index = DS_MapReserveIndex();
    g_DsMapTable.items[index] = map;
    return index;
}

int32_t ToList(json_object* array, int depth) {
    auto* list = new CDS_List();
    const size_t n = json_object_array_length(array);
    for (size_t i = 0; i < n; ++i) {
        json_object* element = json_object_array_get_idx(array, i);
        RValue value;
        if (!element)
            value = Value_Real(0);
        else if (!Nested(element, &value, depth))
            ToValue(element, &value);
        list->Add(&value);
        Value_Release(&value);
    }
    const int32_t index = DS_ReserveIndex(&g_DsListTable);
    g_DsListTable.items[index] = list;
    return index;
}

json_object* Parse(const std::string& text) {
    return json_tokener_parse(text.c_str());
}
}  // namespace

json_object* Json_FromValue(const RValue* value, int32_t depth) {
    return FromValue(value, depth);
}

bool Json_EncodeMapTo(int32_t mapId, std::string* text) {
    DsLockGuard lock;
    CDS_Map* map = DS_MapAt(mapId);
    if (!map) return false;
    text->clear();
    Writer(text).Map(map, 0);
    return true;
}

int32_t Json_Decode(const char* given) {
    std::string text = given ? given : "";
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    const bool object = last > first && text[first] == '{' && text[last - 1] == '}';
    if (!object) {
        const bool array = last > first && text[first] == '[' && text[last - 1] == ']';
        text = array ? "{ \"default\" : " + text + " }" : "{ \"default\" : \"" + text + "\" }";
    }
    json_object* parsed = Parse(text);
    if (!parsed || json_object_get_type(parsed) != json_type_object) {
        json_object_put(parsed);
        parsed = Parse("{ \"default\" : \"" + text + "\" }");
        if (!parsed || json_object_get_type(parsed) != json_type_object) {
            json_object_put(parsed);
            return -1;
        }
    }
    int32_t id;
    {
        DsLockGuard lock;
        id = ToMap(parsed, 0);
    }
    json_object_put(parsed);
    return id;
}

int32_t Json_DecodeToMap(const char* text, int32_t target) {
    json_object* parsed = json_tokener_parse(text ? text : "");
    if (!parsed) return -1;
    int32_t result = -1;
    if (json_object_get_type(parsed) == json_type_object) {
        DsLockGuard lock;
        if (target < 0) {
            result = ToMap(parsed, 0);
        } else if (CDS_Map* map = DS_MapAt(target)) {
            FillMap(map, parsed, 0);
        }
    }
    json_object_put(parsed);
    return result;
}
