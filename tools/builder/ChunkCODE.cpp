// CODE: the byte code of every code index, when the description has byte
// code. Entries {name, u32 length, u16 locals, u16 argument word, i32
// position of the bytes relative to this field, u32 start offset}; the
// bytes of all codes follow the entries, each on a word boundary. String
// pushes already hold their string-table index; variable and function
// operands are written by VARI and FUNC as their reference chains.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    if (c.desc.byteCode.empty()) return;
    const size_t n = c.codeNames.size();
    f.BeginChunk("CODE");
    f.U32(static_cast<uint32_t>(n));
    std::vector<uint32_t> slots, positions;
    for (size_t i = 0; i < n; ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < n; ++i) {
        const AsmCode* code = c.byteCodeOf[i];
        f.PatchHere(slots[i]);
        f.String(c.codeNames[i]);
        f.U32(code ? static_cast<uint32_t>(code->bytes.size()) : 0);
        f.U16(static_cast<uint16_t>(code ? code->locals : 0));
        f.U16(static_cast<uint16_t>(code ? (code->arguments & 0x1FFF) | (code->flags << 13) : 0));
        positions.push_back(f.Reserve());
        f.U32(0);
    }
    for (size_t i = 0; i < n; ++i) {
        const AsmCode* code = c.byteCodeOf[i];
        c.byteCodeAt[i] = f.Here();
        f.Patch(positions[i], f.Here() - positions[i]);
        if (!code) continue;
        AsmCode linked = *code;
        AsmLinker linker;
        linker.string = [&](const std::string& text) { return static_cast<int32_t>(f.StringIndex(text)); };
        linker.variable = [](const std::string&, AsmVariableKind, const AsmCode&) { return 0; };
        linker.function = [](const std::string&) { return 0; };
        Asm_Link(linked, linker);
        f.Bytes(linked.bytes.data(), linked.bytes.size());
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> entries;
    if (!v.List(c.body, c, "code list", entries)) return;
    for (uint32_t e : entries) {
        if (e == 0) continue;
        if (!v.InChunk(e, v.formatVersion >= 15 ? 20 : 8, c, "code entry")) continue;
        v.StringField(e, c, "code name");
        uint32_t length = 0;
        int32_t position = 8;
        v.ReadU32(e + 4, length, c, "code length");
        if (v.formatVersion >= 15 && !v.ReadI32(e + 12, position, c, "code position")) continue;
        v.InChunk(uint64_t(int64_t(e) + (v.formatVersion >= 15 ? 12 : 0) + position), length, c, "byte code");
    }
}
}  // namespace

const ChunkKind g_ChunkCODE = {"CODE", Write, Verify};
