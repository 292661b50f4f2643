// Errors thrown by the String and RegExp built-ins while byte code runs:
// the routine returns at once and the script's catch gets the error.
#include <string>

#include "JsByteCodeFixture.h"
#include "js/JsFunction.h"
#include "js/JsObject.h"
#include "js/JsRegExp.h"
#include "js/JsString.h"
#include "js/JsValue.h"
#include "vm/BuiltinFunction.h"

namespace {

// test_regexp(pattern, flags): new RegExp(pattern, flags) as the
// constructor's routine makes it.
void F_TestRegExp(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    JS_RegExp_Construct(result, nullptr, nullptr, argc, args);
}
// test_split_without_text(): split called on an object that has no
// primitive value (its toString and valueOf both give objects).
void F_TestSplitWithoutText(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue holder;
    ZVObjectBase* o = JS_NewObject(&holder);
    RValue valueOf = JS_Unset();
    JS_Get(o, &valueOf, "valueOf");
    o->AddValueProperty("toString", &valueOf, 6);
    RValue separator = Value_Real(1);
    JS_String_prototype_split(result, JS_AsInstance(o), JS_AsInstance(o), 1, &separator);
}

class BuiltinThrowTest : public JsByteCodeTest {
protected:
    void SetUp() override {
        JsByteCodeTest::SetUp();
        Builtin_AddFunction("test_regexp", F_TestRegExp, 2, 0);
        Builtin_AddFunction("test_split_without_text", F_TestSplitWithoutText, 0, 0);
    }
    // Runs `body` inside a try whose catch returns what was thrown.
    RValue RunCaught(const std::string& body) {
        return Run(R"(
.code main
    push.i -1
    conv.i.v
    push.i &catch
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
)" + body + R"(
    ret.v
catch:
    call.i @@try_unhook@@ 0
    popz.v
    call.i @@finish_catch@@ 0
    popz.v
    call.i @@finish_finally@@ 0
    popz.v
    ret.v
)");
    }
    static std::string Property(const RValue& error, const char* name) {
        RValue v = JS_Unset();
        if (Value_Kind(&error) == VALUE_OBJECT) JS_GetProperty(error.obj, &v, name);
        return Value_Kind(&v) == VALUE_STRING ? JS_TextOf(&v) : "<none>";
    }
};

TEST_F(BuiltinThrowTest, AScriptCatchesTheErrorsOfThePatternBuiltins) {
    const struct {
        const char* pattern;
        const char* flags;
        const char* name;
        const char* message;
    } cases[] = {
        {"(", "", "SyntaxError", "missing )"},
        {"a", "gg", "SyntaxError", "malformed flags in RegExp"},
    };
    for (const auto& c : cases) {
        const RValue caught = RunCaught(std::string("    push.s \"") + c.flags + "\"\n    conv.s.v\n    push.s \"" +
                                        c.pattern + "\"\n    conv.s.v\n    call.i test_regexp 2\n");
        EXPECT_TRUE(errors.Messages().empty()) << FirstError();
        EXPECT_EQ(Property(caught, "name"), c.name) << c.pattern;
        EXPECT_EQ(Property(caught, "message"), c.message) << c.pattern;
    }
    const RValue caught = RunCaught("    call.i test_split_without_text 0\n");
    EXPECT_TRUE(errors.Messages().empty()) << FirstError();
    EXPECT_EQ(Property(caught, "name"), "TypeError");
    EXPECT_EQ(Property(caught, "message"), "NoMessage");
}

}  // namespace
