// A bound function called as a function value by byte code: its bound this
// and its bound arguments come before the call's own arguments.
#include <vector>

#include "JsByteCodeFixture.h"
#include "js/JsFunction.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

ZVObjectBase* s_Self = nullptr;
std::vector<double> s_Args;

void F_Record(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    s_Self = reinterpret_cast<ZVObjectBase*>(self);
    s_Args.clear();
    for (int32_t i = 0; i < argc; ++i)
        s_Args.push_back(Value_Kind(&args[i]) == VALUE_REAL ? args[i].real : -1);
    *result = Value_Real(argc);
}

class BoundCallTest : public JsByteCodeTest {};

TEST_F(BoundCallTest, BoundArgumentsComeFirstAndTheBoundThisIsSelf) {
    RValue boundThis;
    ZVObjectBase* target = JS_NewObject(&boundThis);
    RValue bindArgs[3] = {boundThis, Value_Real(1), Value_Real(2)};
    RValue bindValue = JS_Unset();
    JS_Get(g_JsPrototypes.function, &bindValue, "bind");
    RValue bound = Value_Undefined();
    JS_CallFunction(JS_NewNativeFunction(F_Record, 3, false), &bound, JS_FunctionOf(&bindValue), 3, bindArgs);
    ASSERT_NE(JS_FunctionOf(&bound), nullptr);
    RValue other;
    JS_NewObject(&other);
    const RValue v = Run(".code main\npush.d 3\nconv.d.v\npush.v arg.1\npush.v arg.0\ncall.v 1\nret.v",
                         nullptr, nullptr, {bound, other});
    EXPECT_TRUE(errors.Messages().empty()) << FirstError();
    EXPECT_EQ(v.real, 3);
    EXPECT_EQ(s_Self, target);
    EXPECT_EQ(s_Args, (std::vector<double>{1, 2, 3}));
}

}  // namespace
