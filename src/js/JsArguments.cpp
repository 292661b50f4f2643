// Arguments objects: elements in an elements object (slot 1) made without
// a slot array, so any index has a slot; the elements are copies of the
// arguments, linked to nothing.
#include "core/ObjectContext.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

void JS_CreateArgumentsObject(RValue* result, CScriptRef* callee, int32_t argc, const RValue* args) {
    ZVObjectBase* o = JS_NewObject(result);
    o->className = "Arguments";
    o->getOwnProperty = JS_Arguments_GetOwnProperty;
    ZVObjectContextScope context(o);
    if (argc < 0) argc = 0;
    o->AddIntProperty("length", argc, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    RValue declared = JS_Unset();
    if (callee) JS_GetProperty(callee, &declared, "length");
    int32_t count = argc;
    if (Value_Kind(&declared) == VALUE_REAL && declared.real > argc && declared.real < 65536)
        count = static_cast<int32_t>(declared.real);
    ZVObjectBase* e = ZVObject_Alloc(count, VALUE_UNDEFINED, false);
    const RValue elements = JS_ObjectValue(e);
    JS_StoreCell(o->Slot(1), &elements, 0);
    {
        ZVObjectContextScope inner(e);
        for (int32_t i = argc - 1; i >= 0; --i)
            JS_StoreCell(e->Slot(i), &args[i], PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
    }
    if (callee) {
        RValue c = JS_ObjectValue(callee, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
        JS_DefineOwnProperty(o, "callee", &c, false);
    }
}

void JS_Arguments_GetOwnProperty(ZVObjectBase* o, RValue* result, const char* name) {
    int64_t i;
    ZVObjectContextScope context(nullptr);
    if (JS_IsIndexName(name, &i)) {
        ZVObjectBase* e = JS_ElementsOf(o);
        if (e && i < e->slotCount) {
            Value_Release(result);
            Value_Copy(result, e->Slot(static_cast<int32_t>(i)));
            return;
        }
    }
    JS_Object_GetOwnProperty(o, result, name);
}

void JS_Arguments_Put(ZVObjectBase* o, const RValue* value, const char* name) {
    ZVObjectContextScope context(o);
    int64_t i;
    if (JS_IsIndexName(name, &i)) {
        ZVObjectBase* e = JS_ElementsOf(o);
        // Indices past int32 have no slot: the write goes nowhere.
        if (!e || i > 0x7FFFFFFF) return;
        ZVObjectContextScope inner(e);
        JS_StoreCell(e->Slot(static_cast<int32_t>(i)), value, value->flags);
        return;
    }
    RValue desc = *value;
    JS_DefineOwnProperty(o, name, &desc, false);
}
