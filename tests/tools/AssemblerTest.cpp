// The byte-code assembler and disassembler: every form of the text round
// trips, raw words that the text cannot say come back as words, errors name
// their line, and the builder lays assembled code into a data file whose
// chunks give its names back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "asm/Assembler.h"
#include "builder/Builder.h"
#include "builder/FormVerifier.h"

namespace {

const char* const PROGRAM = R"(.instance vx vy
.global score
.code tsl_Object_Ball_Step_0 locals=3 args=2 flags=1
.locals i n
    push.d 1.5
    push.f 0.25
    push.i -7
    push.l 123456789012
    push.b true
    push.s "a \"quoted\"\ttext"
    push.e -3
    push.i.i 12
    push.v self.vx
    push.v other.vy[]
    push.v stack.x
    push.v 3.score
    push.v inst:7.vx^
    push.v arg.1@2
    push.l.v i
    push.g.v score
    push.b.v room
    pushv.v -5
    pop.v.v local.n
    pop.i.d global.score
    pop.e.v 16 8
    popv.v.v -1
    dup.v 1
    dup.d at 3
    dup.v swap 1 2
    conv.i.v
    conv.s.b mode=1
    add.v.v
    sub.d.i mode=1
    shr.i.i unsigned
    set.v.v ge
    set.v.d in
    neg.v mode=2
    not.b
loop:
    bt loop
    bf end
    call.i show_debug_message 1
    call.i #42 0
    call.v 2
    pushenv loop
    pushenv object end
    popenv loop
    popenv exit
    break.e 65535
    break.e 0
    ret.v
    exit.i
    popz.s
    b loop
    b @3
end:
.code helper
    .word 0x01020304 0xffffffff
)";

TEST(Assembler, EveryFormRoundTrips) {
    const AsmProgram first = Asm_Assemble(PROGRAM);
    ASSERT_EQ(first.codes.size(), 2u);
    const std::string text = Asm_DisassembleProgram(first);
    const AsmProgram second = Asm_Assemble(text);
    ASSERT_EQ(second.codes.size(), first.codes.size());
    for (size_t i = 0; i < first.codes.size(); ++i) {
        const AsmCode& a = first.codes[i];
        const AsmCode& b = second.codes[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.bytes, b.bytes) << text;
        EXPECT_EQ(a.locals, b.locals);
        EXPECT_EQ(a.arguments, b.arguments);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.localNames, b.localNames);
        ASSERT_EQ(a.variables.size(), b.variables.size());
        for (size_t k = 0; k < a.variables.size(); ++k) {
            EXPECT_EQ(a.variables[k].offset, b.variables[k].offset);
            EXPECT_EQ(a.variables[k].name, b.variables[k].name);
            EXPECT_EQ(a.variables[k].kind, b.variables[k].kind);
        }
        ASSERT_EQ(a.functions.size(), b.functions.size());
        ASSERT_EQ(a.strings.size(), b.strings.size());
        if (!a.strings.empty()) EXPECT_EQ(a.strings[0].text, "a \"quoted\"\ttext");
    }
    EXPECT_EQ(Asm_DisassembleProgram(second), text);
    // Kinds come from the declarations.
    const AsmCode& c = first.codes[0];
    auto kindOf = [&](const std::string& name) {
        for (const AsmVariableRef& v : c.variables)
            if (v.name == name) return v.kind;
        return AsmVariableKind::Builtin;
    };
    EXPECT_EQ(kindOf("vx"), AsmVariableKind::Instance);
    EXPECT_EQ(kindOf("score"), AsmVariableKind::Global);
    EXPECT_EQ(kindOf("n"), AsmVariableKind::Local);
    EXPECT_EQ(kindOf("room"), AsmVariableKind::Builtin);
}

TEST(Assembler, AnyWordsComeBackAsTheyWere) {
    std::mt19937 random(25);
    const uint32_t opcodes[] = {0xC0, 0x80, 0xC1, 0x84, 0x45, 0x05, 0x86, 0x07, 0x0C, 0x15, 0xB6, 0xBA,
                                0xBB, 0x99, 0xD9, 0x9C, 0xFF, 0x01, 0x33};
    for (int round = 0; round < 300; ++round) {
        AsmCode code;
        code.name = "r";
        const int words = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < words; ++i) {
            uint32_t w = random();
            if (random() % 2) w = (w & 0x00FFFFFF) | (opcodes[random() % std::size(opcodes)] << 24);
            for (int b = 0; b < 4; ++b) code.bytes.push_back(static_cast<uint8_t>(w >> (8 * b)));
        }
        const std::string text = Asm_Disassemble(code);
        AsmProgram back;
        ASSERT_NO_THROW(back = Asm_Assemble(text)) << text;
        ASSERT_EQ(back.codes.size(), 1u);
        EXPECT_EQ(back.codes[0].bytes, code.bytes) << text;
    }
}

TEST(Assembler, ErrorsNameTheirLine) {
    auto error = [](const char* text) {
        try {
            Asm_Assemble(text);
        } catch (const AsmError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error(".code a\npush.d 1\nfoo.v\n"), "line 3: \"foo.v\" is no instruction (mnemonic with its type suffixes)");
    EXPECT_EQ(error(".code a\nb nowhere\n"), "line 2: no label \"nowhere\"");
    EXPECT_EQ(error("push.d 1\n"), "line 1: code before the first .code line");
    EXPECT_EQ(error(".code a\npush.i x\n"), "line 2: \"x\" is not a whole number (value)");
    EXPECT_EQ(error(".code a\npush.d 1 2\n"), "line 2: \"2\" is more than the instruction takes");
    EXPECT_EQ(error(".code a\nx:\nx:\n"), "line 3: the label \"x\" is defined twice");
}

TEST(Assembler, TheBuilderLaysByteCodeIntoADataFileThatGivesItsNamesBack) {
    GameDescription d;
    d.scripts.push_back({"move", "move"});
    d.objects.resize(1);
    d.objects[0].name = "Ball";
    d.objects[0].events.push_back({3, 0, {}, "ball_step"});
    d.rooms.resize(1);
    d.rooms[0].name = "Only";
    d.byteCode = R"(.instance vx
.code ball_step locals=1
.locals t
    push.v self.vx
    push.s "step"
    conv.s.v
    call.i move 2
    pop.v.v local.t
    push.s "step"
    pop.v.s self.vx
.code move args=2
    push.v arg.0
    ret.v
.code extra
    push.d 0
    ret.d
)";
    const BuildResult built = Builder_Build(d);
    EXPECT_TRUE(Form_Verify(built.bytes.data(), built.bytes.size()).empty());
    EXPECT_FALSE(built.debugFile.empty());
    // The code table gains the code no resource names.
    EXPECT_NE(std::find(built.codeNames.begin(), built.codeNames.end(), "extra"), built.codeNames.end());
    const AsmProgram back = Builder_ReadByteCode(built.bytes);
    const AsmProgram original = Asm_Assemble(d.byteCode);
    EXPECT_EQ(back.instanceVariables, original.instanceVariables);
    for (const AsmCode& code : original.codes) {
        const auto it = std::find_if(back.codes.begin(), back.codes.end(), [&](const AsmCode& c) { return c.name == code.name; });
        ASSERT_NE(it, back.codes.end()) << code.name;
        EXPECT_EQ(Asm_Disassemble(*it), Asm_Disassemble(code));
    }
}

}  // namespace
