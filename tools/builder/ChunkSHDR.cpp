// SHDR: shaders {name, kind word, eight source texts, attribute names,
// extension block}. The kind word has bit 31 set: the version-2 extension
// block (six blob offsets, four sizes, all 0) follows the attribute list.
#include "builder/ChunkKinds.h"

namespace {

constexpr uint32_t kKindWord = 0x80000001u;
constexpr uint32_t kExtensionVersion = 2;

void WriteShaders(FormImage& f, BuildContext& c) {
    const auto& shaders = c.desc.shaders;
    f.BeginChunk("SHDR");
    f.U32(static_cast<uint32_t>(shaders.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < shaders.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < shaders.size(); ++i) {
        const ShaderDesc& s = shaders[i];
        f.PatchHere(slots[i]);
        f.String(s.name);
        f.U32(kKindWord);
        for (const std::string& source : s.sources) {
            if (source.empty()) f.U32(0);
            else f.String(source);
        }
        f.U32(static_cast<uint32_t>(s.attributes.size()));
        for (const std::string& a : s.attributes) f.String(a);
        f.U32(kExtensionVersion);
        f.Zeros(48);  // blobs 1-4 offset and size, blobs 5 and 6 offset and a spare word
    }
    f.EndChunk();
}

void VerifyShaders(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "shader list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, 44, c, "shader record")) continue;
        v.StringField(e, c, "shader name");
        uint32_t kind = 0, count = 0, offset = 0;
        v.ReadU32(e + 4, kind, c, "shader kind");
        for (uint32_t i = 0; i < 8; ++i)
            if (v.ReadU32(e + 8 + 4 * i, offset, c, "shader source") && offset != 0)
                v.StringField(e + 8 + 4 * i, c, "shader source");
        if (!v.ReadU32(e + 40, count, c, "shader attribute count")) continue;
        if (!v.InChunk(static_cast<uint64_t>(e) + 44, static_cast<uint64_t>(count) * 4, c, "shader attribute names"))
            continue;
        for (uint32_t i = 0; i < count; ++i) v.StringField(e + 44 + 4 * i, c, "shader attribute name");
        if (!(kind & 0x80000000u)) continue;
        const uint32_t x = e + 44 + 4 * count;
        uint32_t version = 0;
        if (!v.ReadU32(x, version, c, "shader extension version")) continue;
        if (version >= 1) v.InChunk(x + 4, 32, c, "shader blobs");
        if (version >= 2) v.InChunk(x + 36, 16, c, "shader blobs");
    }
}

}  // namespace

const ChunkKind g_ChunkSHDR = {"SHDR", WriteShaders, VerifyShaders};
