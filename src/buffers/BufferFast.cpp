#include "core/ValueArgs.h"
#include "buffers/Buffer.h"

int32_t Buffer_Fast::Write(int32_t itemType, RValue* value) {
    if (itemType != BUFFER_U8) return -4;
    if (position < 0 || position >= size) return -2;
    data[position++] = uint8_t(Value_GetArgInt32(value, 0));
    return 0;
}

int32_t Buffer_Fast::Read(int32_t itemType, RValue* out) {
    Value_SetReal(out, 0);
    if (itemType != BUFFER_U8 || position < 0 || position >= size) {
        readFailed = true;
        return itemType != BUFFER_U8 ? -4 : -2;
    }
    Value_SetReal(out, data[position++]);
    return 0;
}

void Buffer_Fast::Peek(int32_t offset, int32_t itemType, RValue* out) {
    Value_SetReal(out, 0);
    if (itemType == BUFFER_U8 && offset >= 0 && offset < size) Value_SetReal(out, data[offset]);
}

void Buffer_Fast::Poke(int32_t offset, int32_t itemType, RValue* value) {
    if (itemType == BUFFER_U8 && offset >= 0 && offset < size)
        data[offset] = uint8_t(Value_GetArgInt32(value, 0));
}
