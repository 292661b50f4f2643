// String objects and the String constructor.
//
// A String object keeps its text ("[[PrimitiveValue]]") and its length in
// UTF-16 code units ("length"); nothing changes either after construction.
// Its index properties are not stored: the get-own-property hook answers a
// canonical index below the length with that code unit's text, and the
// for-in iterator lists them (JS_String_IndexCount), so that wrapping a
// long text (every method call on a string value does) costs one pass over
// the text and no property per character.
#include "js/JsString.h"

#include <cmath>
#include <cstring>

#include "core/JsNumber.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsUtf16.h"
#include "js/JsValue.h"
#include "vm/ScriptObject.h"
#include "vm/VariableNames.h"

namespace {

// The texts the index hook hands out: a hook's answer is a view its caller
// does not release, so the text lives here until a later answer replaces
// it. Callers use an answer at once; 16 of them cover any nesting of reads.
constexpr int32_t INDEX_VIEWS = 16;
RValue s_IndexViews[INDEX_VIEWS];
int32_t s_NextIndexView = 0;

int32_t CodeUnitCount(const char* text, int32_t bytes) {
    // Plain ASCII, the common case, is one unit a byte.
    unsigned char high = 0;
    for (int32_t i = 0; i < bytes; ++i) high |= static_cast<unsigned char>(text[i]);
    if (high < 0x80) return bytes;
    Utf8Reader r;
    Utf8Reader_Init(&r, text);
    int32_t count = 0;
    for (int32_t c; (c = Utf8Reader_Next(&r)) != 0;) count += c >= 0x10000 ? 2 : 1;
    return count;
}

// A canonical index name: "0", or digits without a leading zero, up to
// 2147483647.
bool IsIndexName(const char* name, int32_t* index) {
    if (!name[0] || (name[0] == '0' && name[1])) return false;
    int64_t v = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > 2147483647) return false;
    }
    *index = static_cast<int32_t>(v);
    return true;
}

bool IsStringObject(ZVObjectBase* o) { return o && o->className && !std::strcmp(o->className, "String"); }

char* WriteUnit(char* p, uint32_t v) { return Utf8_AppendCodePoint(p, static_cast<int32_t>(v)); }

}  // namespace

void JS_String_FromCodeUnits(RValue* out, const uint16_t* units, int32_t count) {
    char* buffer = static_cast<char*>(MEMORY_ALLOC(static_cast<uint64_t>(count) * 6 + 1, true));
    char* p = buffer;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const uint32_t next = units[i + 1];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                p = WriteUnit(p, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
            // The high half is dropped; the next unit is taken afresh.
            continue;
        }
        if (u == 0) break;
        p = WriteUnit(p, u);
    }
    *p = 0;
    Value_MakeString(out, buffer);
    Memory_Free(buffer);
}

bool JS_String_ThisText(CInstance* self, RValue* out) {
    const RValue thisValue = JS_ObjectValue(JS_This(self));
    const RValue undefined = Value_Undefined();
    const int status = F_JS_ToString(out, JS_This(self) ? &thisValue : &undefined);
    if (status == 0) return true;
    if (status == 1) JS_ThrowTypeErrorText("NoMessage");
    return false;
}

bool JS_String_ArgText(int32_t argc, RValue* args, int32_t i, RValue* out) {
    const RValue undefined = Value_Undefined();
    const int status = F_JS_ToString(out, i < argc ? &args[i] : &undefined);
    if (status == 0) return true;
    if (status == 1) JS_ThrowTypeErrorText("NoMessage");
    return false;
}

void JS_String_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* o = JS_NewObjectOf(&made, g_JsPrototypes.string, "String");
    o->getOwnProperty = JS_String_GetOwnProperty;
    Value_Release(result);
    *result = made;
    RValue text = JS_Unset();
    if (argc > 0) {
        const int status = F_JS_ToString(&text, &args[0]);
        if (status == 2) return;
        if (status == 1) {
            JS_ThrowTypeErrorText("Could not convert argument to a string in new String");
            return;
        }
    } else {
        Value_MakeString(&text, "");
    }
    o->AddValueProperty("[[PrimitiveValue]]", &text, 0);
    o->AddIntProperty("length", CodeUnitCount(JS_TextOf(&text), static_cast<int32_t>(std::strlen(JS_TextOf(&text)))), 0);
    Value_Release(&text);
}

int32_t JS_String_IndexCount(ZVObjectBase* o) {
    if (!o || o->getOwnProperty != JS_String_GetOwnProperty) return -1;
    RValue* length = o->FindProperty("length");
    return length && Value_Kind(length) == VALUE_REAL ? static_cast<int32_t>(length->real) : 0;
}

void JS_String_GetOwnProperty(ZVObjectBase* o, RValue* out, const char* name) {
    *out = JS_Unset();
    if (Variable_FindInstanceSlot(name) >= 0) {
        JS_Object_GetOwnProperty(o, out, name);
        if (!JS_IsAbsent(out)) return;
        *out = JS_Unset();
    }
    int32_t index;
    if (!IsIndexName(name, &index)) return;
    if (index >= JS_String_IndexCount(o)) {
        *out = Value_Undefined();
        return;
    }
    RValue& view = s_IndexViews[s_NextIndexView];
    s_NextIndexView = (s_NextIndexView + 1) % INDEX_VIEWS;
    Value_Release(&view);
    view = Value_Undefined();
    RValue position = Value_Real(index);
    JS_String_prototype_charAt(&view, JS_AsInstance(o), JS_AsInstance(o), 1, &position);
    *out = view;
    out->flags = PROPERTY_ENUMERABLE;
}

void JS_String_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc == 0 || JS_IsUnset(&args[0])) {
        Value_SetString(result, "");
        return;
    }
    RValue text = JS_Unset();
    const int status = F_JS_ToString(&text, &args[0]);
    if (status == 1) JS_ThrowTypeErrorText("NoMessage");
    if (status != 0) return;
    Value_Release(result);
    *result = text;
}

void JS_String_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    if (!IsStringObject(o)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    RValue* text = o->FindProperty("[[PrimitiveValue]]");
    Value_Release(result);
    if (text && Value_Kind(text) == VALUE_STRING) Value_Copy(result, text);
    else Value_MakeString(result, "");
    result->flags = 0;
}

void F_JS_ToUint16(RValue* out, const RValue* value) {
    RValue n = Value_Real(0);
    F_JS_ToNumber(&n, value);
    const double x = Value_Kind(&n) == VALUE_REAL ? n.real : 0;
    double u = 0;
    if (x != 0 && std::isfinite(x)) {
        u = std::fmod(std::trunc(x), 65536.0);
        if (u < 0) u += 65536;
    }
    *out = Value_Real(u);
}

void JS_String_fromCharCode(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    uint16_t* units = static_cast<uint16_t*>(MEMORY_ALLOC(static_cast<uint64_t>(argc > 0 ? argc : 1) * 2, true));
    for (int32_t i = 0; i < argc; ++i) {
        RValue u;
        F_JS_ToUint16(&u, &args[i]);
        units[i] = static_cast<uint16_t>(u.real);
    }
    RValue made;
    JS_String_FromCodeUnits(&made, units, argc);
    Memory_Free(units);
    Value_Release(result);
    *result = made;
    result->flags = 0;
}

void JS_String_Init() {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Object");
    g_JsPrototypes.string = p;
    p->className = "[[String]]";
    static const struct {
        const char* name;
        BuiltinRoutine routine;
        int32_t length;
    } METHODS[] = {
        {"toString", JS_String_prototype_toString, 0},
        {"valueOf", JS_String_prototype_toString, 0},
        {"charAt", JS_String_prototype_charAt, 1},
        {"charCodeAt", JS_String_prototype_charCodeAt, 1},
        {"concat", JS_String_prototype_concat, 1},
        {"indexOf", JS_String_prototype_indexOf, 1},
        {"lastIndexOf", JS_String_prototype_lastIndexOf, 1},
        {"localeCompare", JS_String_prototype_localeCompare, 1},
        {"match", JS_String_prototype_match, 1},
        {"replace", JS_String_prototype_replace, 2},
        {"search", JS_String_prototype_search, 1},
        {"slice", JS_String_prototype_slice, 2},
        {"split", JS_String_prototype_split, 2},
        {"substring", JS_String_prototype_substring, 2},
        {"toLowerCase", JS_String_prototype_toLowerCase, 0},
        {"toLocaleLowerCase", JS_Unimplemented, 0},
        {"toUpperCase", JS_String_prototype_toUpperCase, 0},
        {"toLocaleUpperCase", JS_Unimplemented, 0},
        {"trim", JS_String_prototype_trim, 0},
    };
    for (const auto& m : METHODS) JS_AddMethod(p, m.name, m.routine, m.length, 6);
    p->AddRealProperty("length", 0, 0);
    p->AddStringProperty("[[PrimitiveValue]]", "", 0);
    CScriptRef* c = JS_NewConstructor(JS_String_Call, JS_ConstructWith<JS_String_Construct>, 1, p, 0, 0);
    JS_AddMethod(c, "fromCharCode", JS_String_fromCharCode, 1, 0);
    const RValue v = JS_ObjectValue(c);
    JS_AddProperty(g_GlobalObject, "String", &v, 0);
}
