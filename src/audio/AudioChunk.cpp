#include "audio/AudioChunk.h"

#include <cstring>

namespace {
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
}  // namespace

bool AudioChunk::Valid() const {
    if (!file || static_cast<uint64_t>(body) + length > fileSize || length < 4) return false;
    return 4 + 4 * static_cast<uint64_t>(U32(file + body)) <= length;
}

uint32_t AudioChunk::Count() const {
    return Valid() ? U32(file + body) : 0;
}

const uint8_t* AudioChunk::Entry(int32_t index, uint32_t* size) const {
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return nullptr;
    const uint64_t at = U32(file + body + 4 + 4 * static_cast<uint32_t>(index));
    const uint64_t end = static_cast<uint64_t>(body) + length;
    if (at == 0 || at < body || at + 4 > end) return nullptr;
    const uint32_t n = U32(file + at);
    if (at + 4 + n > end) return nullptr;
    *size = n;
    return file + at;
}

const uint8_t* AudioChunk_Lookup(void* chunk, int32_t index, uint32_t* size) {
    return static_cast<const AudioChunk*>(chunk)->Entry(index, size);
}
