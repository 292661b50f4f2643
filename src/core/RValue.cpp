// Release of the counted payloads and the object-model hooks.
//
// Reference counts are plain integers: values live on the main thread only.
// The begin/end hooks bracket every drop of a string or array reference; they
// are where a build sharing values between threads would lock.
#include "core/RValue.h"

#include "core/Memory.h"
#include "core/ObjectContext.h"

void Value_RefChangeBegin() {}
void Value_RefChangeEnd() {}
void ZVObject_StoreHook(ZVObjectBase*, ZVObjectBase*) {}

void RefString_Release(RefString* s) {
    Value_RefChangeBegin();
    if (--s->refCount == 0) {
        Memory_Free(s->text);
        s->text = nullptr;
        s->length = 0;
        delete s;
    }
    Value_RefChangeEnd();
}

namespace {

void FreeArray(RefArray* arr) {
    for (int32_t r = 0; r < arr->rowCount; ++r) {
        ArrayRow& row = arr->rows[r];
        for (int32_t c = 0; c < row.length; ++c) {
            RValue* e = &row.values[c];
            Value_Release(e);
            e->i64 = 0;
            e->flags = 0;
            e->kind = VALUE_UNDEFINED;
        }
        Memory_Free(row.values);
    }
    Memory_Free(arr->rows);
    Memory_Free(arr);
}

void ReleaseArray(RValue* v) {
    RefArray* arr = v->arr;
    Value_RefChangeBegin();
    const int32_t before = arr->refCount--;
    if (arr->owner == v) arr->owner = nullptr;
    if (before <= 1) {
        FreeArray(arr);
        v->arr = nullptr;
    }
    Value_RefChangeEnd();
}

}  // namespace

void Value_ReleaseHeld(RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_STRING:
            if (v->str) {
                RefString_Release(v->str);
                v->str = nullptr;
            }
            break;
        case VALUE_ARRAY:
            if (v->arr) ReleaseArray(v);
            break;
        case VALUE_PTR:
            if ((v->flags & VALUE_FLAG_OWNS_PTR) && v->ptr) delete static_cast<OwnedObject*>(v->ptr);
            break;
        default:
            break;
    }
}

// The context-object stack: {items, count, capacity}, grown by doubling.
bool g_ObjectModelEnabled = false;

namespace {
ZVObjectBase** s_ContextItems = nullptr;
int32_t s_ContextCount = 0;
int32_t s_ContextCapacity = 0;
}  // namespace

void ZVObject_PushContext(ZVObjectBase* object) {
    if (!g_ObjectModelEnabled) return;
    if (s_ContextCount == s_ContextCapacity) {
        s_ContextCapacity = s_ContextCapacity ? s_ContextCapacity * 2 : 1;
        s_ContextItems = static_cast<ZVObjectBase**>(
            MEMORY_REALLOC(s_ContextItems, s_ContextCapacity * sizeof(ZVObjectBase*)));
    }
    s_ContextItems[s_ContextCount++] = object;
}

void ZVObject_PopContext() {
    if (s_ContextCount > 0) --s_ContextCount;
}

ZVObjectBase* ZVObject_GetContextTop() { return s_ContextCount > 0 ? s_ContextItems[s_ContextCount - 1] : nullptr; }

int32_t ZVObject_ContextDepth() { return s_ContextCount; }
