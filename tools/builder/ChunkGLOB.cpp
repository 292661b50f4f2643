// GLOB: the code indices of the global initialisation scripts.
#include "builder/ChunkKinds.h"

namespace {
void WriteGlobals(FormImage& f, BuildContext& c) {
    f.BeginChunk("GLOB");
    f.U32(static_cast<uint32_t>(c.desc.globals.size()));
    for (const std::string& g : c.desc.globals) f.I32(c.Code(g));
    f.EndChunk();
}

void VerifyGlobals(FormVerifier& v, const ChunkSpan& c) {
    uint32_t count;
    if (v.ReadU32(c.body, count, c, "global script count")) v.InChunk(c.body + 4ull, count * 4ull, c, "global scripts");
}
}  // namespace

const ChunkKind g_ChunkGLOB = {"GLOB", WriteGlobals, VerifyGlobals};
