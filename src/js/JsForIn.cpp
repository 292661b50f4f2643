// The for-in iterator: an object's named properties in slot-map order, then
// the elements of an Array or arguments object as decimal keys, then (when
// asked) the prototype chain's keys that the first object does not hide.
// The iterator holds positions only; the prototype's iterator is made when
// the object's own keys are used up.
#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsString.h"
#include "js/JsValue.h"
#include "vm/VariableNames.h"

ForInIterator::~ForInIterator() { delete chained; }

void ForInIterator::Init(ZVObjectBase* o, uint32_t m) {
    object = o;
    state = 0;
    position = 0;
    mask = m;
    walkPrototypes = false;
    includeInternal = false;
    receiver = nullptr;
    delete chained;
    chained = nullptr;
    if (!o || o->slotCount == 0 || (!o->slotMap.entries && !o->slots)) state = 2;
    else if (!o->slotMap.entries) state = 1;
    // A String object's index properties come first, as if they were its
    // first named properties (they hold its characters, read by its hook).
    indexCount = JS_String_IndexCount(o);
    if (indexCount > 0) {
        stateAfterIndices = state;
        state = 3;
    }
}

bool ForInIterator::NextOwn(RValue* key, RValue* value) {
    if (state == 3) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", position);
        Value_MakeString(key, text);
        *value = Value_Undefined();
        value->flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
        if (++position >= indexCount) {
            state = stateAfterIndices;
            position = 0;
        }
        return true;
    }
    if (state == 0) {
        int32_t slot = 0;
        const RValue* cell = object->NextMapSlot(&position, &slot);
        if (cell) {
            Value_MakeString(key, Variable_GetName("", SCOPE_INSTANCE_ALT, slot + 100000));
            *value = *cell;
            return true;
        }
        state = object->slotCount > 1 ? 1 : 2;
        position = 0;
    }
    if (state == 1) {
        ZVObjectBase* e = JS_ElementsOf(object);
        if (e && e->slotCount > 0 && position < e->slotCount) {
            char text[64];
            std::snprintf(text, sizeof text, "%d", position);
            Value_MakeString(key, text);
            *value = *e->Slot(position);
            if (++position >= e->slotCount) state = 2;
            return true;
        }
        state = 2;
    }
    return false;
}

bool ForInIterator::Next(RValue* key) {
    while (state != 2) {
        RValue value = JS_Unset();
        *key = Value_Undefined();
        if (!NextOwn(key, &value)) break;
        const char* name = JS_NameText(key);
        bool skip = JS_IsUnset(&value) || ((mask & 1) && !(value.flags & mask)) ||
                    (!includeInternal && std::strlen(name) > 2 && name[0] == '[' && name[1] == '[');
        if (!skip && receiver) {
            RValue a = JS_Unset(), b = JS_Unset();
            JS_GetProperty(receiver, &a, name);
            JS_GetProperty(object, &b, name);
            skip = a.kind != b.kind || a.i64 != b.i64;
        }
        if (!skip) return true;
        Value_Release(key);
        *key = Value_Undefined();
    }
    if (!walkPrototypes) return false;
    if (!chained) {
        if (!object || !object->prototype || depth >= JS_PROTOTYPE_CHAIN_LIMIT) return false;
        chained = new ForInIterator();
        chained->Init(object->prototype, mask);
        chained->walkPrototypes = true;
        chained->receiver = receiver ? receiver : object;
        chained->depth = depth + 1;
    }
    const bool r = chained->Next(key);
    if (!r) {
        delete chained;
        chained = nullptr;
    }
    return r;
}

void F_JS_ForInIterator(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    *result = Value_Undefined();
    if (argc < 1) return;
    const uint32_t k = Value_Kind(&args[0]);
    if (k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_UNSET) return;
    RValue object = Value_Undefined();
    if (F_JS_ToObject(&object, &args[0]) != 0 || !JS_ObjectOf(&object)) {
        JS_ThrowTypeErrorText("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* it = new ForInIterator();
    it->InitEnumerable(object.obj);
    it->walkPrototypes = true;
    result->ptr = it;
    result->flags = 0;
    result->kind = VALUE_ITERATOR;
}

void F_JS_ForInIteratorGetNext(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    *result = Value_Undefined();
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_ITERATOR || !args[0].ptr) {
        Error_Runtime("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    if (!static_cast<ForInIterator*>(args[0].ptr)->Next(result)) *result = Value_Undefined();
}

void F_JS_ForInIteratorDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || Value_Kind(&args[0]) == VALUE_UNDEFINED) return;
    if (Value_Kind(&args[0]) != VALUE_ITERATOR) {
        Error_Runtime("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    delete static_cast<ForInIterator*>(args[0].ptr);
    args[0] = Value_Undefined();
}
