#include "core/DsCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Array.h"
#include "core/Console.h"
#include "core/LockOrder.h"
#include "core/Memory.h"
#include "core/Mutex.h"
#include "core/Stream.h"
#include "core/String.h"

double g_DsPrecision = 0.00000001;

void DS_SetPrecision(double x) {
    g_DsPrecision = std::fabs(x);
}

namespace {

// Arrays may hold themselves (an element assigned its own array), and a
// text can nest arrays as deep as its length allows: both walks stop here.
constexpr int kMaxArrayDepth = 256;

Mutex* DsMutex() {
    static Mutex* mutex = [] {
        static Mutex m;
        Mutex_Init(&m, "DsMutex");
        return &m;
    }();
    return mutex;
}

uint32_t s_RandomState = 0x2545F491u;
uint32_t FallbackIntBelow(int32_t n) {
    uint32_t x = s_RandomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s_RandomState = x;
    const uint32_t m = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    return m ? x % m : 0;
}
DsRandomIntBelow s_Random = FallbackIntBelow;

void WriteValueAt(CStream* s, const RValue* v, int depth) {
    const uint32_t word = v->kind;
    Stream_WriteInt32(s, int32_t(word));
    switch (word) {
        case VALUE_REAL:
        case VALUE_BOOL:
            Stream_WriteDouble(s, v->real);
            break;
        case VALUE_STRING: {
            const char* text = v->str ? v->str->text : nullptr;
            Stream_WriteString(s, text);
            break;
        }
        case VALUE_ARRAY: {
            const RefArray* arr = v->arr;
            if (!arr || depth >= kMaxArrayDepth) {
                Stream_WriteInt32(s, 0);
                break;
            }
            Stream_WriteInt32(s, arr->rowCount);
            for (int32_t r = 0; r < arr->rowCount; ++r) {
                const ArrayRow& row = arr->rows[r];
                Stream_WriteInt32(s, row.length);
                for (int32_t c = 0; c < row.length; ++c) WriteValueAt(s, &row.values[c], depth + 1);
            }
            break;
        }
        case VALUE_PTR:
            Stream_WriteInt64(s, int64_t(reinterpret_cast<intptr_t>(v->ptr)));
            break;
        case VALUE_UNDEFINED:
            break;
        case VALUE_INT32:
            Stream_WriteInt32(s, v->i32);
            break;
        case VALUE_INT64:
            Stream_WriteInt64(s, v->i64);
            break;
        default:
            g_DebugConsole->Output("Attempting to WriteValue for unsupported type %d\n", int32_t(word));
            break;
    }
}

// A new string value of the length-prefixed text at the position; a length
// beyond the data takes what is there, a negative one gives "".
void ReadText(RValue* target, CStream* s) {
    const int32_t length = Stream_ReadInt32(s);
    const int64_t have = std::max<int64_t>(0, std::min<int64_t>(length, int64_t(s->size) - s->position));
    char* text = static_cast<char*>(
        Memory_Alloc(uint32_t(have) + 1, "Files/Support/Support_Data_Structures", 96, false));
    if (have > 0) Stream_ReadBytes(s, text, int32_t(have));
    text[have] = '\0';
    Value_MakeString(target, text);
    target->flags = 0;
    Memory_Free(text);
}

void ReadValueAt(RValue* target, CStream* s, int32_t layout, int depth);

void ReadArray(RValue* target, CStream* s, int32_t layout, int depth) {
    RefArray* arr = Array_Create(target);
    target->arr = arr;
    const int32_t rows = Stream_ReadInt32(s);
    if (rows <= 0 || rows > DS_ValuesLeft(s)) return;
    Memory_ReallocArray(reinterpret_cast<void**>(&arr->rows), uint32_t(rows) * sizeof(ArrayRow),
                        "Files/Support/Support_Data_Structures", 120);
    std::memset(arr->rows, 0, size_t(rows) * sizeof(ArrayRow));
    arr->rowCount = rows;
    for (int32_t r = 0; r < rows; ++r) {
        ArrayRow& row = arr->rows[r];
        const int32_t length = Stream_ReadInt32(s);
        if (length <= 0 || length > DS_ValuesLeft(s)) continue;
        Memory_ReallocArray(reinterpret_cast<void**>(&row.values), uint64_t(length) * sizeof(RValue),
                            "Files/Support/Support_Data_Structures", 126);
        std::memset(row.values, 0, size_t(length) * sizeof(RValue));
        row.length = length;
        for (int32_t c = 0; c < length; ++c) ReadValueAt(&row.values[c], s, layout, depth + 1);
    }
}

void ReadValueAt(RValue* target, CStream* s, int32_t layout, int depth) {
    Value_SetUndefined(target);
    if (depth >= kMaxArrayDepth) {
        // Deeper than any array the runtime writes: the rest of the text is
        // not trusted.
        s->position = s->size;
        return;
    }
    const uint32_t word = uint32_t(Stream_ReadInt32(s));

    if (layout == DS_LAYOUT_LEGACY) {
        const double real = Stream_ReadDouble(s);
        RValue text = Value_Undefined();
        ReadText(&text, s);
        if (word == VALUE_STRING) {
            *target = text;
        } else {
            Value_Release(&text);
            target->real = real;
            target->kind = VALUE_REAL;
        }
        return;
    }

    target->kind = word;
    if (layout == DS_LAYOUT_OLD) {
        switch (word) {
            case VALUE_REAL:
                target->real = Stream_ReadDouble(s);
                break;
            case VALUE_STRING:
                ReadText(target, s);
                break;
            case VALUE_ARRAY:
                ReadArray(target, s, layout, depth);
                break;
            default:
                // The word of a known kind stays, with a zero payload. A word
                // with marks or an unknown kind would let a text name (and
                // on a clear destroy) another container, or carry a kind no
                // operation handles: it reads as undefined.
                if (word > VALUE_ITERATOR) target->kind = VALUE_UNDEFINED;
                break;
        }
        return;
    }

    switch (word) {
        case VALUE_REAL:
        case VALUE_BOOL:
            target->real = Stream_ReadDouble(s);
            break;
        case VALUE_STRING:
            ReadText(target, s);
            break;
        case VALUE_ARRAY:
            ReadArray(target, s, layout, depth);
            break;
        case VALUE_PTR:
            target->ptr = reinterpret_cast<void*>(intptr_t(Stream_ReadInt64(s)));
            break;
        case VALUE_UNDEFINED:
            break;
        case VALUE_INT32:
            target->i32 = Stream_ReadInt32(s);
            break;
        case VALUE_INT64:
            target->i64 = Stream_ReadInt64(s);
            break;
        default:
            g_DebugConsole->Output("Attempting to ReadValue for unsupported type %d\n", int32_t(word));
            target->kind = VALUE_UNDEFINED;
            break;
    }
}

}  // namespace

void DS_Lock() {
    Mutex_Lock(DsMutex());
    LockOrder_Enter(LOCK_RANK_DS, "DsMutex");
}

void DS_Unlock() {
    LockOrder_Leave(LOCK_RANK_DS);
    Mutex_Unlock(DsMutex());
}

void DS_SizeSlots(RValue** items, int32_t n) {
    if (n > 0)
        Memory_ReallocArray(reinterpret_cast<void**>(items), uint64_t(n) * sizeof(RValue),
                            "Files/Support/Support_Data_Structures", 64);
}

void DS_CopySlots(RValue** items, int32_t capacity, const RValue* source, int32_t sourceCapacity) {
    for (int32_t i = sourceCapacity; i < capacity; ++i) DS_Empty(&(*items)[i]);
    DS_SizeSlots(items, sourceCapacity);
    for (int32_t i = 0; i < sourceCapacity; ++i) DS_Store(&(*items)[i], &source[i]);
}

void DS_CopyOutStripped(RValue* result, const RValue* stored) {
    Value_Assign(result, stored);
    result->kind &= ~DS_MARK_BITS;
}

void WriteValue(CStream* stream, const RValue* value) {
    WriteValueAt(stream, value, 0);
}

void ReadValue(RValue* target, CStream* stream, int32_t layout) {
    ReadValueAt(target, stream, layout, 0);
}

void DS_SetRandomSource(DsRandomIntBelow source) {
    s_Random = source ? source : FallbackIntBelow;
}

int32_t DS_RandomIntBelow(int32_t n) {
    // The callers index with the draw: keep it below n whatever the source.
    const uint32_t m = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    return m ? int32_t(s_Random(n) % m) : 0;
}

CStream* DS_StreamFromHex(const char* text) {
    CStream* s = Stream_New(0);
    Stream_FromHex(s, text);
    return s;
}

int64_t DS_ValuesLeft(const CStream* stream) {
    const int64_t left = stream->size - stream->position;
    return left > 0 ? left / 4 : 0;
}

char* DS_StreamToText(CStream* stream) {
    char* text = nullptr;
    Stream_ToHex(stream, &text);
    if (!text) text = String_Duplicate("");
    return text;
}
