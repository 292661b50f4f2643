#include "runner/ShaderChunk.h"

#include <vector>

#include "gfx/Shader.h"
#include "runner/DataFile.h"
#include "vm/Services.h"

namespace {

constexpr uint32_t kExtensionBit = 0x80000000u;

struct ShaderRecord {
    const char* name = nullptr;
    int32_t kind = 0;
    const char* sources[SHADER_SOURCE_SLOTS] = {};
    const uint8_t* blobs[6] = {};
    int32_t blobSizes[4] = {};
    std::vector<const char*> attributes;
};

// The file says nothing of where a blob lies, only that it is in the file:
// blobs are checked against the whole file, like strings.
const uint8_t* Blob(const DataReader& r, uint32_t offset, uint32_t size, const char* what) {
    return r.File().Record(offset, size, what);
}

ShaderRecord ReadRecord(const DataReader& r, uint32_t at) {
    ShaderRecord s;
    r.Need(at, 44, "shader record");
    s.name = r.StringField(at, "shader name");
    const uint32_t kindWord = r.U32(at + 4, "shader kind");
    s.kind = static_cast<int32_t>(kindWord & ~kExtensionBit);
    for (int i = 0; i < SHADER_SOURCE_SLOTS; ++i)
        s.sources[i] = r.StringField(at + 8 + 4 * static_cast<uint32_t>(i), "shader source");
    const uint32_t count = r.U32(at + 40, "shader attribute count");
    r.Need(static_cast<uint64_t>(at) + 44, static_cast<uint64_t>(count) * 4, "shader attribute names");
    for (uint32_t i = 0; i < count; ++i) s.attributes.push_back(r.StringField(at + 44 + 4 * i, "shader attribute name"));
    if (!(kindWord & kExtensionBit)) return s;
    const uint32_t e = at + 44 + 4 * count;
    const uint32_t version = r.U32(e, "shader extension version");
    if (version >= 1) {
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t offset = r.U32(e + 4 + 8 * i, "shader blob offset");
            const uint32_t size = r.U32(e + 8 + 8 * i, "shader blob size");
            s.blobs[i] = Blob(r, offset, size, "shader blob");
            s.blobSizes[i] = static_cast<int32_t>(size);
        }
    }
    if (version >= 2) {
        s.blobs[4] = Blob(r, r.U32(e + 36, "shader blob offset"), 0, "shader blob");
        s.blobs[5] = Blob(r, r.U32(e + 44, "shader blob offset"), 0, "shader blob");
    }
    return s;
}

}  // namespace

bool Shader_LoadChunk(const ChunkBody& c) {
    Shader_FreeTable();
    const DataReader r = c.Reader();
    const uint32_t slots = r.List(c.body, "shader list");
    for (uint32_t i = 0; i < slots; ++i) {
        const uint32_t at = r.U32(c.body + 4 + 4 * i, "shader offset");
        if (at == 0) continue;
        ShaderRecord s = ReadRecord(r, at);
        ShaderEntry* e = Shader_Add(s.name, s.kind, s.sources, s.blobs, s.blobSizes,
                                    static_cast<int32_t>(s.attributes.size()), s.attributes.data());
        Shader_Prepare(e);
    }
    return true;
}

void ShaderChunk_Install() {
    Chunk_SetReader("SHDR", Shader_LoadChunk, Shader_FreeTable);
    g_ResourceServices.findByName[RESOURCE_SHADER] = Shader_FindByName;
}
