#include "runner/DebugFile.h"

#include <cstring>

#include "core/Memory.h"
#include "runner/DataFile.h"

namespace {

struct Index {
    uint32_t body;
    uint32_t length;
};

uint8_t* s_Bytes = nullptr;
int32_t s_Size = 0;
Index s_Debug{}, s_Source{}, s_Instances{};

bool Read32(uint64_t at, uint32_t* out) {
    if (at + 4 > static_cast<uint64_t>(s_Size)) return false;
    std::memcpy(out, s_Bytes + at, 4);
    return true;
}

// The offset held by entry i of a chunk's list, or 0.
uint32_t ListEntry(const Index& chunk, int32_t i) {
    uint32_t count = 0, at = 0;
    if (chunk.length < 4 || i < 0 || !Read32(chunk.body, &count) || static_cast<uint32_t>(i) >= count) return 0;
    if (4 + 4ull * static_cast<uint32_t>(i) + 4 > chunk.length) return 0;
    return Read32(chunk.body + 4 + 4ull * static_cast<uint32_t>(i), &at) ? at : 0;
}

// A string record's text at `offset` (of its length word), or null.
const char* Text(uint32_t offset) {
    uint32_t length = 0;
    if (offset == 0 || !Read32(offset, &length)) return nullptr;
    const uint64_t end = uint64_t(offset) + 4 + length;
    if (end >= static_cast<uint64_t>(s_Size) || s_Bytes[end] != 0) return nullptr;
    return reinterpret_cast<const char*>(s_Bytes + offset + 4);
}

}  // namespace

void DebugFile_Set(uint8_t* bytes, int32_t size) {
    DebugFile_Free();
    s_Bytes = bytes;
    s_Size = bytes ? size : 0;
    if (!bytes) return;
    DataImage image{bytes, static_cast<uint32_t>(size)};
    if (!Form_Check(image).empty()) return;
    Form_ForEachChunk(image, [](const ChunkHead& head) {
        Index* slot = !std::memcmp(head.tag, "DBGI", 4)   ? &s_Debug
                      : !std::memcmp(head.tag, "SCPT", 4) ? &s_Source
                      : !std::memcmp(head.tag, "INST", 4) ? &s_Instances
                                                          : nullptr;
        if (slot) *slot = Index{head.body, head.length};
    });
}

void DebugFile_Free() {
    Memory_Free(s_Bytes);
    s_Bytes = nullptr;
    s_Size = 0;
    s_Debug = s_Source = s_Instances = Index{};
}

const uint8_t* DebugFile_Bytes() { return s_Bytes; }
int32_t DebugFile_Size() { return s_Size; }

bool DebugFile_DebugTable(int32_t index, uint8_t** words, int32_t* bytes) {
    *words = nullptr;
    *bytes = 0;
    const uint32_t at = ListEntry(s_Debug, index);
    uint32_t count = 0;
    if (at == 0 || (at & 3) || !Read32(at, &count) || (count & 1) || uint64_t(at) + 4 + 4ull * count > static_cast<uint64_t>(s_Size))
        return false;
    *words = s_Bytes + at + 4;
    *bytes = static_cast<int32_t>(4 * count);
    return true;
}

const char* DebugFile_SourceText(int32_t index) { return Text(ListEntry(s_Source, index)); }

const char* DebugFile_InstanceName(int32_t k) {
    const uint32_t at = ListEntry(s_Instances, k);
    uint32_t name = 0;
    return at && Read32(at, &name) && name >= 4 ? Text(name - 4) : nullptr;
}
