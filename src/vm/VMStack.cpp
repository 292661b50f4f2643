// The value stacks of byte-code runs and the typed slots on them.
//
// Stacks come from a private pool of 32 KB blocks carved 31 to a 1 MB
// allocation, so a run or a script call takes no memory from the manager
// unless a stack has to grow; a grown stack is a manager block of its own,
// freed when its run ends.
#include <cstring>

#include "core/Bucket.h"
#include "core/Memory.h"
#include "core/String.h"
#include "vm/InterpreterInternal.h"
#include "vm/ScriptCall.h"

namespace {
CBucket<VM_STACK_BYTES, 1048576, 0> s_StackPool;
}  // namespace

uint8_t* VMStack_Take() { return static_cast<uint8_t*>(s_StackPool.Alloc(false)); }

void VMStack_Give(uint8_t* block) {
    if (!block) return;
    if (!s_StackPool.Free(block)) Memory_Free(block);
}

int32_t Code_TypedItemSize(int32_t type) { return type >= 0 && type < 16 ? VM_SLOT_SIZE[type] : 0; }

uint8_t* Code_TypedItemToValue(RValue* out, int32_t type, uint8_t* item) {
    switch (type) {
        case VM_TYPE_REAL:
            out->real = VM_Load<double>(item);
            out->kind = VALUE_REAL;
            return item + 8;
        case VM_TYPE_FLOAT:
            out->real = VM_Load<float>(item);
            out->kind = VALUE_REAL;
            return item + 8;
        case VM_TYPE_INT32:
            out->real = VM_Load<int32_t>(item);
            out->kind = VALUE_REAL;
            return item + 8;
        case VM_TYPE_INT64:
            out->real = static_cast<double>(VM_Load<int64_t>(item));
            out->kind = VALUE_REAL;
            return item + 8;
        case VM_TYPE_BOOL:
            out->real = VM_Load<int32_t>(item) != 0 ? 1.0 : 0.0;
            out->kind = VALUE_BOOL;
            return item + 8;
        case VM_TYPE_VALUE:
            std::memcpy(out, item, sizeof(RValue));
            return item + 16;
        case VM_TYPE_STRING:
            out->str = VM_Load<RefString*>(item);
            out->kind = VALUE_STRING;
            return item + 8;
        case VM_TYPE_UNDEFINED:
            *out = Value_Undefined();
            return item;
        default:
            return item;
    }
}

uint8_t* VM_PushCopy(uint8_t* sp, const RValue* v) {
    sp -= 16;
    RValue* slot = VM_Value(sp);
    Value_Copy(slot, v);
    if (Value_Kind(slot) == VALUE_ARRAY && slot->arr && slot->arr->owner == slot) slot->arr->owner = nullptr;
    return sp;
}

RefString* VM_NewString(const char* text) { return RefString_Create(new RefString, text); }

RefString* VM_NewStringSized(const char* text, int32_t length) {
    auto* copy = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(length) + 1, false));
    if (length > 0) std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = 0;
    return new RefString{copy, 1, length};
}

void VM_ReleaseString(RefString* s) {
    if (s) RefString_Release(s);
}

void VM_ReleaseSlot(int32_t type, uint8_t* slot) {
    if (type == VM_TYPE_STRING) {
        VM_ReleaseString(VM_Load<RefString*>(slot));
        VM_Store<RefString*>(slot, nullptr);
    } else if (type == VM_TYPE_VALUE) {
        RValue* v = VM_Value(slot);
        Value_Release(v);
        *v = Value_Undefined();
    }
}

void VM_SetArguments(RValue* args, int32_t count) {
    g_ScriptArguments = args;
    g_ScriptArgumentCount = count;
}
