// OPTN: the options. The new form (negative first word) carries a flags
// word; the old form one word per setting. Both end with the constants
// {name, value} as string fields.
#include "builder/ChunkKinds.h"

namespace {
void WriteConstants(FormImage& f, const OptionsDesc& o) {
    f.U32(static_cast<uint32_t>(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        f.String(name);
        f.String(value);
    }
}

void Write(FormImage& f, BuildContext& c) {
    const OptionsDesc& o = c.desc.options;
    f.BeginChunk("OPTN");
    if (o.newForm) {
        if (o.marker >= 0) throw BuildError("options: the new form needs a negative marker");
        f.I32(o.marker);
        f.U32(o.formVersion);
        f.U64(o.flags);
        f.I32(o.scale);
        f.U32(o.windowColour);
        f.I32(o.colourDepth);
        f.I32(o.resolution);
        f.I32(o.frequency);
        f.I32(o.vsync);
        f.I32(o.priority);
        f.Zeros(8);
        f.U32(0);
        f.U32(o.setting56);
    } else {
        auto bit = [&](int b) { return static_cast<uint32_t>((o.flags >> b) & 1); };
        std::vector<uint32_t> w(35, 0);
        w[0] = bit(0);
        w[2] = bit(2);
        w[4] = bit(4);
        w[5] = static_cast<uint32_t>(o.scale);
        w[8] = o.windowColour;
        w[9] = bit(7);
        w[10] = static_cast<uint32_t>(o.colourDepth);
        w[11] = static_cast<uint32_t>(o.resolution);
        w[12] = static_cast<uint32_t>(o.frequency);
        w[14] = static_cast<uint32_t>(o.vsync);
        w[15] = bit(9);
        w[21] = static_cast<uint32_t>(o.priority);
        w[22] = bit(15);
        w[32] = bit(21);
        for (uint32_t x : w) f.U32(x);
    }
    WriteConstants(f, o);
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    int32_t first;
    if (!v.ReadI32(c.body, first, c, "form marker")) return;
    uint32_t countAt = c.body + (first < 0 ? 60 : 140);
    uint32_t count;
    if (!v.ReadU32(countAt, count, c, "constant count")) return;
    if (!v.InChunk(countAt + 4ull, count * 8ull, c, "constants")) return;
    for (uint32_t i = 0; i < count; ++i) {
        v.StringField(countAt + 4 + 8 * i, c, "constant " + std::to_string(i) + " name");
        v.StringField(countAt + 8 + 8 * i, c, "constant " + std::to_string(i) + " value");
    }
}
}  // namespace

const ChunkKind g_ChunkOPTN = {"OPTN", Write, Verify};
