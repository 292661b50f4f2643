// Copies between buffers and plain memory. Either side may wrap: a wrapping
// side continues at offset 0 when it reaches its end, so a copy is done in
// chunks bounded by the distance to whichever end comes first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "buffers/Buffer.h"

namespace {

struct Range {
    int64_t offset;
    int64_t count;
};

// The source side: a wrapping source brings the offset into [0, length) and
// may be read round its end; any other is clamped to its end.
Range SourceRange(int32_t length, int32_t offset, int32_t count, bool wraps) {
    int64_t n = count < 0 ? length : count;
    int64_t at = offset;
    if (wraps) {
        at = ((at % length) + length) % length;
    } else {
        at = std::clamp<int64_t>(at, 0, length - 1);
        n = std::min<int64_t>(n, length - at);
    }
    return {at, n};
}

// Copies n bytes between two blocks, each side wrapping at its length when
// it wraps (a non-wrapping side has room for all n by the callers' clamps).
void ChunkedCopy(uint8_t* dst, int64_t dstLength, int64_t dstAt, bool dstWraps, const uint8_t* src,
                 int64_t srcLength, int64_t srcAt, int64_t n) {
    while (n > 0) {
        int64_t piece = n;
        if (dstWraps) piece = std::min(piece, dstLength - dstAt);
        piece = std::min(piece, srcLength - srcAt);
        std::memmove(dst + dstAt, src + srcAt, size_t(piece));
        n -= piece;
        dstAt += piece;
        srcAt += piece;
        if (dstWraps && dstAt == dstLength) dstAt = 0;
        if (srcAt == srcLength) srcAt = 0;
    }
}

}  // namespace

int32_t Buffer_CopyFromMemory(IBuffer* buffer, const uint8_t* source, int32_t sourceLength,
                              int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool grow,
                              bool destinationWraps, bool sourceWraps) {
    if (!buffer || !source || sourceLength <= 0) return -1;
    // The buffer may be its own source: growing replaces its block and a
    // wrapped copy may overlap itself, so it reads from a snapshot.
    std::vector<uint8_t> snapshot;
    if (source == buffer->data) {
        snapshot.assign(source, source + sourceLength);
        source = snapshot.data();
    }
    Range src = SourceRange(sourceLength, sourceOffset, count, sourceWraps);
    int64_t at = destinationOffset;
    if (!grow) {
        if (buffer->size <= 0) return -1;
        if (destinationWraps) {
            at = ((at % buffer->size) + buffer->size) % buffer->size;
        } else {
            if (at < 0) at = 0;
            if (at >= buffer->size) return -1;
            src.count = std::min<int64_t>(src.count, buffer->size - at);
        }
    } else {
        if (at < 0) at = 0;
        if (at + src.count > INT32_MAX) return -1;
        if (at + src.count > buffer->size) buffer->Resize(int32_t(at + src.count));
        destinationWraps = false;
    }
    if (src.count <= 0) return int32_t(at);
    ChunkedCopy(buffer->data, buffer->size, at, destinationWraps, source, sourceLength, src.offset,
                src.count);
    int64_t end = at + src.count;
    if (destinationWraps) {
        buffer->usedSize = std::max(buffer->usedSize, int32_t(std::min<int64_t>(end, buffer->size)));
        end %= buffer->size;
    } else {
        buffer->usedSize = int32_t(std::min<int64_t>(std::max<int64_t>(buffer->usedSize, end), buffer->size));
    }
    return int32_t(end);
}

int32_t Buffer_CopyToMemory(uint8_t* destination, int32_t destinationLength, const uint8_t* sourceData,
                            int32_t sourceLength, int32_t sourceOffset, int32_t count,
                            int32_t destinationOffset, bool destinationWraps, bool sourceWraps) {
    if (!destination || !sourceData || sourceLength <= 0 || destinationLength <= 0) return -1;
    Range src = SourceRange(sourceLength, sourceOffset, count, sourceWraps);
    int64_t at = destinationOffset;
    if (destinationWraps) {
        at = ((at % destinationLength) + destinationLength) % destinationLength;
    } else {
        if (at < 0) at = 0;
        if (at >= destinationLength) return -1;
        src.count = std::min<int64_t>(src.count, destinationLength - at);
    }
    if (src.count > 0)
        ChunkedCopy(destination, destinationLength, at, destinationWraps, sourceData, sourceLength,
                    src.offset, src.count);
    int64_t end = at + std::max<int64_t>(src.count, 0);
    if (destinationWraps) end %= destinationLength;
    return int32_t(end);
}
