// AUDO: the sample data of the sounds of audio group 0, entries {u32
// length, bytes}: RIFF WAVE images and Ogg Vorbis streams. The audio group
// files hold the same chunk for their own group (SoundPlan.cpp).
#include "builder/ChunkKinds.h"
#include "builder/SoundPlan.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    if (c.audioGroupNames.empty()) return;
    AudioChunk_Write(f, c.desc, c.groupEntries[0]);
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "audio entry list", entries)) return;
    for (uint32_t e : entries) {
        uint32_t length = 0;
        if (e == 0 || !v.ReadU32(e, length, c, "audio entry length")) continue;
        v.InChunk(e + 4ull, length, c, "audio entry");
    }
}
}  // namespace

const ChunkKind g_ChunkAUDO = {"AUDO", Write, Verify};
