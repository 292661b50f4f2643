// TMLN: timelines {name, moment count, moments {time, event entry offset}}.
// An event entry is laid out as an object's: sub-kind (0), action count
// (1), the action's offset; the action's word at +32 is the code index.
#include "builder/ChunkKinds.h"

namespace {
constexpr uint32_t ACTION_CODE = 32;
constexpr uint32_t ACTION_BYTES = 36;

void WriteTimelines(FormImage& f, BuildContext& c) {
    const auto& timelines = c.desc.timelines;
    f.BeginChunk("TMLN");
    f.U32(static_cast<uint32_t>(timelines.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < timelines.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < timelines.size(); ++i) {
        const TimelineDesc& t = timelines[i];
        f.PatchHere(slots[i]);
        f.String(t.name);
        f.U32(static_cast<uint32_t>(t.moments.size()));
        std::vector<uint32_t> events;
        for (const MomentDesc& m : t.moments) {
            f.I32(m.time);
            events.push_back(f.Reserve());
        }
        for (size_t k = 0; k < t.moments.size(); ++k) {
            const MomentDesc& m = t.moments[k];
            if (!m.event) continue;
            f.PatchHere(events[k]);
            f.I32(0);
            f.U32(1);
            f.PatchHere(f.Reserve());
            f.Zeros(ACTION_CODE);
            f.I32(c.Code(c.MomentCode(t, m)));
        }
    }
    f.EndChunk();
}

void VerifyTimelines(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "timeline list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        uint32_t moments;
        if (!v.InChunk(e, 8, c, "timeline record")) continue;
        v.StringField(e, c, "timeline name");
        if (!v.ReadU32(e + 4, moments, c, "timeline moment count")) continue;
        if (!v.InChunk(e + 8ull, moments * 8ull, c, "timeline moments")) continue;
        for (uint32_t k = 0; k < moments; ++k) {
            uint32_t event, actions, action;
            if (!v.ReadU32(e + 12 + 8 * k, event, c, "moment event") || event == 0) continue;
            if (!v.InChunk(event, 12, c, "moment event entry")) continue;
            if (v.ReadU32(event + 4, actions, c, "moment action count") && actions > 0 &&
                v.ReadU32(event + 8, action, c, "moment action"))
                v.InChunk(action, ACTION_BYTES, c, "moment action record");
        }
    }
}
}  // namespace

const ChunkKind g_ChunkTMLN = {"TMLN", WriteTimelines, VerifyTimelines};
