// BGND: backgrounds {name, transparent, smooth, preload, texture-page item,
// tile-data version}; version-2 projects with a tile version above 1 add the
// tile set: tile size, borders, columns, frames per tile, tile count, an
// unread word, the frame time (u64) and the tile ids.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const auto& backgrounds = c.desc.backgrounds;
    const bool version2 = c.desc.general.majorVersion >= 2;
    f.BeginChunk("BGND");
    f.U32(static_cast<uint32_t>(backgrounds.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < backgrounds.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        const BackgroundDesc& b = backgrounds[i];
        f.PatchHere(slots[i]);
        f.String(b.name);
        f.U32(b.transparent);
        f.U32(b.smooth);
        f.U32(b.preload);
        c.ItemField(f, b.item, "background " + b.name);
        f.I32(b.tileVersion);
        if (!version2 || b.tileVersion <= 1) continue;
        const size_t tiles = b.framesPerTile ? b.tileIds.size() / b.framesPerTile : 0;
        if (tiles * b.framesPerTile != b.tileIds.size())
            throw BuildError("background " + b.name + ": tile ids are not a whole number of tiles");
        for (uint32_t v : {b.tileWidth, b.tileHeight, b.borderX, b.borderY, b.columns, b.framesPerTile,
                           static_cast<uint32_t>(tiles), 0u})
            f.U32(v);
        f.U64(b.tileFrameTime);
        for (uint32_t id : b.tileIds) f.U32(id);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "background list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, 24, c, "background record")) continue;
        v.StringField(e, c, "background name");
        int32_t tileVersion;
        if (v.majorVersion < 2 || !v.ReadI32(e + 20, tileVersion, c, "background tile version") || tileVersion <= 1)
            continue;
        uint32_t frames, tiles;
        if (v.ReadU32(e + 44, frames, c, "background frames per tile") &&
            v.ReadU32(e + 48, tiles, c, "background tile count"))
            v.InChunk(e + 64ull, static_cast<uint64_t>(frames) * tiles * 4ull, c, "background tile ids");
    }
}
}  // namespace

const ChunkKind g_ChunkBGND = {"BGND", Write, Verify};
