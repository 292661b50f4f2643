// TPAG: texture-page items, a list of offsets to 22-byte records of eleven
// signed 16-bit fields (source, target and bounding rectangles, page).
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const auto& items = c.desc.pageItems;
    f.BeginChunk("TPAG");
    f.U32(static_cast<uint32_t>(items.size()));
    std::vector<uint32_t> slots, offsets;
    for (size_t i = 0; i < items.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < items.size(); ++i) {
        const PageItemDesc& t = items[i];
        if (t.page < 0 || static_cast<size_t>(t.page) >= c.desc.texturePages.size())
            throw BuildError("texture-page item " + std::to_string(i) + " names page " + std::to_string(t.page) +
                             " of " + std::to_string(c.desc.texturePages.size()));
        f.PatchHere(slots[i]);
        offsets.push_back(f.Here());
        for (int16_t v : {t.sourceX, t.sourceY, t.sourceWidth, t.sourceHeight, t.targetX, t.targetY, t.targetWidth,
                          t.targetHeight, t.boundingWidth, t.boundingHeight, t.page})
            f.U16(static_cast<uint16_t>(v));
    }
    c.PlaceItems(f, offsets);
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "texture-page item list", entries)) return;
    for (uint32_t e : entries) v.InChunk(e, 22, c, "texture-page item");
}
}  // namespace

const ChunkKind g_ChunkTPAG = {"TPAG", Write, Verify};
