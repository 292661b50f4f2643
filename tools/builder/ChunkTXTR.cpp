// TXTR: texture pages, a list of offsets to page records {flags, data
// offset}, or {flags, extra word, data offset} in version-2 projects; the
// encoded images follow the records inside the chunk.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const auto& pages = c.desc.texturePages;
    bool version2 = c.desc.general.majorVersion >= 2;
    f.BeginChunk("TXTR");
    f.U32(static_cast<uint32_t>(pages.size()));
    std::vector<uint32_t> slots, dataSlots;
    for (size_t i = 0; i < pages.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < pages.size(); ++i) {
        f.PatchHere(slots[i]);
        f.U32(pages[i].flags);
        if (version2) f.U32(pages[i].extra);
        dataSlots.push_back(f.Reserve());
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].image.empty()) continue;  // offset 0: a page without an image
        f.PatchHere(dataSlots[i]);
        f.Bytes(pages[i].image.data(), pages[i].image.size());
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "texture page list", entries)) return;
    uint32_t recordSize = v.majorVersion >= 2 ? 12 : 8;
    for (uint32_t e : entries) {
        if (!v.InChunk(e, recordSize, c, "texture page record")) continue;
        uint32_t data = 0;
        if (!v.ReadU32(e + recordSize - 4, data, c, "texture page data offset") || data == 0) continue;
        v.InChunk(data, 8, c, "texture page image");
    }
}
}  // namespace

const ChunkKind g_ChunkTXTR = {"TXTR", Write, Verify};
