// The chunks of games that carry byte code: CODE (entries whose opcodes the
// older formats number differently), VARI (variable names and the chains of
// references to them inside the code) and FUNC (function names, their
// reference chains, and the locals of each script). This runtime runs
// compiled code, so these only prepare byte code for the interpreter that
// the debugger uses; the reference chains are followed through checked
// reads, and a chain longer than the file could hold is refused.
#include "runner/ByteCodeChunks.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Error.h"
#include "runner/ChunkDispatch.h"
#include "runner/RunnerErrors.h"
#include "runner/DebugFile.h"
#include "runner/GameHeader.h"
#include "vm/BuiltinFunction.h"
#include "vm/Interpreter.h"
#include "vm/VariableNames.h"

namespace {
// The new opcode for each old opcode's low five bits.
constexpr uint8_t OPCODE_TABLE[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                      20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr int32_t ARGUMENTS_INDEX = 10000000;

[[noreturn]] void Unbound(const char* what, const char* name) {
    const std::string message = std::string("Error on load\nUnable to find ") + what + " " + (name ? name : "") + "\n";
    Runner_ShowError(message.c_str(), true);
    throw DataFileError(std::string("the ") + what + " \"" + (name ? name : "") + "\" cannot be bound");
}

// Walks a reference chain of `count` words starting at `first` + 4 and
// gives each word to `patch`, which returns the distance to the next. Every
// word patched lies inside the CODE chunk when the file has one: a chain
// can rewrite byte code, never another chunk.
template <typename Patch>
void FollowChain(const DataReader& r, uint32_t first, uint32_t count, Patch patch) {
    if (count > r.image.size / 4) r.Fail(first, "a reference chain longer than the file");
    const bool confined = g_CodeEntries.end > g_CodeEntries.begin;
    int64_t at = static_cast<int64_t>(first) + 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (at < 0 || at > UINT32_MAX) r.Fail(first, "a reference chain that leaves the file");
        if (confined && (at < g_CodeEntries.begin || at + 4 > g_CodeEntries.end))
            r.Fail(static_cast<uint64_t>(at), "a reference chain that leaves the code chunk");
        const uint32_t word = r.U32(static_cast<uint32_t>(at), "code reference");
        at += patch(static_cast<uint32_t>(at), word);
    }
}

int32_t SignExtend(uint32_t value, int bits) {
    const uint32_t m = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int32_t>((value ^ m) - m);
}
}  // namespace

void VARI_Load(const ChunkBody& chunk, uint32_t formatVersion) {
    const DataReader r = chunk.Reader();
    const DataReader code = r.File();
    const DataImage& image = chunk.image;
    const uint32_t body = chunk.body, length = chunk.length;
    const uint32_t end = body + length;
    if (formatVersion < 15) {
        for (uint32_t at = body; at + 12 <= end; at += 12) {
            const char* name = r.StringField(at, "variable name");
            const int32_t id = Variable_FindOrAddId(name ? name : "");
            if (id < 0) Unbound("variable", name);
            FollowChain(code, r.U32(at + 8, "first reference"), r.U32(at + 4, "reference count"),
                        [&](uint32_t where, uint32_t word) {
                            code.PutU32(where, (word & 0xF0000000u) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu), "");
                            return SignExtend(word, 29);
                        });
        }
        return;
    }
    if (length < 32) return;
    const uint32_t globals = r.U32(body, "global count");
    uint32_t instances = r.U32(body + 4, "instance count");
    if (instances == 0) instances = 2;
    const uint32_t locals = r.U32(body + 8, "local count");
    g_CodeEntries.localSlots = static_cast<int32_t>(locals > image.size / 4 ? image.size / 4 : locals);
    // The name lists are sized from these counts: a file cannot name more
    // variables than it has words.
    if (globals > image.size / 4 || instances > image.size / 4)
        r.Fail(body, "variable counts larger than the file");
    Variable_ResetNames(static_cast<int32_t>(globals), static_cast<int32_t>(instances));
    g_GlobalVariableCount = static_cast<int32_t>(globals);
    g_InstanceVariableCount = static_cast<int32_t>(instances);
    g_TraceConsole->Output("got %d global variables\n", static_cast<int>(globals));
    g_TraceConsole->Output("got %d instance variables\n", static_cast<int>(instances));
    g_TraceConsole->Output("got %d local variables\n", static_cast<int>(locals));
    Variable_Register("arguments", SCOPE_INSTANCE, ARGUMENTS_INDEX);
    for (uint32_t at = body + 12; at + 20 <= end; at += 20) {
        if (r.U32(at, "variable name") == 0) break;
        const char* name = r.StringField(at, "variable name");
        const int32_t scope = r.I32(at + 4, "variable scope");
        const int32_t varId = r.I32(at + 8, "variable id");
        // A variable's id is its slot in the name lists, which grow to hold
        // it: an id no file of this size could need is damage.
        if (varId >= 0 && static_cast<uint32_t>(varId) > image.size / 4)
            r.Fail(at + 8, "variable id " + std::to_string(varId) + " larger than the file");
        int32_t id;
        if (varId == SCOPE_ANY && name && !std::strcmp(name, "arguments"))
            id = Variable_Register(name, SCOPE_INSTANCE, ARGUMENTS_INDEX);
        else if (varId == SCOPE_ANY)
            id = Variable_Register(name, SCOPE_ANY, varId);
        else
            id = Variable_Register(name, scope, varId);
        if (id < 0) Unbound("variable", name);
        FollowChain(code, r.U32(at + 16, "first reference"), r.U32(at + 12, "reference count"),
                    [&](uint32_t where, uint32_t word) {
                        code.PutU32(where, (word & 0xF0000000u) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu), "");
                        return SignExtend(word, 28);
                    });
    }
}

void Func_Load(const ChunkBody& chunk, uint32_t formatVersion) {
    const DataReader r = chunk.Reader();
    const DataReader code = r.File();
    const uint32_t body = chunk.body, length = chunk.length;
    const uint32_t end = body + length;
    uint32_t at = body, count = length / 12;
    if (formatVersion >= 15) {
        count = r.U32(body, "function count");
        r.Need(body + 4ull, count * 12ull, "functions");
        at = body + 4;
    }
    for (uint32_t i = 0; i < count && at + 12 <= end; ++i, at += 12) {
        const char* name = r.StringField(at, "function name");
        int32_t id = -1;
        if (!Builtin_FindFunction(name ? name : "", &id)) Unbound("function", name);
        FollowChain(code, r.U32(at + 8, "first reference"), r.U32(at + 4, "reference count"),
                    [&](uint32_t where, uint32_t word) {
                        code.PutU32(where, static_cast<uint32_t>(id), "");
                        return static_cast<int32_t>(word);
                    });
    }
    if (formatVersion < 15 || at + 4 > end) return;
    Code_LoadLocals(r, at);
}

void Code_LoadLocals(const DataReader& r, uint32_t table) {
    const uint32_t codes = r.U32(table, "local table count");
    if (codes > (r.end - r.begin) / 8) r.Fail(table, "a local table larger than its chunk");
    uint32_t at = table + 4;
    std::vector<const char*> names;
    for (uint32_t c = 0; c < codes; ++c) {
        const uint32_t n = r.U32(at, "local count");
        const char* codeName = r.StringField(at + 4, "code name");
        r.Need(at + 8ull, n * 8ull, "locals");
        names.assign(n, nullptr);
        for (uint32_t k = 0; k < n; ++k) names[k] = r.StringField(at + 12 + 8 * k, "local name");
        Variable_AddScriptLocals(codeName ? codeName : "", static_cast<int32_t>(n), names.data());
        at += 8 + 8 * n;
    }
}

void Code_TranslateOldOpcodes(const DataReader& r, uint32_t instructions, uint32_t length) {
    r.Need(instructions, length, "code entry");
    const uint32_t end = instructions + length;
    for (uint32_t at = instructions; at + 4 <= end;) {
        uint32_t word = r.U32(at, "instruction");
        const uint32_t oldOpcode = word >> 24;
        const uint32_t opcode = OPCODE_TABLE[oldOpcode & 31];
        word = (word & ~(0x1Fu << 24)) | (opcode << 24);
        if (opcode == 21) word = (word & ~0xFF00u) | (((oldOpcode - 16) & 0xFF) << 8);
        r.PutU32(at, word, "instruction");
        at += 4;
        if (word & (1u << 30)) {
            const uint32_t type = (word >> 16) & 0xF;
            if (type == 0 || type == 3)
                at += 8;
            else if (type == 1 || type == 2 || (type >= 4 && type <= 6))
                at += 4;
        }
    }
}

void Code_LoadChunk(const ChunkBody& chunk, uint32_t formatVersion) {
    if (formatVersion >= 15) return;
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    const uint32_t count = r.List(body, "code entries");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = r.U32(body + 4 + 4 * i, "code entry");
        Code_TranslateOldOpcodes(r, entry + 8, r.U32(entry + 4, "code length"));
    }
}

CodeEntryTable g_CodeEntries;

void Code_KeepEntries(const DataImage& image, uint32_t body, uint32_t length) {
    DataReader r(image, "CODE");
    r.Need(body, length, "code chunk");
    const uint32_t count = r.List(body, "code entries");
    if (4 + 4ull * count > length) r.Fail(body, "a code entry list longer than its chunk");
    const int32_t locals = g_CodeEntries.localSlots;
    g_CodeEntries = CodeEntryTable{count, body + 4, body, body + length, locals};
    g_ByteCodeSource = ByteCodeSource{static_cast<int32_t>(count), Code_EntryRead};
}

void Code_ForgetEntries() {
    g_CodeEntries = CodeEntryTable{};
    g_ByteCodeSource = ByteCodeSource{0, nullptr};
}

namespace {
// An entry's fields; false (with the reason) when it does not lie inside
// the chunk.
bool EntryFields(int32_t index, CodeEntry* out, const char** problem) {
    const CodeEntryTable& t = g_CodeEntries;
    *problem = nullptr;
    if (index < 0 || static_cast<uint32_t>(index) >= t.count || !g_GameData.bytes) return false;
    const DataReader r(g_GameData, "CODE");
    const uint32_t entry = r.U32(t.listAt + 4 * static_cast<uint32_t>(index), "code entry");
    if (entry == 0) return false;
    const bool newer = g_GameHeader.formatVersion >= 15;
    const uint64_t head = newer ? 20 : 8;
    if (entry < t.begin || entry + head > t.end) {
        *problem = "an entry outside its chunk";
        return false;
    }
    *out = CodeEntry{};
    out->name = r.StringField(entry, "code name");
    const uint32_t length = r.U32(entry + 4, "code length");
    int64_t bytes = entry + 8;
    if (newer) {
        out->localsCount = r.U16(entry + 8, "local count");
        out->argumentWord = r.U16(entry + 10, "argument word");
        bytes = int64_t(entry) + 12 + r.I32(entry + 12, "code position");
        out->startOffset = r.I32(entry + 16, "start offset");
    }
    if (bytes < t.begin || bytes + length > t.end || (length & 3) || (bytes & 3)) {
        *problem = "byte code outside its chunk";
        return false;
    }
    if (out->startOffset < 0 || out->startOffset > static_cast<int32_t>(length) || (out->startOffset & 3)) {
        *problem = "an entry point outside its byte code";
        return false;
    }
    out->bytes = g_GameData.bytes + bytes;
    out->size = static_cast<int32_t>(length);
    out->sourceText = DebugFile_SourceText(index);
    DebugFile_DebugTable(index, &out->debugWords, &out->debugBytes);
    return true;
}
}  // namespace

bool Code_EntryRead(int32_t index, CodeEntry* out) {
    const char* problem;
    return EntryFields(index, out, &problem);
}

void Code_VerifyEntries() {
    for (uint32_t i = 0; i < g_CodeEntries.count; ++i) {
        CodeEntry e;
        const char* problem;
        const DataReader r(g_GameData, "CODE");
        if (!EntryFields(static_cast<int32_t>(i), &e, &problem)) {
            if (problem) r.Fail(g_CodeEntries.listAt + 4 * i, std::string("code entry ") + std::to_string(i) + ": " + problem);
            continue;
        }
        ByteCodeProblem found{nullptr, 0};
        if (!ByteCode_Verify(e.bytes, e.size, e.startOffset, &found))
            r.Fail(r.OffsetOf(e.bytes) + static_cast<uint32_t>(found.offset),
                   std::string("byte code of ") + (e.name ? e.name : "?") + " refused: " + found.what + " (at byte " +
                       std::to_string(found.offset) + ")");
    }
}
