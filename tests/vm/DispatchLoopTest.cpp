// The plain loop's inline and fused forms against the debugging loop, which
// runs every instruction through its handler: each program must give the
// same result, or the same first error, in both. The programs put the
// forms on the operands they must hand back to the handler (strings,
// integers, booleans, unset locals, NaN) as well as on plain reals.
#include <cmath>

#include "ByteCodeFixture.h"
#include "core/Console.h"
#include "vm/Interpreter.h"

namespace {

constexpr uint32_t ERR_KIND = 0xFFFFFFFF;

struct Outcome {
    uint32_t kind;
    double real;
    std::string error;
};

class DispatchLoopTest : public ByteCodeTest {
protected:
    Outcome RunIn(const std::string& text, bool debugging) {
        errors.Clear();
        DummyConsole quiet;
        tagIConsole* const saved = g_DebugConsole;
        g_DebugConsole = &quiet;
        g_VMTrace = debugging;  // the trace runs the debugging loop
        RValue v = Run(text);
        g_VMTrace = false;
        g_DebugConsole = saved;
        Outcome o{Value_Kind(&v), Value_Kind(&v) == VALUE_REAL ? v.real : 0.0,
                  errors.Messages().empty() ? "" : errors.Messages().front()};
        Value_Release(&v);
        return o;
    }
    // Runs the program in both loops; returns the plain loop's outcome.
    Outcome Both(const std::string& text) {
        SCOPED_TRACE(text);
        const Outcome plain = RunIn(text, false);
        const Outcome debugging = RunIn(text, true);
        EXPECT_EQ(plain.kind, debugging.kind);
        EXPECT_EQ(plain.error, debugging.error);
        if (std::isnan(debugging.real)) EXPECT_TRUE(std::isnan(plain.real));
        else EXPECT_EQ(plain.real, debugging.real);
        return plain;
    }
};

// A local x set from `init`, then y = x OP C and y returned: the fused run
// push.l, push.d, OP.d.v, pop.v.v local.
std::string LocalPlusConstant(const char* init, const char* op, const char* initY = "push.d 0\nconv.d.v") {
    return std::string(".code main locals=2\n.locals x y\n") + init + "\npop.v.v local.x\n" + initY +
           "\npop.v.v local.y\npush.l.v x\npush.d 2\n" + op + ".d.v\npop.v.v local.y\npush.l.v y\nret.v\n";
}

TEST_F(DispatchLoopTest, LocalPlusConstantOnEveryKindOfLocal) {
    const struct {
        std::string code;
        uint32_t kind;
        double real;
        const char* error;  // a prefix of the first error
    } cases[] = {
        {LocalPlusConstant("push.d 5\nconv.d.v", "add"), VALUE_REAL, 7, ""},
        {LocalPlusConstant("push.d 5\nconv.d.v", "sub"), VALUE_REAL, 3, ""},
        {LocalPlusConstant("push.d 5\nconv.d.v", "mul"), VALUE_REAL, 10, ""},
        {LocalPlusConstant("push.d 5\nconv.d.v", "div"), VALUE_REAL, 2.5, ""},
        // Not reals: the handlers' own paths.
        {LocalPlusConstant("push.i 5\nconv.i.v", "add"), VALUE_REAL, 7, ""},
        {LocalPlusConstant("push.b 1\nconv.b.v", "add"), VALUE_REAL, 3, ""},
        {LocalPlusConstant("push.l 5\nconv.l.v", "add"), VALUE_REAL, 7, ""},
        {LocalPlusConstant("push.s \"a\"\nconv.s.v", "add"), ERR_KIND, 0, "DoAdd :: Execution Error"},
        {LocalPlusConstant("push.s \"a\"\nconv.s.v", "sub"), ERR_KIND, 0, "DoSub :: Execution Engine"},
        // The destination holds a string: the handler releases it.
        {LocalPlusConstant("push.d 5\nconv.d.v", "add", "push.s \"old\"\nconv.s.v"), VALUE_REAL, 7, ""},
    };
    for (const auto& c : cases) {
        const Outcome o = Both(c.code);
        SCOPED_TRACE(c.code);
        if (c.kind == ERR_KIND) {
            EXPECT_EQ(o.error.rfind(c.error, 0), 0u) << o.error;
            continue;
        }
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.real, c.real);
    }
}

TEST_F(DispatchLoopTest, AnUnsetLocalIsTheHandlersError) {
    const Outcome o = Both(".code main locals=2\n.locals x y\npush.l.v x\npush.d 2\nadd.d.v\npop.v.v local.y\n"
                           "push.l.v y\nret.v\n");
    EXPECT_EQ(o.error.rfind("local variable", 0), 0u) << o.error;
}

// x compared with C by the fused run push.l, push.d, set.d.v, bt/bf; the
// run gives 1 when the branch is taken.
std::string CompareAndBranch(const char* init, const char* cmp, const char* branch) {
    return std::string(".code main locals=1\n.locals x\n") + init + "\npop.v.v local.x\npush.l.v x\npush.d 1\nset.d.v " +
           cmp + "\n" + branch + " taken\npush.d 0\nret.d\ntaken:\npush.d 1\nret.d\n";
}

TEST_F(DispatchLoopTest, ComparisonsAndBranchesOnLocals) {
    const char* nan = "push.d 0\npush.d 0\ndiv.d.d\nconv.d.v";
    const char* nearOne = "push.d 1.00000000001\nconv.d.v";  // 1 within the math epsilon
    const struct {
        const char* init;
        const char* cmp;
        const char* branch;
        double taken;
    } cases[] = {
        {"push.d 0.5\nconv.d.v", "lt", "bt", 1}, {"push.d 0.5\nconv.d.v", "lt", "bf", 0},
        {"push.d 2\nconv.d.v", "gt", "bt", 1},   {"push.d 2\nconv.d.v", "le", "bt", 0},
        {nearOne, "eq", "bt", 1},                {nearOne, "ne", "bt", 0},
        {nearOne, "lt", "bt", 0},                {nearOne, "ge", "bt", 1},
        {nan, "eq", "bt", 0},                    {nan, "ne", "bt", 0},
        {nan, "lt", "bf", 1},                    {"push.i 0\nconv.i.v", "lt", "bt", 1},
        {"push.b 1\nconv.b.v", "eq", "bt", 1},   {"push.s \"1\"\nconv.s.v", "eq", "bt", 0},
    };
    for (const auto& c : cases) {
        const Outcome o = Both(CompareAndBranch(c.init, c.cmp, c.branch));
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.real, c.taken) << c.init << " " << c.cmp << " " << c.branch;
    }
}

TEST_F(DispatchLoopTest, OperatorsOnEverySlotPair) {
    // (left, right) as value or real slots, reals and the kinds the inline
    // forms hand back; conv.v.d leaves a real slot when the result is a value.
    const char* const ops[] = {"add", "sub", "mul", "div"};
    const char* const lefts[] = {"push.d 6\nconv.d.v", "push.d 6", "push.i 6\nconv.i.v"};
    const char* const lefts2[] = {"v", "d", "v"};
    const char* const rights[] = {"push.d 4\nconv.d.v", "push.d 4", "push.l 4\nconv.l.v"};
    const char* const rights2[] = {"v", "d", "v"};
    for (const char* op : ops) {
        for (int l = 0; l < 3; ++l) {
            for (int r = 0; r < 3; ++r) {
                const bool real = lefts2[l][0] == 'd' && rights2[r][0] == 'd';
                Both(std::string(".code main\n") + lefts[l] + "\n" + rights[r] + "\n" + op + "." + rights2[r] + "." +
                     lefts2[l] + (real ? "\nconv.d.v" : "") + "\nret.v\n");
                Both(std::string(".code main\n") + lefts[l] + "\n" + rights[r] + "\nset." + rights2[r] + "." +
                     lefts2[l] + " gt\nret.b\n");
            }
        }
    }
}

TEST_F(DispatchLoopTest, AJumpIntoAFusedRunRunsItsInstructionsAlone) {
    // The first pass enters the run push.l x, push.d 1, add.d.v, pop local.y
    // at its second instruction with 100 on the stack (y = 101), the second
    // from its start (y = x + 1 = 6).
    const Outcome o = Both(R"(.code main locals=2
.locals x y
    push.d 5
    conv.d.v
    pop.v.v local.x
    push.d 100
    conv.d.v
    b middle
top:
    push.l.v x
middle:
    push.d 1
    add.d.v
    pop.v.v local.y
    push.l.v y
    push.d 50
    set.d.v gt
    bt top
    push.l.v y
    ret.v
)");
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.real, 6);
}

TEST_F(DispatchLoopTest, TheResultOfARunThatEndsOnAnInlineForm) {
    // Falling off the end after a push of a local, and a fused branch to
    // the end with a value below: the top slot is the result either way.
    Outcome o = Both(".code main locals=1\n.locals x\npush.d 3\nconv.d.v\npop.v.v local.x\npush.l.v x\n");
    EXPECT_EQ(o.kind, VALUE_REAL);
    EXPECT_EQ(o.real, 3);
    o = Both(R"(.code main locals=1
.locals x
    push.d 2
    conv.d.v
    pop.v.v local.x
    push.d 7
    conv.d.v
    push.l.v x
    push.d 1
    set.d.v gt
    bt end
    pop.v.v local.x
    push.d 8
    conv.d.v
end:
)");
    EXPECT_EQ(o.kind, VALUE_REAL);
    EXPECT_EQ(o.real, 7);
}

}  // namespace
