// SOND: the sounds, a list of offsets to 36-byte records {name, kind, type
// text, file name, effects, volume, pitch, audio group, AUDO index}.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    if (c.audioGroupNames.empty()) return;  // a game without sounds has no sound chunks
    const auto& sounds = c.desc.sounds;
    f.BeginChunk("SOND");
    f.U32(static_cast<uint32_t>(sounds.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < sounds.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundDesc& s = sounds[i];
        const BuildContext::SoundPlan& p = c.sounds[i];
        f.PatchHere(slots[i]);
        f.String(s.name);
        f.I32(p.kind);
        f.String(p.extension);
        f.String(p.fileName);
        f.U32(s.effects);
        f.F32(s.volume);
        f.F32(s.pitch);
        f.I32(p.group);
        f.I32(p.audioIndex);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "sound list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0 || !v.InChunk(e, 36, c, "sound record")) continue;
        v.StringField(e, c, "sound name");
        v.StringField(e + 8, c, "sound type");
        v.StringField(e + 12, c, "sound file name");
    }
}
}  // namespace

const ChunkKind g_ChunkSOND = {"SOND", Write, Verify};
