// AGRP: the audio groups, a list of offsets to records {name}. Group 0 is
// the data file's own; group N keeps its sounds in "audiogroup<N>.dat".
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    if (c.audioGroupNames.empty()) return;
    f.BeginChunk("AGRP");
    f.U32(static_cast<uint32_t>(c.audioGroupNames.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < c.audioGroupNames.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < c.audioGroupNames.size(); ++i) {
        f.PatchHere(slots[i]);
        f.String(c.audioGroupNames[i]);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "audio group list", entries)) return;
    for (uint32_t e : entries)
        if (e != 0 && v.InChunk(e, 4, c, "audio group record")) v.StringField(e, c, "audio group name");
}
}  // namespace

const ChunkKind g_ChunkAGRP = {"AGRP", Write, Verify};
