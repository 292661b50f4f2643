// The byte-code chunks, written by hand: names bound into reference chains,
// old opcodes translated, and chains that would leave the file refused.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "runner/ByteCodeChunks.h"
#include "vm/BuiltinFunction.h"
#include "vm/VariableNames.h"

namespace {
struct Chained {
    FixtureImage file;
    uint32_t body = 0, code = 0;
};

// STRG with a name, then a chunk of one 12-byte entry {name, 2 references,
// first reference}, then a code block whose words 0 and 2 are the chain.
Chained OldFormat(const char* tag, const char* name, uint32_t firstLink, uint32_t secondLink) {
    RawFile f;
    f.Begin("STRG");
    const uint32_t text = f.String(name);
    f.End();
    f.Begin("CODE");
    const uint32_t code = f.Here();
    f.U32(0);  // the chain starts 4 bytes after the given offset
    f.U32(firstLink);
    f.U32(0x11111111);
    f.U32(secondLink);
    f.End();
    Chained c;
    c.body = f.Begin(tag);
    f.U32(text);
    f.U32(2);
    f.U32(code);
    f.End();
    c.code = code;
    c.file.Set(f.Finish());
    return c;
}

void Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
}  // namespace

TEST(ByteCodeChunks, OldVariableChainsGetTheId) {
    Chained c = OldFormat("VARI", "health_left", 0xA0000008, 0x30000000);
    VARI_Load(ChunkBody{c.file.image, c.body, 12, "VARI"}, 14);
    const int32_t id = Variable_FindOrAddId("health_left");
    ASSERT_GE(id, 0);
    EXPECT_EQ(c.file.U32(c.code + 4), 0xA0000000u | (static_cast<uint32_t>(id) & 0x0FFFFFFF));
    EXPECT_EQ(c.file.U32(c.code + 8), 0x11111111u);
    EXPECT_EQ(c.file.U32(c.code + 12), 0x30000000u | (static_cast<uint32_t>(id) & 0x0FFFFFFF));
}

TEST(ByteCodeChunks, FunctionChainsGetTheCallIdAndUnknownNamesFail) {
    Builtin_AddFunction("bytecode_test_fn", Nothing, 0, 0);
    int32_t id = -1;
    ASSERT_TRUE(Builtin_FindFunction("bytecode_test_fn", &id));
    Chained c = OldFormat("FUNC", "bytecode_test_fn", 8, 12345);
    Func_Load(ChunkBody{c.file.image, c.body, 12, "FUNC"}, 14);
    EXPECT_EQ(c.file.U32(c.code + 4), static_cast<uint32_t>(id));
    EXPECT_EQ(c.file.U32(c.code + 12), static_cast<uint32_t>(id));

    Chained unknown = OldFormat("FUNC", "no_such_function_anywhere", 8, 0);
    EXPECT_THROW(Func_Load(ChunkBody{unknown.file.image, unknown.body, 12, "FUNC"}, 14), DataFileError);
}

TEST(ByteCodeChunks, ChainsThatLeaveTheFileAreRefused) {
    Chained c = OldFormat("VARI", "x", 0x0FFFFFF0, 0);  // far past the end
    EXPECT_THROW(VARI_Load(ChunkBody{c.file.image, c.body, 12, "VARI"}, 14), DataFileError);
    c = OldFormat("VARI", "x", 0, 0);
    c.file.Put(c.body + 4, 0x40000000);  // more references than the file has words
    EXPECT_THROW(VARI_Load(ChunkBody{c.file.image, c.body, 12, "VARI"}, 14), DataFileError);
}

TEST(ByteCodeChunks, OldOpcodesAreRenumbered) {
    RawFile f;
    f.Begin("CODE");
    const uint32_t at = f.Here();
    f.U32(0x13000000);             // old 0x13: a compare (new 21) of kind 3
    f.U32(0x41000000);             // old 1 with an operand of type 0: 8 bytes follow
    f.U32(0x01000000);             // operand, not an instruction
    f.U32(0x01000000);
    f.U32(0xE1000000);             // old 1 again, top bits kept
    f.End();
    FixtureImage file(f.Finish());
    Code_TranslateOldOpcodes(file.Body("CODE").Reader(), at, 20);
    EXPECT_EQ(file.U32(at), (21u << 24) | (3u << 8));
    EXPECT_EQ(file.U32(at + 4), 0x45000000u);
    EXPECT_EQ(file.U32(at + 8), 0x01000000u);
    EXPECT_EQ(file.U32(at + 16), 0xE5000000u);
}

TEST(ByteCodeChunks, VariableIdsBeyondTheFileAreRefused) {
    // A format-15 chunk: the head {globals, instances, locals}, one entry
    // {name, scope, id, no references} and the zero name that ends it.
    for (const uint32_t id : {3u, 0x7FFFFFF0u}) {
        RawFile f;
        f.Begin("STRG");
        const uint32_t name = f.String("score");
        f.End();
        f.Begin("VARI");
        f.U32(4);
        f.U32(2);
        f.U32(0);
        f.U32(name);
        f.U32(static_cast<uint32_t>(-5));  // global
        f.U32(id);
        f.U32(0);
        f.U32(0);
        f.U32(0);
        f.Zeros(8);
        f.End();
        FixtureImage file(f.Finish());
        if (id == 3u) {
            VARI_Load(file.Body("VARI"), 16);
            EXPECT_EQ(Variable_FindGlobalSlot("score"), 3);
        } else {
            EXPECT_THROW(VARI_Load(file.Body("VARI"), 16), DataFileError);
        }
    }
}
