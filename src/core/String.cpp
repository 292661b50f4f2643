#include "core/String.h"

#include <cstring>
#include <new>

#include "core/Memory.h"

char* String_Duplicate(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(n, "Files/Code/VM_Exec", 11460, false));
    std::memcpy(copy, text, n);
    return copy;
}

char* String_Concat(const char* first, const char* second) {
    if (!first) return String_Duplicate(second);
    if (!second) return String_Duplicate(first);
    const size_t a = std::strlen(first);
    const size_t b = std::strlen(second);
    auto* text = static_cast<char*>(Memory_Alloc(a + b + 1, "Files/Code/VM_Exec", 11439, false));
    std::memcpy(text, first, a);
    std::memcpy(text + a, second, b + 1);
    return text;
}

int32_t String_BoundedLength(const char* bytes, int32_t n) {
    const void* zero = n > 0 ? std::memchr(bytes, 0, static_cast<size_t>(n)) : nullptr;
    return zero ? static_cast<int32_t>(static_cast<const char*>(zero) - bytes) : (n > 0 ? n : 0);
}

namespace {

// Takes ownership of `text` (a memory-manager block or null).
RefString* NewRecord(char* text) {
    auto* s = new (std::nothrow) RefString;
    if (!s) {
        Memory_Free(text);
        return nullptr;
    }
    s->text = text;
    s->refCount = 1;
    s->length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    return s;
}

}  // namespace

RefString* RefString_Create(RefString* storage, const char* text) {
    storage->text = String_Duplicate(text);
    storage->refCount = 1;
    storage->length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    return storage;
}

// The copy is taken before the value is released: the text may be the
// value's own, or live in an array that only this value keeps alive.
void Value_SetString(RValue* v, const char* text) {
    char* copy = String_Duplicate(text);
    Value_Release(v);
    v->str = NewRecord(copy);
    v->flags = 0;
    v->kind = VALUE_STRING;
}

void Value_MakeString(RValue* storage, const char* text) {
    storage->str = NewRecord(String_Duplicate(text));
    storage->kind = VALUE_STRING;
}

void Value_MakeStringN(RValue* storage, const char* bytes, int32_t n) {
    if (n < 0) n = 0;
    auto* copy = static_cast<char*>(MEMORY_ALLOC(static_cast<size_t>(n) + 1, false));
    if (n > 0) std::memcpy(copy, bytes, static_cast<size_t>(n));
    copy[n] = 0;
    storage->str = NewRecord(copy);
    storage->kind = VALUE_STRING;
}

// The new reference is taken before the release, in case the value held the
// record's last one.
void Value_SetStringRecord(RValue* v, RefString* record) {
    if (record) ++record->refCount;
    Value_Release(v);
    v->str = record;
    v->flags = 0;
    v->kind = VALUE_STRING;
}
