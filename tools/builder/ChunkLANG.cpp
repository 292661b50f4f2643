// LANG: the localisation table. Language l's record starts at
// +12 + 4E + 4(E + 2)l: name, second text, then E entry texts.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const LanguagesDesc& l = c.desc.languages;
    f.BeginChunk("LANG");
    f.U32(l.head);
    f.U32(static_cast<uint32_t>(l.languages.size()));
    f.U32(static_cast<uint32_t>(l.entryIds.size()));
    for (const std::string& id : l.entryIds) f.String(id);
    for (const LanguageDesc& lang : l.languages) {
        if (lang.texts.size() != l.entryIds.size())
            throw BuildError("language " + lang.name + " has " + std::to_string(lang.texts.size()) +
                             " texts for " + std::to_string(l.entryIds.size()) + " entries");
        f.String(lang.name);
        f.String(lang.second);
        for (const std::string& t : lang.texts) f.String(t);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    uint32_t languages, entries;
    if (!v.ReadU32(c.body + 4, languages, c, "language count")) return;
    if (!v.ReadU32(c.body + 8, entries, c, "entry count")) return;
    if (static_cast<int32_t>(languages) <= 0 || static_cast<int32_t>(entries) <= 0) return;
    uint64_t size = 12 + 4ull * entries + 4ull * (entries + 2) * languages;
    if (!v.InChunk(c.body, size, c, "language table")) return;
    for (uint32_t e = 0; e < entries; ++e) v.StringField(c.body + 12 + 4 * e, c, "entry identifier");
    for (uint32_t l = 0; l < languages; ++l) {
        uint32_t at = c.body + 12 + 4 * entries + 4 * (entries + 2) * l;
        v.StringField(at, c, "language name");
        v.StringField(at + 4, c, "language text");
        for (uint32_t e = 0; e < entries; ++e) v.StringField(at + 8 + 4 * e, c, "language entry text");
    }
}
}  // namespace

const ChunkKind g_ChunkLANG = {"LANG", Write, Verify};
