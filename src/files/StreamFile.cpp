#include "files/StreamFile.h"

#include <cstring>

#include "core/Memory.h"
#include "core/Stream.h"
#include "files/FileLocations.h"

void Stream_LoadFile(CStream* stream, const char* name, int32_t skip) {
    if (!stream->borrowed && stream->buffer) Memory_Free(stream->buffer);
    stream->buffer = nullptr;
    stream->size = 0;
    stream->borrowed = 0;

    int32_t length = 0;
    uint8_t* file = File_LoadFromSaveOrBundle(name, &length);
    if (!file) return;
    if (skip < 0) skip = 0;
    if (skip < length) {
        const int32_t n = length - skip;
        stream->buffer =
            static_cast<uint8_t*>(Memory_Alloc(n, "Files/Support/Support_Stream", 272, false));
        std::memcpy(stream->buffer, file + skip, size_t(n));
        stream->size = n;
    }
    Memory_Free(file);
}
