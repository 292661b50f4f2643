// SPRT: sprites. Each entry: name, size, box, flags, box mode, collision
// kind, origin, frame count; then (plain form) the frames' texture-page
// item offsets, the mask count and the masks packed one bit a pixel, most
// significant bit first, ceil(width / 8) bytes a row. Vector sprites (the
// extended form, kind 1) carry their vector data instead.
#include "builder/ChunkKinds.h"
#include "builder/VectorData.h"

namespace {
void WriteMasks(FormImage& f, const SpriteDesc& s) {
    f.U32(static_cast<uint32_t>(s.masks.size()));
    const size_t pixels = static_cast<size_t>(s.width > 0 ? s.width : 0) * (s.height > 0 ? s.height : 0);
    const int rowBytes = (s.width + 7) / 8;
    for (const auto& mask : s.masks) {
        if (mask.size() != pixels)
            throw BuildError("sprite " + s.name + ": a mask needs " + std::to_string(pixels) + " bytes");
        for (int y = 0; y < s.height; ++y)
            for (int b = 0; b < rowBytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = b * 8 + bit;
                    if (x < s.width && mask[static_cast<size_t>(y) * s.width + x]) byte |= 0x80 >> bit;
                }
                f.U8(byte);
            }
    }
    f.Zeros((4 - f.Here() % 4) % 4);
}

void Write(FormImage& f, BuildContext& c) {
    const auto& sprites = c.desc.sprites;
    const bool version2 = c.desc.general.majorVersion >= 2;
    f.BeginChunk("SPRT");
    f.U32(static_cast<uint32_t>(sprites.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < sprites.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDesc& s = sprites[i];
        f.PatchHere(slots[i]);
        f.String(s.name);
        for (int32_t v : {s.width, s.height, s.bboxLeft, s.bboxRight, s.bboxBottom, s.bboxTop}) f.I32(v);
        f.U32(s.transparent);
        f.U32(s.smooth);
        f.U32(s.preload);
        f.I32(s.bboxMode);
        f.U32(s.collisionKind);
        f.I32(s.xOrigin);
        f.I32(s.yOrigin);
        const std::string where = "sprite " + s.name;
        if (!s.extended) {
            f.I32(static_cast<int32_t>(s.frames.size()));
        } else {
            f.I32(-1);
            f.U32(1);
            f.I32(s.kind);
            if (version2) {
                f.F32(s.playbackSpeed);
                f.I32(s.playbackSpeedType);
            }
            if (s.kind == 1) {
                // Vector data: its format version, its page entries, then
                // the data itself.
                f.U32(8);
                f.U32(static_cast<uint32_t>(s.vector.entries.size()));
                for (int32_t item : s.vector.entries) c.ItemField(f, item, where);
                const std::vector<uint8_t> data = VectorData_Encode(s.vector);
                f.Bytes(data.data(), data.size());
                continue;
            }
            if (s.kind != 0) throw BuildError(where + ": only bitmap and vector sprites can be written");
            if (version2) f.I32(static_cast<int32_t>(s.frames.size()));
            else if (!s.frames.empty())
                throw BuildError(where + ": the extended form outside version-2 projects has no frames");
        }
        for (int32_t item : s.frames) c.ItemField(f, item, where);
        WriteMasks(f, s);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "sprite list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, 60, c, "sprite entry")) continue;
        v.StringField(e, c, "sprite name");
        int32_t width, height, frames;
        v.ReadI32(e + 4, width, c, "sprite width");
        v.ReadI32(e + 8, height, c, "sprite height");
        v.ReadI32(e + 56, frames, c, "sprite frame count");
        uint32_t at = e + 60;
        if (frames == -1) {
            int32_t kind;
            if (!v.ReadI32(e + 64, kind, c, "sprite kind")) continue;
            at = e + (v.majorVersion >= 2 ? 76 : 68);
            if (kind != 0) continue;
            frames = 0;
            if (v.majorVersion >= 2 && !v.ReadI32(at, frames, c, "sprite frame count")) continue;
            if (v.majorVersion >= 2) at += 4;
        }
        if (frames < 0) {
            v.Problem(c, e + 56, "sprite frame count is negative");
            continue;
        }
        if (!v.InChunk(at, frames * 4ull, c, "sprite frames")) continue;
        for (int32_t i = 0; i < frames; ++i) {
            uint32_t item;
            v.ReadU32(at + 4 * i, item, c, "sprite frame");
            if (item) v.InChunk(item, 22, ChunkSpan{"FILE", 0, static_cast<uint32_t>(v.size)}, "sprite frame item");
        }
        at += frames * 4;
        int32_t masks;
        if (!v.ReadI32(at, masks, c, "sprite mask count") || masks < 1) continue;
        const uint64_t rowBytes = ((width > 0 ? width : 0) + 7ull) / 8;
        v.InChunk(at + 4ull, static_cast<uint64_t>(masks) * (height > 0 ? height : 0) * rowBytes, c, "sprite masks");
    }
}
}  // namespace

const ChunkKind g_ChunkSPRT = {"SPRT", Write, Verify};
