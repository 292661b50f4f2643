// Calls, returns, jumps and with-blocks of the interpreter on
// hand-assembled code.
#include "ByteCodeFixture.h"
#include "vm/BuiltinFunction.h"
#include "vm/Interpreter.h"

namespace {

void F_TestLog(RValue* result, CInstance* self, CInstance* other, int32_t, RValue*) {
    g_TestLog.push_back(std::to_string(self ? self->id : -1) + "/" + std::to_string(other ? other->id : -1));
    Value_SetReal(result, 0);
}

class ByteCodeCallTest : public ByteCodeTest {
protected:
    void SetUp() override {
        ByteCodeTest::SetUp();
        Builtin_AddFunction("test_log", F_TestLog, 0, 0);
    }
    std::string FirstError() const { return errors.Messages().empty() ? "" : errors.Messages().front(); }
};

const char* const FIB = R"(
.code fib args=1
    push.v arg.0
    push.d 2
    set.d.v lt
    bf recurse
    push.v arg.0
    ret.v
recurse:
    push.v arg.0
    push.d 1
    sub.d.v
    call.i fib 1
    push.v arg.0
    push.d 2
    sub.d.v
    call.i fib 1
    add.v.v
    ret.v
)";

TEST_F(ByteCodeCallTest, ScriptsAndBuiltinsWithArgumentsAndLocals) {
    RValue v = Run(std::string(".code main\npush.d 15\nconv.d.v\ncall.i fib 1\npush.d 3\nconv.d.v\npush.d 4\nconv.d.v\n"
                               "call.i test_sum 2\nadd.v.v\nret.v\n") +
                   FIB);
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Real(v), 610 + 7);
    // script_execute takes the script's index first, as a string too.
    RValue s = Run(std::string(".code main\npush.d 10\nconv.d.v\npush.s \"0\"\nconv.s.v\ncall.i script_execute 2\nret.v\n") + FIB);
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Real(s), 55);
}

TEST_F(ByteCodeCallTest, ExitAndTheEndOfACalledScriptGiveZero) {
    RValue v = Run(R"(.code main
    push.d 5
    conv.d.v
    call.i quits 1
    push.d 5
    conv.d.v
    call.i runs_off 1
    add.v.v
    push.d 1
    add.d.v
    ret.v
.code quits
    push.d 9
    exit.i
.code runs_off
    push.d 9
    conv.d.v
)");
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Real(v), 1);
    // Exit at the top level ends the run with what is on the stack.
    RValue top = Run(".code main\npush.d 4\nconv.d.v\nexit.i\npush.d 5\nret.d");
    EXPECT_EQ(Real(top), 4);
}

TEST_F(ByteCodeCallTest, AScriptWithoutByteCodeGivesZeroAndTakesItsArguments) {
    Load(".code main\npush.s \"a\"\nconv.s.v\npush.s \"b\"\nconv.s.v\ncall.i #100000 2\nret.v");
    scripts.push_back(MakeCode(AsmCode{}));
    delete scripts.back()->byteCode;
    scripts.back()->byteCode = nullptr;
    RValue v = RunLoaded(nullptr, nullptr);
    EXPECT_EQ(Value_Kind(&v), VALUE_REAL);
    EXPECT_EQ(Real(v), 0);
    errors.Clear();
    Run(".code main\npush.d 1\nconv.d.v\ncall.i #100007 1\nret.v");
    EXPECT_EQ(FirstError(), "call to non-existent script\n");
}

TEST_F(ByteCodeCallTest, DeepRecursionGrowsTheStackAndRunawayRecursionOverflows) {
    const uint64_t growths = g_VMCounters.stackGrowths;
    RValue v = Run(R"(.code main
    push.d 2000
    conv.d.v
    call.i down 1
    ret.v
.code down args=1
    push.v arg.0
    push.d 0
    set.d.v le
    bf deeper
    push.d 0
    conv.d.v
    ret.v
deeper:
    push.v arg.0
    push.d 1
    sub.d.v
    call.i down 1
    push.d 1
    add.d.v
    ret.v
)");
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Real(v), 2000);
    EXPECT_GT(g_VMCounters.stackGrowths, growths);
    Run(".code main\npush.d 1\nconv.d.v\ncall.i forever 1\nret.v\n.code forever\npush.v arg.0\ncall.i forever 1\nret.v");
    EXPECT_EQ(FirstError(), "Stack overflow detected - forever");
}

TEST_F(ByteCodeCallTest, CallvOfSomethingNotCallable) {
    Run(".code main\npush.d 1\nconv.d.v\npush.d 2\nconv.d.v\ncall.v 0\nret.v");
    EXPECT_NE(FirstError().find("Invalid callv target #2"), std::string::npos);
    errors.Clear();
    g_VMBadRefsIgnored = true;
    RValue v = Run(".code main\npush.d 7\nconv.d.v\npush.d 1\nconv.d.v\npush.d 2\nconv.d.v\ncall.v 1\nret.v");
    g_VMBadRefsIgnored = false;
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Value_Kind(&v), VALUE_UNDEFINED);
}

TEST_F(ByteCodeCallTest, LoopsAndTheMessagePumpEvery4096Jumps) {
    static int pumps = 0;
    pumps = 0;
    g_InterpreterServices.processMessages = [] { ++pumps; };
    const uint64_t before = g_VMCounters.branches;
    RValue v = Run(R"(.code main locals=1
.locals i
    push.d 0
    conv.d.v
    pop.v.v local.i
loop:
    push.l.v i
    push.d 1
    add.d.v
    pop.v.v local.i
    push.l.v i
    push.d 5000
    set.d.v lt
    bt loop
    push.l.v i
    ret.v
)");
    EXPECT_EQ(Real(v), 5000);
    EXPECT_EQ(g_VMCounters.branches - before, 5000u);
    EXPECT_EQ(pumps, static_cast<int>((before + 5000) / 4096 - before / 4096));
}

const char* const WITH_ALL = R"(.code main
    push.e -3
    pushenv end
body:
    call.i test_log 0
    popz.v
end:
    popenv body
    push.d 0
    ret.d
)";

TEST_F(ByteCodeCallTest, WithBlocksVisitInTheirOrderAndRestoreSelfAndOther) {
    CInstance* a = Spawn(OBJ_BASE);
    CInstance* b = Spawn(OBJ_WALL);
    auto id = [](CInstance* i) { return std::to_string(i->id); };
    Run(WITH_ALL, a, b);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{id(a) + "/" + id(a), id(b) + "/" + id(a)}));
    CInstance* c = Spawn(OBJ_OTHER);
    g_TestLog.clear();
    Run(WITH_ALL, a, b);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{id(c) + "/" + id(a), id(b) + "/" + id(a), id(a) + "/" + id(a)}));
    // Other swaps self and other inside; an object without instances skips
    // the body; self and other are as before afterwards.
    g_TestLog.clear();
    Run(".code main\npush.e -2\npushenv e1\nb1:\ncall.i test_log 0\npopz.v\ne1:\npopenv b1\n"
        "push.i 2\npushenv e2\nb2:\ncall.i test_log 0\npopz.v\ne2:\npopenv b2\ncall.i test_log 0\nret.v",
        a, b);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{id(b) + "/" + id(a), id(a) + "/" + id(b)}));
    // Leaving a three-instance block early frees its list.
    g_TestLog.clear();
    Run(".code main\npush.e -3\npushenv e\nb:\ncall.i test_log 0\npopz.v\npopenv exit\nb after\ne:\npopenv b\n"
        "after:\ncall.i test_log 0\nret.v",
        a, b);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{id(c) + "/" + id(a), id(a) + "/" + id(b)}));
    EXPECT_EQ(FirstError(), "");
    Run(".code main\npush.e -5\npushenv e\nb:\ne:\npopenv b\npush.d 0\nret.d", a, b);
    EXPECT_EQ(FirstError(), "Cannot use global in with statement");
}

}  // namespace
