// FUNC: the functions the byte code calls by name (built-ins, scripts,
// script_execute), each with the chain of its call sites, then the local
// variable names of every code. {u32 count, count x {name, u32 reference
// count, u32 offset of the first call}}, then {u32 count, per code {u32 n,
// code name, n x {u32 index, name}}}. A call's function-id word holds the
// distance to the next call of that function until the loader writes the
// call id.
#include <map>

#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    if (c.desc.byteCode.empty()) return;
    std::map<std::string, std::vector<uint32_t>> calls;
    std::vector<std::string> order;
    for (size_t i = 0; i < c.codeNames.size(); ++i) {
        const AsmCode* code = c.byteCodeOf[i];
        if (!code) continue;
        for (const AsmFunctionRef& call : code->functions) {
            if (calls.find(call.name) == calls.end()) order.push_back(call.name);
            calls[call.name].push_back(c.byteCodeAt[i] + call.offset);
        }
    }
    f.BeginChunk("FUNC");
    f.U32(static_cast<uint32_t>(order.size()));
    for (const std::string& name : order) {
        std::vector<uint32_t>& refs = calls[name];
        std::sort(refs.begin(), refs.end());
        for (size_t k = 0; k < refs.size(); ++k) f.Patch(refs[k] + 4, k + 1 < refs.size() ? refs[k + 1] - refs[k] : 0);
        f.String(name);
        f.U32(static_cast<uint32_t>(refs.size()));
        f.U32(refs.front());
    }
    uint32_t withLocals = 0;
    for (size_t i = 0; i < c.codeNames.size(); ++i)
        if (c.byteCodeOf[i] && !c.byteCodeOf[i]->localNames.empty()) ++withLocals;
    f.U32(withLocals);
    for (size_t i = 0; i < c.codeNames.size(); ++i) {
        const AsmCode* code = c.byteCodeOf[i];
        if (!code || code->localNames.empty()) continue;
        f.U32(static_cast<uint32_t>(code->localNames.size()));
        f.String(c.codeNames[i]);
        for (size_t k = 0; k < code->localNames.size(); ++k) {
            f.U32(static_cast<uint32_t>(k));
            f.String(code->localNames[k]);
        }
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    if (v.formatVersion < 15) return;
    uint32_t count = 0;
    if (!v.ReadU32(c.body, count, c, "function count") || !v.InChunk(c.body + 4ull, count * 12ull, c, "functions"))
        return;
    for (uint32_t i = 0; i < count; ++i) v.StringField(c.body + 4 + 12 * i, c, "function name");
}
}  // namespace

const ChunkKind g_ChunkFUNC = {"FUNC", Write, Verify};
