// The verifier that every byte-code buffer passes before it runs, and the
// tables a buffer gets for the plain loop.
#include <gtest/gtest.h>

#include "ByteCodeFixture.h"
#include "asm/Assembler.h"
#include "vm/FastOps.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterInternal.h"

namespace {

std::string Problem(const std::string& body) {
    const AsmProgram p = Asm_Assemble(".code main\n" + body);
    const AsmCode& c = p.codes.front();
    ByteCodeProblem problem{nullptr, 0};
    if (ByteCode_Verify(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), 0, &problem)) return "";
    return problem.what;
}

TEST(ByteCodeVerify, RefusesCodeAHandlerCouldMisread) {
    const struct {
        const char* code;
        const char* problem;
    } cases[] = {
        {"b @100", "a jump that lands outside the code or inside an instruction"},
        {"push.d 1\nb @-1", "a jump that lands outside the code or inside an instruction"},
        {"popz.v", "a pop below the frame's part of the stack"},
        {"push.d 1\npopz.v", "a pop of a slot of another type"},
        {"push.b true\nbt skip\npush.d 1\nskip:\npush.d 0\nret.d", "paths that meet with different stacks"},
        {".word 0x01000000", "an unknown opcode"},
        {".word 0xC0000000", "an instruction whose immediate runs past the end of the code"},
        {"popenv exit", "a with-block end without its record"},
        {"push.i 1\npushenv e\nb:\npopz.v\ne:\npopenv b", "a pop of a slot of another type"},
        {"push.d 1\nconv.d.v\ndup.v at 3\nret.v", "a copy of a slot that is not there"},
        {"push.d 1\npush.d 2\npop.e.d 4 0\nret.d", "a rearranging pop that splits a slot"},
        {"push.i 5\nbreak.e 65535\npush.d 1\nbreak.e 65535\nret.d", "an array-index check without an index on the stack"},
        {"push.d 1\nconv.d.v\ncall.i #3 2\nret.v", "a pop below the frame's part of the stack"},
    };
    for (const auto& c : cases) EXPECT_EQ(Problem(c.code), c.problem) << c.code;
    // Sound code, with paths that meet and a with-block, passes.
    EXPECT_EQ(Problem("push.b true\nbf no\npush.d 1\nb end\nno:\npush.d 2\nend:\nret.d"), "");
    EXPECT_EQ(Problem("push.e -3\npushenv e\nb:\npush.d 1\npopz.d\ne:\npopenv b\npush.d 0\nret.d"), "");
    // Instructions that always raise their error end their path.
    EXPECT_EQ(Problem("push.d 1\npush.f 1\nadd.f.d\npush.s \"x\"\nret.s"), "");
}

TEST(ByteCodeVerify, RefusesAFrameDeeperThanAMegabyte) {
    // push.v self.x, 65,537 times: one value more than a megabyte.
    std::vector<uint8_t> code;
    for (int i = 0; i < 65537; ++i)
        for (uint32_t w : {0xC005FFFFu, VM_REF_TARGET_IN_WORD | VM_REF_NO_INDEX})
            for (int b = 0; b < 4; ++b) code.push_back(static_cast<uint8_t>(w >> (8 * b)));
    ByteCodeProblem problem{nullptr, 0};
    EXPECT_FALSE(ByteCode_Verify(code.data(), static_cast<int32_t>(code.size()), 0, &problem));
    EXPECT_STREQ(problem.what, "more stack than a frame may take");
    EXPECT_EQ(problem.offset, 65536 * 8);
}

class DispatchTableTest : public ByteCodeTest {};

TEST_F(DispatchTableTest, RefusedCodeNeverRuns) {
    RValue v = Run(".code main\npopz.v\npush.d 1\nret.d");
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages().front(), "Byte code of main refused: a pop below the frame's part of the stack (at 0)");
    EXPECT_EQ(Value_Kind(&v), VALUE_UNDEFINED);
}

TEST_F(DispatchTableTest, FastFormsAndWordIndices) {
    Load(R"(.code main locals=1
.locals i
    push.e 4                    ; type 15 with the immediate bit: one word
    conv.i.v
    pop.v.v local.i
    push.d 1
    conv.d.v
    call.i test_sum 1
    call.i main 1
    call.i script_execute 1
    ret.v
)");
    ASSERT_TRUE(main->byteCode->BuildDispatchTable(0));
    const VMBuffer* b = main->byteCode;
    auto handler = [&](int i) { return reinterpret_cast<VMHandlerFn>(b->handlerTable[i]); };
    EXPECT_EQ(handler(0), Code_DoPush);
    EXPECT_EQ(handler(1), Code_ConvIntToValueFast);
    EXPECT_EQ(handler(2), Code_PopToLocal);
    EXPECT_EQ(handler(5), Code_CallBuiltinFast);
    EXPECT_EQ(handler(6), Code_DoCall);  // "main" is no script of this test: id -1
    EXPECT_EQ(handler(7), Code_DoCall);  // script_execute
    EXPECT_EQ(b->handlerTable[9], nullptr);
    // Words: push.e 0, conv 4, pop 8 (+ reference 12), push.d 16 (+ 20, 24), ...
    EXPECT_EQ(b->wordIndexTable[0], 0);
    EXPECT_EQ(b->wordIndexTable[1], 1);
    EXPECT_EQ(b->wordIndexTable[2], 2);
    EXPECT_EQ(b->wordIndexTable[3], 0);
    EXPECT_EQ(b->wordIndexTable[4], 3);
    EXPECT_EQ(b->wordIndexTable[b->size / 4], b->instructionCount);
    EXPECT_EQ(b->instructionCount, 9);
}

TEST_F(DispatchTableTest, UnreachedWordsAreNotReadPastTheirEnd) {
    // push.i 3, an instruction that ends the path, then a local push with the
    // immediate bit on a type that has no immediate, as the code's last word.
    // The bytes are exactly the code, so a read past them is caught.
    std::vector<uint8_t> code = {0x00, 0x00, 0x02, 0xC0, 0x03, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0xAB, 0x0C, 0x00, 0x00, 0xFF, 0x61};
    VMBuffer b;
    b.bytes = code.data();
    b.size = static_cast<int32_t>(code.size());
    b.borrowed = true;
    ASSERT_TRUE(b.BuildDispatchTable(0)) << b.refusal;
    ASSERT_EQ(b.instructionCount, 3);
    EXPECT_EQ(b.ops[2].kind, VM_OPK_HANDLER);
}

TEST_F(DispatchTableTest, AnEmptyBufferRunsNothing) {
    RValue v = Run(".code main\n");
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Value_Kind(&v), VALUE_UNDEFINED);
}

}  // namespace
