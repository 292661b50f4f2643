#include "buffers/ValueBuffer.h"

#include <cstring>

#include "core/Array.h"
#include "core/Memory.h"
#include "core/String.h"
#include "buffers/Buffer.h"

namespace {

// Arrays may hold themselves, and a buffer can promise any nesting: both
// walks stop here.
constexpr int kMaxDepth = 256;

void WriteAt(const RValue* v, IBuffer* b, int depth) {
    const uint32_t word = v->kind;
    b->WriteS32(int32_t(word));
    switch (word) {
        case VALUE_REAL:
        case VALUE_BOOL:
            Value_SetReal(&b->scratch, v->real);
            b->Write(BUFFER_F64, &b->scratch);
            break;
        case VALUE_STRING:
            b->WriteString(v->str ? v->str->text : nullptr);
            break;
        case VALUE_ARRAY: {
            if (!v->arr) break;
            const RefArray* arr = v->arr;
            const int32_t rows = depth < kMaxDepth ? arr->rowCount : 0;
            b->WriteS32(rows);
            for (int32_t r = 0; r < rows; ++r) {
                b->WriteS32(arr->rows[r].length);
                for (int32_t c = 0; c < arr->rows[r].length; ++c)
                    WriteAt(&arr->rows[r].values[c], b, depth + 1);
            }
            break;
        }
        case VALUE_PTR:
            b->WriteU64(uint64_t(reinterpret_cast<intptr_t>(v->ptr)));
            break;
        case VALUE_INT32:
            b->WriteS32(v->i32);
            break;
        case VALUE_INT64:
            b->WriteU64(uint64_t(v->i64));
            break;
        default:
            break;
    }
}

// The 64-bit payload of a u64 item read into the buffer's scratch value.
int64_t ReadU64(IBuffer* b) {
    b->Read(BUFFER_U64, &b->scratch);
    return Value_Kind(&b->scratch) == VALUE_INT64 ? b->scratch.i64 : 0;
}

// A count the buffer can hold: every element takes at least its 4-byte kind.
bool Plausible(const IBuffer* b, int32_t n) {
    return n > 0 && n <= b->size / 4;
}

// Records one top-level read may still take. A wrap buffer never runs out of
// bytes, so nested counts alone could make a read go on for ever; no record
// written into the buffer can hold more records than size / 4.
struct Budget {
    int64_t left;
};

void ReadAt(RValue* v, IBuffer* b, int depth, Budget* budget) {
    v->i64 = 0;
    --budget->left;
    const uint32_t word = uint32_t(b->ReadS32());
    v->kind = word;
    switch (word) {
        case VALUE_REAL:
        case VALUE_BOOL:
            b->Read(BUFFER_F64, &b->scratch);
            v->real = Value_Kind(&b->scratch) == VALUE_REAL ? b->scratch.real : 0;
            break;
        case VALUE_STRING: {
            char* text = b->ReadString();
            v->str = nullptr;
            Value_SetString(v, text);
            if (text) Memory_Free(text);
            break;
        }
        case VALUE_ARRAY: {
            RefArray* arr = Array_Create(v);
            v->arr = arr;
            const int32_t rows = b->ReadS32();
            if (depth >= kMaxDepth || !Plausible(b, rows) || budget->left < rows) break;
            Memory_ReallocArray(reinterpret_cast<void**>(&arr->rows), uint32_t(rows) * sizeof(ArrayRow),
                                "Files/Code/Code_Main", 1894);
            std::memset(arr->rows, 0, size_t(rows) * sizeof(ArrayRow));
            arr->rowCount = rows;
            for (int32_t r = 0; r < rows; ++r) {
                const int32_t length = b->ReadS32();
                if (!Plausible(b, length) || budget->left < length) continue;
                ArrayRow& row = arr->rows[r];
                Memory_ReallocArray(reinterpret_cast<void**>(&row.values), uint64_t(length) * sizeof(RValue),
                                    "Files/Code/Code_Main", 1900);
                std::memset(row.values, 0, size_t(length) * sizeof(RValue));
                row.length = length;
                for (int32_t c = 0; c < length; ++c) {
                    row.values[c].flags = 0;
                    ReadAt(&row.values[c], b, depth + 1, budget);
                }
            }
            break;
        }
        case VALUE_PTR:
            // A pointer from a buffer is a number now: never one to delete.
            v->ptr = reinterpret_cast<void*>(intptr_t(ReadU64(b)));
            v->flags &= ~VALUE_FLAG_OWNS_PTR;
            break;
        case VALUE_INT32:
            v->i32 = b->ReadS32();
            break;
        case VALUE_INT64:
            v->i64 = ReadU64(b);
            break;
        default:
            break;
    }
}

}  // namespace

void Value_WriteToBuffer(const RValue* value, IBuffer* buffer) {
    WriteAt(value, buffer, 0);
}

void Value_ReadFromBuffer(RValue* value, IBuffer* buffer) {
    Budget budget = {buffer->size / 4 + 1};
    ReadAt(value, buffer, 0, &budget);
}

RefString* RefString_ReleaseNullable(RefString* record) {
    if (record) RefString_Release(record);
    return nullptr;
}
