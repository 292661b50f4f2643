// VARI: the variable names the byte code refers to, with the chain of its
// references to each. A head {u32 globals, u32 instance variables, u32
// local slots}, then 20-byte entries {name, i32 scope, i32 id, u32
// reference count, u32 offset of the first referring instruction}, ended by
// an entry of zeros. The declared instance and global variables take their
// slots in declaration order; other names are the runtime's built-in
// variables (scope and id -6: found by name at load); locals are numbered
// per code. Each reference word keeps its top four bits and holds in the
// other 28 the distance to the next reference, which the loader replaces
// by the variable's id.
#include <map>
#include <tuple>

#include "builder/ChunkKinds.h"

namespace {
constexpr int32_t SCOPE_INSTANCE = -1;
constexpr int32_t SCOPE_GLOBAL = -5;
constexpr int32_t SCOPE_ANY = -6;
constexpr int32_t SCOPE_LOCAL = -7;

void Write(FormImage& f, BuildContext& c) {
    if (c.desc.byteCode.empty()) return;
    const AsmProgram& p = c.program;
    // (scope, id, name) -> the file offsets of the referring instructions.
    std::map<std::tuple<int32_t, int32_t, std::string>, std::vector<uint32_t>> chains;
    std::vector<std::tuple<int32_t, int32_t, std::string>> order;
    auto entry = [&](int32_t scope, int32_t id, const std::string& name) {
        auto key = std::make_tuple(scope, id, name);
        if (chains.emplace(key, std::vector<uint32_t>{}).second) order.push_back(key);
        return key;
    };
    for (size_t i = 0; i < p.instanceVariables.size(); ++i) entry(SCOPE_INSTANCE, int32_t(i), p.instanceVariables[i]);
    for (size_t i = 0; i < p.globalVariables.size(); ++i) entry(SCOPE_GLOBAL, int32_t(i), p.globalVariables[i]);
    int32_t localSlots = 0;
    for (size_t i = 0; i < c.codeNames.size(); ++i) {
        const AsmCode* code = c.byteCodeOf[i];
        if (!code) continue;
        localSlots = std::max(localSlots, code->locals);
        for (const AsmVariableRef& ref : code->variables) {
            std::tuple<int32_t, int32_t, std::string> key;
            switch (ref.kind) {
                case AsmVariableKind::Instance: {
                    const auto at = std::find(p.instanceVariables.begin(), p.instanceVariables.end(), ref.name);
                    key = entry(SCOPE_INSTANCE, int32_t(at - p.instanceVariables.begin()), ref.name);
                    break;
                }
                case AsmVariableKind::Global: {
                    const auto at = std::find(p.globalVariables.begin(), p.globalVariables.end(), ref.name);
                    key = entry(SCOPE_GLOBAL, int32_t(at - p.globalVariables.begin()), ref.name);
                    break;
                }
                case AsmVariableKind::Local: {
                    const auto at = std::find(code->localNames.begin(), code->localNames.end(), ref.name);
                    key = entry(SCOPE_LOCAL, int32_t(at - code->localNames.begin()), ref.name);
                    break;
                }
                default:
                    key = entry(SCOPE_ANY, SCOPE_ANY, ref.name);
                    break;
            }
            chains[key].push_back(c.byteCodeAt[i] + ref.offset);
        }
    }
    f.BeginChunk("VARI");
    f.U32(static_cast<uint32_t>(p.globalVariables.size()));
    f.U32(static_cast<uint32_t>(p.instanceVariables.size()));
    f.U32(static_cast<uint32_t>(localSlots));
    for (const auto& key : order) {
        std::vector<uint32_t>& refs = chains[key];
        std::sort(refs.begin(), refs.end());
        for (size_t k = 0; k < refs.size(); ++k) {
            const uint32_t at = refs[k] + 4;
            const uint32_t distance = k + 1 < refs.size() ? refs[k + 1] - refs[k] : 0;
            uint32_t word = 0;
            for (int b = 0; b < 4; ++b) word |= uint32_t(f.bytes[at + b]) << (8 * b);
            f.Patch(at, (word & 0xF0000000u) | (distance & 0x0FFFFFFFu));
        }
        f.String(std::get<2>(key));
        f.I32(std::get<0>(key));
        f.I32(std::get<1>(key));
        f.U32(static_cast<uint32_t>(refs.size()));
        f.U32(refs.empty() ? 0 : refs.front());
    }
    f.Zeros(20);
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    if (v.formatVersion < 15 || c.length < 32) return;
    for (uint32_t at = c.body + 12; at + 20 <= c.End(); at += 20) {
        uint32_t name = 0;
        if (!v.ReadU32(at, name, c, "variable name") || name == 0) break;
        v.StringField(at, c, "variable name");
    }
}
}  // namespace

const ChunkKind g_ChunkVARI = {"VARI", Write, Verify};
