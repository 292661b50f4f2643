// PATH: paths {name, kind, closed, precision, point count, points of three
// floats: x, y, speed}.
#include "builder/ChunkKinds.h"

namespace {
void WritePaths(FormImage& f, BuildContext& c) {
    const auto& paths = c.desc.paths;
    f.BeginChunk("PATH");
    f.U32(static_cast<uint32_t>(paths.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < paths.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < paths.size(); ++i) {
        const PathDesc& p = paths[i];
        f.PatchHere(slots[i]);
        f.String(p.name);
        f.I32(p.kind);
        f.U32(p.closed);
        f.I32(p.precision);
        f.U32(static_cast<uint32_t>(p.points.size()));
        for (const PathPointDesc& pt : p.points) {
            f.F32(pt.x);
            f.F32(pt.y);
            f.F32(pt.speed);
        }
    }
    f.EndChunk();
}

void VerifyPaths(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "path list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        uint32_t points;
        if (!v.InChunk(e, 20, c, "path record")) continue;
        v.StringField(e, c, "path name");
        if (v.ReadU32(e + 16, points, c, "path point count"))
            v.InChunk(e + 20ull, points * 12ull, c, "path points");
    }
}
}  // namespace

const ChunkKind g_ChunkPATH = {"PATH", WritePaths, VerifyPaths};
