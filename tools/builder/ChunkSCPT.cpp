// SCPT: scripts {name, code index}.
#include "builder/ChunkKinds.h"

namespace {
void WriteScripts(FormImage& f, BuildContext& c) {
    const auto& scripts = c.desc.scripts;
    f.BeginChunk("SCPT");
    f.U32(static_cast<uint32_t>(scripts.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < scripts.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < scripts.size(); ++i) {
        f.PatchHere(slots[i]);
        f.String(scripts[i].name);
        f.I32(c.Code(c.ScriptCode(scripts[i])));
    }
    f.EndChunk();
}

void VerifyScripts(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "script list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, 8, c, "script record")) continue;
        v.StringField(e, c, "script name");
    }
}

}  // namespace

const ChunkKind g_ChunkSCPT = {"SCPT", WriteScripts, VerifyScripts};
