// Feeds random bytes to the zlib paths (buffer decompression, stream
// inflation and compressed stream sections) and to the saved-game value
// reader over fixed and wrap buffers. None may read outside its input or
// run without end; whatever inflates must be what zlib itself makes of it.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Globals.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "buffers/Buffer.h"
#include "buffers/ValueBuffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::vector<uint8_t> copy(data, data + size);
    const int32_t n = int32_t(size);

    Buffer_Standard fixed(copy.data(), n, BUFFER_FIXED, 1, false);
    int32_t length = 0;
    if (uint8_t* out = fixed.Decompress(&length)) {
        // The reference: zlib's one-shot inflate of the same bytes.
        std::vector<uint8_t> want(size_t(length) + 1);
        uLongf wantLength = uLongf(want.size());
        if (uncompress(want.data(), &wantLength, copy.data(), uLong(size)) != Z_OK ||
            wantLength != uLongf(length) || std::memcmp(want.data(), out, size_t(length)) != 0)
            __builtin_trap();
        Memory_Free(out);
    }

    CStream src;
    Stream_Construct(&src, 0);
    Stream_WriteBytes(&src, copy.data(), n);
    Stream_SetPosition(&src, 0);
    if (CStream* section = Stream_DecompressSection(&src)) Stream_Delete(section);
    Stream_Destroy(&src);

    for (int32_t kind : {BUFFER_FIXED, BUFFER_WRAP}) {
        std::vector<uint8_t> bytes = copy;
        Buffer_Standard b(bytes.data(), n, kind, 1, false);
        RValue v = Value_Undefined();
        Value_ReadFromBuffer(&v, &b);
        Value_Release(&v);
    }
    return 0;
}
