#include "core/ValueArgs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/Memory.h"
#include "core/ValueTestUtil.h"
#include "support/ErrorCapture.h"

namespace {

// A built-in record begins with its name.
struct FakeBuiltin {
    char name[64];
};
FakeBuiltin s_Builtin = {"draw_text"};

struct ValueArgsTest : ::testing::Test {
    void SetUp() override { g_CurrentBuiltin = reinterpret_cast<BuiltinFunction*>(&s_Builtin); }
    void TearDown() override {
        g_CurrentBuiltin = nullptr;
        for (RValue& v : args) Value_Release(&v);
    }
    RValue args[3] = {Value_Undefined(), Value_Undefined(), Value_Undefined()};
};

constexpr double INF = std::numeric_limits<double>::infinity();

TEST_F(ValueArgsTest, NumbersByKind) {
    args[1] = Value_Real(3e9);
    EXPECT_EQ(Value_GetArgInt32(args, 1), INT32_MIN);
    EXPECT_EQ(Value_GetArgUInt32(args, 1), 3000000000u);
    EXPECT_EQ(Value_GetArgInt64(args, 1), 3000000000LL);
    EXPECT_EQ(Value_GetArgPtrOrInt(args, 1), 3000000000LL);
    for (double special : {double(NAN), INF, -INF}) {
        args[0] = Value_Real(special);
        EXPECT_EQ(Value_GetArgInt32(args, 0), 0);
        EXPECT_EQ(Value_GetArgUInt32(args, 0), 0u);
        EXPECT_EQ(Value_GetArgInt64(args, 0), 0);
        EXPECT_EQ(Value_GetArgReal(args, 0), 0.0);
        EXPECT_EQ(Value_GetArgFloat(args, 0), 0.0f);
    }
    args[0] = Int64(0x1FFFFFFFFLL);
    EXPECT_EQ(Value_GetArgInt32(args, 0), -1);
    EXPECT_EQ(Value_GetArgUInt32(args, 0), 0xFFFFFFFFu);
    args[0] = Int32(-3);
    EXPECT_EQ(Value_GetArgInt64(args, 0), -3);
    EXPECT_EQ(Value_GetArgFloat(args, 0), -3.0f);
    EXPECT_FALSE(Value_GetArgBool(args, 0));
}

TEST_F(ValueArgsTest, BoolThresholds) {
    args[0] = Bool(0.3);
    EXPECT_TRUE(Value_GetArgBool(args, 0));
    args[0] = Bool(NAN);
    EXPECT_TRUE(Value_GetArgBool(args, 0));
    args[0] = Value_Real(0.3);
    EXPECT_FALSE(Value_GetArgBool(args, 0));
    args[0] = Value_Real(0.6);
    EXPECT_TRUE(Value_GetArgBool(args, 0));
}

TEST_F(ValueArgsTest, StringsUseTheEcmaScriptNumberSyntax) {
    args[0] = Str("0x10");
    args[1] = Str("abc");
    EXPECT_EQ(Value_GetArgInt32(args, 0), 16);
    EXPECT_EQ(Value_GetArgInt32(args, 1), 0);
    EXPECT_TRUE(std::isnan(Value_GetArgReal(args, 1)));
    EXPECT_EQ(Value_GetArgReal(args, 0), 16.0);
}

TEST_F(ValueArgsTest, RefusalsNameTheBuiltinArgumentAndType) {
    ErrorCapture errors;
    args[1] = Bool(1);
    EXPECT_EQ(Value_GetArgPtrOrInt(args, 1), -1);
    EXPECT_EQ(errors.Only(), "draw_text argument 2 incorrect type (bool) expecting a Number or Pointer");
    errors.Clear();
    args[0] = Str("1.5");
    EXPECT_EQ(Value_GetArgFloat(args, 0), 0.0f);
    EXPECT_EQ(errors.Only(), "draw_text argument 1 incorrect type (string) expecting a Number (ZVGF)");
    errors.Clear();
    args[2] = Ptr(&errors);
    EXPECT_FALSE(Value_GetArgBool(args, 2));
    EXPECT_EQ(Value_GetArgInt32(args, 2), 0);
    EXPECT_EQ(Value_GetArgUInt32(args, 2), 0u);
    EXPECT_EQ(Value_GetArgInt64(args, 2), 0);
    EXPECT_EQ(Value_GetArgReal(args, 2), 0.0);
    EXPECT_EQ(Value_GetArgString(args, 2), nullptr);
    const std::vector<std::string> expected = {
        "draw_text argument 3 incorrect type (ptr) expecting a Number (ZVGB)",
        "draw_text argument 3 incorrect type (ptr) expecting a Number (ZVGI32)",
        "draw_text argument 3 incorrect type (ptr) expecting a Number (ZVGU32)",
        "draw_text argument 3 incorrect type (ptr) expecting a Number",
        "draw_text argument 3 incorrect type (ptr) expecting a Number (ZVGR)",
        "draw_text argument 3 incorrect type (ptr) expecting a String (ZVGS)",
    };
    EXPECT_EQ(errors.Messages(), expected);
    EXPECT_EQ(Value_GetArgPtrOrInt(args, 2), reinterpret_cast<intptr_t>(&errors));
}

TEST_F(ValueArgsTest, StringArguments) {
    args[0] = Str("text");
    EXPECT_EQ(Value_GetArgString(args, 0), args[0].str->text);  // borrowed
    args[1] = Value_Real(2.5);
    const char* owned = Value_GetArgString(args, 1);
    EXPECT_STREQ(owned, "2.50");
    Memory_Free(const_cast<char*>(owned));
    args[1] = Int64(1LL << 62);
    owned = Value_GetArgString(args, 1);  // longer than the first 16 bytes
    EXPECT_STREQ(owned, "4611686018427387904");
    Memory_Free(const_cast<char*>(owned));
    ErrorCapture errors;
    args[2] = Value_Undefined();
    EXPECT_EQ(Value_GetArgString(args, 2), nullptr);
    EXPECT_EQ(errors.Only(), "draw_text argument 3 incorrect type (undefined) expecting a String (ZVGS)");
}

}  // namespace
