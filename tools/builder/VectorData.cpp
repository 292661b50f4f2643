#include "builder/VectorData.h"

#include <cstring>

#include "builder/FormImage.h"

namespace {
constexpr int32_t VECTOR_VERSION = 8;
constexpr float UNITS_PER_PIXEL = 20.0f;

class Words {
public:
    void U32(uint32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    // 0xAARRGGBB as the bytes red, green, blue, alpha.
    void Colour(uint32_t argb) {
        U32(((argb >> 16) & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16 | (argb & 0xFF000000u));
    }
    std::vector<uint8_t> bytes;
};

void WriteMap(Words& w, const std::array<float, 6>& m) {
    for (float v : m) w.F32(v);
    for (int i = 0; i < 3; ++i) w.U32(0);
}

void WriteFill(Words& w, const VectorFillDesc& f) {
    w.I32(f.type);
    if (f.type == 1) {
        w.Colour(f.colour);
    } else if (f.type == 2) {
        w.I32(f.gradientKind);
        w.I32(f.entry);
        WriteMap(w, f.matrix);
        w.U32(static_cast<uint32_t>(f.stops.size()));
        for (auto [ratio, colour] : f.stops) {
            w.I32(ratio);
            w.Colour(colour);
        }
    } else if (f.type == 3) {
        w.I32(f.bitmapKind);
        w.I32(f.bitmapId);
        WriteMap(w, f.matrix);
    }
}

void WritePart(Words& w, const VectorPartDesc& p) {
    auto pairs = [](const std::vector<float>& v) { return static_cast<uint32_t>(v.size() / 2); };
    if (p.vertices.size() % 2 || p.lineVertices.size() % 2 || p.triangles.size() % 3 || p.lineTriangles.size() % 3 ||
        p.aaEdges.size() % 2 || p.aaOffsets.size() % 2 || p.lineAAEdges.size() % 2 || p.lineAAOffsets.size() % 2)
        throw BuildError("vector part: a list is not whole pairs or triangles");
    w.U32(0);
    w.I32(p.fill);
    w.I32(p.line);
    for (uint32_t n : {pairs(p.vertices), 0u, static_cast<uint32_t>(p.triangles.size() / 3), pairs(p.lineVertices),
                       static_cast<uint32_t>(p.lineTriangles.size() / 3), static_cast<uint32_t>(p.aaEdges.size() / 2),
                       pairs(p.aaOffsets), static_cast<uint32_t>(p.lineAAEdges.size() / 2), pairs(p.lineAAOffsets)})
        w.U32(n);
    for (float v : p.vertices) w.F32(v);
    for (uint32_t v : p.triangles) w.U32(v);
    for (float v : p.lineVertices) w.F32(v);
    for (uint32_t v : p.lineTriangles) w.U32(v);
    for (uint32_t v : p.aaEdges) w.U32(v);
    for (float v : p.aaOffsets) w.F32(v);
    for (uint32_t v : p.lineAAEdges) w.U32(v);
    for (float v : p.lineAAOffsets) w.F32(v);
}

void WriteBounds(Words& w, const std::array<float, 4>& b) {
    for (float v : b) w.F32(v * UNITS_PER_PIXEL);
}
}  // namespace

std::vector<uint8_t> VectorData_Encode(const VectorDesc& v) {
    Words w;
    w.U32(0x80000000u);  // no shared JPEG tables; the version follows
    w.I32(VECTOR_VERSION);
    w.U32(static_cast<uint32_t>(v.items.size()));
    for (const VectorItemDesc& item : v.items) {
        w.I32(item.type);
        w.I32(item.id);
        if (item.type == 1) {
            for (int i = 0; i < 4; ++i) w.U32(0);
            w.U32(static_cast<uint32_t>(item.subshapes.size()));
            for (const VectorSubshapeDesc& s : item.subshapes) {
                w.U32(static_cast<uint32_t>(s.fills.size()));
                w.U32(static_cast<uint32_t>(s.lines.size()));
                w.U32(static_cast<uint32_t>(s.parts.size()));
                for (const VectorFillDesc& f : s.fills) WriteFill(w, f);
                for (uint32_t colour : s.lines) w.Colour(colour);
                for (const VectorPartDesc& p : s.parts) WritePart(w, p);
            }
        } else if (item.type == 2) {
            w.I32(0);
            w.I32(item.width);
            w.I32(item.height);
            w.I32(item.entry);
        } else {
            throw BuildError("vector item " + std::to_string(item.id) + ": type " + std::to_string(item.type) +
                             " is not 1 (shape) or 2 (bitmap)");
        }
    }
    w.U32(0);
    w.U32(static_cast<uint32_t>(v.frames.size()));
    WriteBounds(w, v.bounds);
    w.U32(0);  // no masks
    w.I32(static_cast<int32_t>(v.bounds[1]));
    w.I32(static_cast<int32_t>(v.bounds[3]));
    for (const VectorFrameDesc& f : v.frames) {
        w.U32(static_cast<uint32_t>(f.objects.size()));
        WriteBounds(w, f.bounds);
        for (const VectorObjectDesc& o : f.objects) {
            w.U32(o.draws);
            w.I32(o.item);
            w.I32(o.depth);
            w.I32(o.clipDepth);
            for (int32_t m : o.multiply) w.I32(m);
            for (int32_t a : o.add) w.I32(a);
            for (int i = 0; i < 4; ++i) w.F32(0);
            for (float m : o.matrix) w.F32(m);
            for (int i = 0; i < 3; ++i) w.U32(0);
        }
    }
    return std::move(w.bytes);
}
