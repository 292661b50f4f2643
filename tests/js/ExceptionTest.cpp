// try, catch, finally and throw in byte code: handlers in the same call, in
// a calling script (a script call and a call of a function value in the
// same run), and beyond a runtime routine that ran a script; the verifier's
// view of catch and finally code; the unhandled report.
#include <string>
#include <vector>

#include "JsByteCodeFixture.h"
#include "js/JsFunction.h"
#include "js/JsObject.h"
#include "vm/BuiltinFunction.h"

namespace {

std::vector<double> s_Marks;
int32_t s_CallStatus = -1;
CInstance* s_NativeSelf = nullptr;

// test_mark(x): records x.
void F_TestMark(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    s_Marks.push_back(Value_Kind(&args[0]) == VALUE_REAL ? args[0].real : -1);
}
// test_call(f): calls the function value as the runtime's routines do and
// records the status the call gave.
void F_TestCall(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    s_CallStatus = JS_Call(nullptr, result, &args[0], 0, nullptr);
}
void F_RecordSelf(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { s_NativeSelf = self; }

class ExceptionTest : public JsByteCodeTest {
protected:
    // The run ended without an error and gave the real the catch returned.
    void ExpectCaught(const RValue& v, double value) {
        EXPECT_TRUE(errors.Messages().empty()) << FirstError();
        ASSERT_EQ(Value_Kind(&v), VALUE_REAL);
        EXPECT_EQ(v.real, value);
    }
    void SetUp() override {
        JsByteCodeTest::SetUp();
        Builtin_AddFunction("test_mark", F_TestMark, 1, 0);
        Builtin_AddFunction("test_call", F_TestCall, 1, 0);
        s_Marks.clear();
        s_CallStatus = -1;
        s_NativeSelf = nullptr;
    }
};

// A try of the code's own: the catch label, no finally.
const char* const TRY_CATCH = R"(
    push.i -1
    conv.i.v
    push.i &catch
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
)";
// The catch: unhook, end the exception, return the value.
const char* const CATCH_RETURNS = R"(
catch:
    call.i @@try_unhook@@ 0
    popz.v
    call.i @@finish_catch@@ 0
    popz.v
    call.i @@finish_finally@@ 0
    popz.v
    ret.v
)";

TEST_F(ExceptionTest, ThrowCaughtInTheSameCodeGetsTheValueOnTopAndLetsGoOfTheRest) {
    const RValue v = Run(std::string(".code main\n") + TRY_CATCH + R"(
    push.s "held on the stack"
    conv.s.v
    push.d 42
    conv.d.v
    call.i @@throw@@ 1
    popz.v
    popz.v
    push.d 0
    conv.d.v
    ret.v
)" + CATCH_RETURNS);
    ExpectCaught(v, 42);
    // The catch ended the exception: the finally after it did not throw again.
    EXPECT_FALSE(g_JsException.exceptionInFlight);
    EXPECT_FALSE(g_ScriptException.pending);
}

TEST_F(ExceptionTest, FinallyRunsAndTheCallingScriptCatches) {
    const RValue v = Run(std::string(".code main\n") + TRY_CATCH + R"(
    push.d 5
    conv.d.v
    call.i inner 0
    popz.v
    popz.v
    push.d 0
    conv.d.v
    ret.v
)" + CATCH_RETURNS + R"(
.code inner
    push.i &fin
    conv.i.v
    push.i -1
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.d 7
    conv.d.v
    call.i @@throw@@ 1
fin:
    call.i @@try_unhook@@ 0
    popz.v
    push.d 1
    conv.d.v
    call.i test_mark 1
    popz.v
    call.i @@finish_finally@@ 0
    popz.v
    ret.v
)");
    EXPECT_EQ(s_Marks, std::vector<double>{1});
    ExpectCaught(v, 7);
}

TEST_F(ExceptionTest, ThrowInAFunctionValueCalledByTheRunIsCaughtByTheCaller) {
    const std::string thrower = R"(
.code thrower args=1
    push.v arg.0
    call.i @@throw@@ 1
    ret.v
)";
    // callv: the argument, the this value, the function.
    const RValue v = Run(std::string(".code main\n") + TRY_CATCH + R"(
    push.d 3
    conv.d.v
    call.i @@GlobalScope@@ 0
    push.d 100000
    conv.d.v
    call.i @@script_ref@@ 1
    call.v 1
    ret.v
)" + CATCH_RETURNS + thrower);
    ExpectCaught(v, 3);
}

TEST_F(ExceptionTest, ARoutineThatRanAThrowingScriptSeesStatusTwoAndTheScriptAboveCatches) {
    const RValue v = Run(std::string(".code main\n") + TRY_CATCH + R"(
    push.d 100000
    conv.d.v
    call.i @@script_ref@@ 1
    call.i test_call 1
    ret.v
)" + CATCH_RETURNS + R"(
.code thrower
    push.d 9
    conv.d.v
    call.i @@throw@@ 1
    ret.v
)");
    EXPECT_EQ(s_CallStatus, 2);
    ExpectCaught(v, 9);
}

TEST_F(ExceptionTest, NestedTriesTakeTheInnerCatchFirstThenTheOuter) {
    const RValue v = Run(R"(
.code main
    push.i -1
    conv.i.v
    push.i &outer
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.i -1
    conv.i.v
    push.i &inner
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.d 1
    conv.d.v
    call.i @@throw@@ 1
    ret.v
inner:
    call.i @@try_unhook@@ 0
    popz.v
    call.i @@finish_catch@@ 0
    popz.v
    call.i test_mark 1
    popz.v
    push.d 2
    conv.d.v
    call.i @@throw@@ 1
    ret.v
outer:
    call.i @@try_unhook@@ 0
    popz.v
    call.i @@finish_catch@@ 0
    popz.v
    ret.v
)");
    EXPECT_EQ(s_Marks, std::vector<double>{1});
    ExpectCaught(v, 2);
}

TEST_F(ExceptionTest, AThrowNothingCatchesIsReportedWithItsText) {
    Run(".code main\npush.d 7\nconv.d.v\ncall.i @@throw@@ 1\nret.v\n");
    EXPECT_EQ(errors.Only(), "Unable to find a handler for exception 7\nNO CALLSTACK\n");
    // A try left by a return no longer catches: the call level it belonged
    // to ended.
    errors.Clear();
    Run(R"(
.code main
    push.d 0
    conv.d.v
    call.i hooks 0
    popz.v
    push.d 8
    conv.d.v
    call.i @@throw@@ 1
    ret.v
.code hooks
    push.i -1
    conv.i.v
    push.i &catch
    conv.i.v
    call.i @@try_hook@@ 2
    ret.v
catch:
    ret.v
)");
    EXPECT_EQ(errors.Only(), "Unable to find a handler for exception 8\nNO CALLSTACK\n");
}

TEST_F(ExceptionTest, CatchCodeThatIsNoInstructionOrIsReachedWithAnotherStackIsRefused) {
    struct Case {
        const char* code;
        const char* problem;
    };
    const Case cases[] = {
        // The "catch" offset 4 lies inside the immediate of the first push.
        {".code main\npush.d 1\nconv.d.v\npush.i -1\nconv.i.v\npush.i 4\nconv.i.v\ncall.i @@try_hook@@ 2\nret.v\n",
         "an exception handler that is no instruction"},
        // The catch code is also reached by falling through with nothing
        // on the stack.
        {".code main\npush.i -1\nconv.i.v\npush.i &catch\nconv.i.v\ncall.i @@try_hook@@ 2\npopz.v\ncatch:\n"
         "push.d 0\nconv.d.v\nret.v\n",
         "paths that meet with different stacks"},
    };
    for (const Case& c : cases) {
        errors.Clear();
        Run(c.code);
        EXPECT_NE(FirstError().find(c.problem), std::string::npos) << c.code << "\n" << FirstError();
    }
}

TEST_F(ExceptionTest, CallingANativeFunctionValuePassesTheCallsThis) {
    RValue fn;
    fn.obj = JS_NewNativeFunction(F_RecordSelf, 0, false);
    fn.flags = 0;
    fn.kind = VALUE_OBJECT;
    RValue self;
    ZVObjectBase* object = JS_NewObject(&self);
    Run(".code main\npush.v arg.1\npush.v arg.0\ncall.v 0\nret.v", nullptr, nullptr, {fn, self});
    EXPECT_TRUE(errors.Messages().empty()) << FirstError();
    EXPECT_EQ(reinterpret_cast<ZVObjectBase*>(s_NativeSelf), object);
}

}  // namespace
