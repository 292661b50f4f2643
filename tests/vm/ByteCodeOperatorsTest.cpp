// The interpreter's operators, conversions and comparisons on hand-assembled
// code: every member on the kind pairs that decide its result, its error
// texts, and the object-mode forms on primitive values.
#include <cmath>
#include <limits>

#include "ByteCodeFixture.h"
#include "core/ObjectContext.h"
#include "core/ValueOps.h"

namespace {

// One program and what it must give: a value of a kind, a text, or the
// runtime error it must raise.
struct Case {
    const char* code;
    uint32_t kind;
    double real;
    const char* text;   // for strings
    const char* error;  // the error message, when the code must fail
};

constexpr uint32_t ERR = 0xFFFFFFFF;

class OperatorTest : public ByteCodeTest {
protected:
    void Check(const Case& c) {
        SCOPED_TRACE(c.code);
        errors.Clear();
        RValue v = Run(std::string(".code main\n") + c.code);
        if (c.kind == ERR) {
            ASSERT_FALSE(errors.Messages().empty());
            EXPECT_EQ(errors.Messages().front(), c.error);
        } else {
            EXPECT_TRUE(errors.Messages().empty()) << (errors.Messages().empty() ? "" : errors.Messages().front());
            EXPECT_EQ(Value_Kind(&v), c.kind);
            if (c.kind == VALUE_STRING) EXPECT_EQ(Text(v), c.text);
            else if (c.kind == VALUE_INT64) EXPECT_EQ(v.i64, static_cast<int64_t>(c.real));
            else if (std::isnan(c.real)) EXPECT_TRUE(std::isnan(v.real));
            else EXPECT_DOUBLE_EQ(v.real, c.real);
        }
        Value_Release(&v);
    }
    void CheckAll(std::initializer_list<Case> cases) {
        for (const Case& c : cases) Check(c);
    }
};

TEST_F(OperatorTest, ArithmeticByKindPair) {
    const double inf = std::numeric_limits<double>::infinity();
    CheckAll({
        {"push.d 2\npush.d 3\nadd.d.d\nret.d", VALUE_REAL, 5, nullptr, nullptr},
        {"push.i 7\npush.d 0.5\nsub.d.i\nret.d", VALUE_REAL, 6.5, nullptr, nullptr},
        // int32 wraps; int32 with int64 computes in int64.
        {"push.i 2147483647\npush.i 1\nadd.i.i\nret.i", VALUE_REAL, -2147483648.0, nullptr, nullptr},
        {"push.i 1\npush.l 5\nadd.l.i\nconv.l.v\nret.v", VALUE_INT64, 6, nullptr, nullptr},
        {"push.l 4000000000\npush.i 3\nmul.i.l\nconv.l.v\nret.v", VALUE_INT64, 12000000000.0, nullptr, nullptr},
        // Values take the working type of their kind: an int64 value stays int64.
        {"push.l 10\nconv.l.v\npush.i 3\nsub.i.v\nret.v", VALUE_INT64, 7, nullptr, nullptr},
        {"push.d 2.5\nconv.d.v\npush.d 2\nmul.d.v\nret.v", VALUE_REAL, 5, nullptr, nullptr},
        // Strings: concatenation, repetition, and the errors of the others.
        {"push.s \"ab\"\npush.s \"cd\"\nadd.s.s\nret.s", VALUE_STRING, 0, "abcd", nullptr},
        {"push.s \"ab\"\nconv.s.v\npush.s \"cd\"\nconv.s.v\nadd.v.v\nret.v", VALUE_STRING, 0, "abcd", nullptr},
        {"push.d 3\npush.s \"ab\"\nmul.s.d\nret.s", VALUE_STRING, 0, "ababab", nullptr},
        {"push.d 0\npush.s \"ab\"\nmul.s.d\nret.s", VALUE_STRING, 0, "", nullptr},
        {"push.d -1\npush.s \"ab\"\nmul.s.d\nret.s", VALUE_STRING, 0, "", nullptr},
        {"push.s \"ab\"\npush.d 3\nmul.d.s\nret.d", ERR, 0, nullptr, "DoMul :: Execution Error"},
        {"push.s \"a\"\npush.d 1\nadd.d.s\nret.d", ERR, 0, nullptr, "DoAdd :: Execution Error"},
        {"push.s \"a\"\npush.s \"b\"\nsub.s.s\nret.s", ERR, 0, nullptr,
         "DoSub :: Execution Engine - Cannot operate on string type"},
        {"push.s \"a\"\nconv.s.v\npush.d 1\nconv.d.v\ndiv.v.v\nret.v", ERR, 0, nullptr,
         "DoDiv :: Execution Engine - Cannot operate on string type"},
        {"push.d 1\nconv.d.v\npush.s \"a\"\nconv.s.v\ndiv.v.v\nret.v", ERR, 0, nullptr,
         "DoDiv :1: Execution Engine - Cannot operate on string type"},
        // Division, quotient and remainder.
        {"push.d 1\npush.d 0\ndiv.d.d\nret.d", VALUE_REAL, inf, nullptr, nullptr},
        {"push.i 1\npush.i 0\ndiv.i.i\nret.i", ERR, 0, nullptr, "DoDiv :: Divide by zero"},
        {"push.i 7\npush.i 2\ndiv.i.i\nret.i", VALUE_REAL, 3, nullptr, nullptr},
        {"push.d 7\npush.d 0.5\nrem.d.d\nret.d", ERR, 0, nullptr, "DoRem :: Divide by zero"},
        {"push.d -7.5\npush.i 2\nrem.i.d\nret.d", VALUE_REAL, -3, nullptr, nullptr},
        {"push.d 7.9\npush.l 2\nrem.l.d\nconv.l.v\nret.v", VALUE_INT64, 3, nullptr, nullptr},
        {"push.d 7\npush.d 1e-11\nmod.d.d\nret.d", ERR, 0, nullptr, "DoMod :: Divide by zero"},
        {"push.d 7\npush.d 0.001\nmod.d.d\nret.d", VALUE_REAL, std::fmod(7.0, 0.001), nullptr, nullptr},
        {"push.i -7\npush.i 3\nmod.i.i\nret.i", VALUE_REAL, -1, nullptr, nullptr},
        {"push.i -2147483648\npush.i -1\ndiv.i.i\nret.i", VALUE_REAL, -2147483648.0, nullptr, nullptr},
        // Shifts: 64-bit counts past 63, 32-bit counts modulo 32, the unsigned flag.
        {"push.l 1\npush.i 64\nshl.i.l\nconv.l.v\nret.v", VALUE_INT64, 0, nullptr, nullptr},
        {"push.i 1\npush.i 32\nshl.i.i\nret.i", VALUE_REAL, 1, nullptr, nullptr},
        {"push.i -8\npush.i 1\nshr.i.i\nret.i", VALUE_REAL, -4, nullptr, nullptr},
        {"push.d -8\npush.d 1\nshr.d.d\nret.d", VALUE_REAL, -4, nullptr, nullptr},
        {"push.l -8\npush.i 1\nshr.i.l\nconv.l.v\nret.v", VALUE_INT64, -4, nullptr, nullptr},
        {"push.i -1\npush.i 0\nshr.i.i unsigned\nret.i", VALUE_REAL, 2147483647, nullptr, nullptr},
        // Bitwise: bools give a bool, reals a real, a bool-kind value takes the real path.
        {"push.b true\npush.b false\nor.b.b\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.b true\npush.b false\nand.b.b\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.d 6.9\npush.d 3\nand.d.d\nret.d", VALUE_REAL, 2, nullptr, nullptr},
        {"push.d 5\npush.d 3\nxor.d.d\nret.d", VALUE_REAL, 6, nullptr, nullptr},
        // Unary members.
        {"push.d 0\nneg.d\nret.d", VALUE_REAL, -0.0, nullptr, nullptr},
        {"push.b false\nnot.b\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.i 5\nnot.i\nret.i", VALUE_REAL, -6, nullptr, nullptr},
        {"push.d 2.7\nnot.d\nret.d", VALUE_REAL, -3, nullptr, nullptr},
        {"push.s \"x\"\nneg.s\nret.s", ERR, 0, nullptr, "DoNeg :: Execution Engine - Cannot operate on string type"},
    });
}

TEST_F(OperatorTest, ValueOperandsOfEveryBadKindNameTheirSide) {
    CInstance* self = Spawn(OBJ_BASE);
    Value_SetUndefined(&Slot(self, SLOT_TAG));
    auto run = [&](const char* code) {
        errors.Clear();
        RValue v = Run(std::string(".code main\n") + code, self, self);
        Value_Release(&v);
        return errors.Messages().empty() ? std::string() : errors.Messages().front();
    };
    EXPECT_EQ(run("push.d 1\nconv.d.v\npush.v self.tag\nadd.v.v\nret.v"), "DoAdd :1: undefined value");
    EXPECT_EQ(run("push.v self.tag\npush.d 1\nconv.d.v\nadd.v.v\nret.v"), "DoAdd :2: undefined value");
    EXPECT_EQ(run("push.v self.tag\npush.i 1\nshl.i.v\nret.v"), "DoShl :2: undefined value");
    EXPECT_EQ(run("push.i 1\npush.v self.tag\nshl.v.i\nret.v"), "DoShl :: undefined value");
    EXPECT_EQ(run("push.v self.tag\nneg.v\nret.v"), "DoNeg :1: undefined value");
    EXPECT_EQ(run("push.v self.tag\nnot.v\nret.v"), "DoNot :: Malformed variable");
    // not of a bool-kind value inverts its truncated double, keeping the kind.
    errors.Clear();
    RValue v = Run(".code main\npush.b true\nconv.b.v\nnot.v\nret.v");
    EXPECT_EQ(Value_Kind(&v), VALUE_BOOL);
    EXPECT_DOUBLE_EQ(v.real, -2);
}

TEST_F(OperatorTest, Conversions) {
    CheckAll({
        {"push.d 2.5\nconv.d.i\nret.i", VALUE_REAL, 2, nullptr, nullptr},
        {"push.f 2.5\nconv.f.d\nret.d", VALUE_REAL, 2, nullptr, nullptr},
        {"push.f 2.5\nconv.f.v\nret.v", VALUE_REAL, 2.5, nullptr, nullptr},
        {"push.l 1099511627781\nconv.l.i\nret.i", VALUE_REAL, 5, nullptr, nullptr},
        {"push.s \"9999999999\"\nconv.s.l\nconv.l.v\nret.v", VALUE_INT64, 2147483647, nullptr, nullptr},
        {"push.d 0.5\nconv.d.b\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.d 0.51\nconv.d.b\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.i -3\nconv.i.b\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.s \"true\"\nconv.s.b\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"True\"\nconv.s.b\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.d 0.1\nconv.d.s\nret.s", VALUE_STRING, 0, "0.1", nullptr},
        {"push.d 1e20\nconv.d.s\nret.s", VALUE_STRING, 0, "1e+20", nullptr},
        {"push.l 123456789012345\nconv.l.s\nret.s", VALUE_STRING, 0, "123456789012345", nullptr},
        {"push.b true\nconv.b.s\nret.s", VALUE_STRING, 0, "true", nullptr},
        {"push.i 7\nconv.i.v\nret.v", VALUE_REAL, 7, nullptr, nullptr},
        {"push.b true\nconv.b.v\nconv.v.v\nret.v", VALUE_REAL, 1, nullptr, nullptr},
        {"push.s \" 12.5x\"\nconv.s.d\nret.d", VALUE_REAL, 12.5, nullptr, nullptr},
    });
    CInstance* self = Spawn(OBJ_BASE);
    Value_SetUndefined(&Slot(self, SLOT_TAG));
    for (const auto& [code, kind, real, text] :
         {std::tuple{"push.v self.tag\nconv.v.d\nret.d", VALUE_REAL, 0.0, ""},
          std::tuple{"push.v self.tag\nconv.v.s\nret.s", VALUE_STRING, 0.0, "false"},
          std::tuple{"push.v self.tag\nconv.v.v\nret.v", VALUE_BOOL, 0.0, ""}}) {
        RValue v = Run(std::string(".code main\n") + code, self, self);
        EXPECT_EQ(Value_Kind(&v), kind) << code;
        if (kind == VALUE_STRING) EXPECT_EQ(Text(v), text);
        else EXPECT_DOUBLE_EQ(v.real, real);
        Value_Release(&v);
    }
}

TEST_F(OperatorTest, PlainComparisonsWithinTheEpsilon) {
    CheckAll({
        {"push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.i 2147483647\npush.i -1\nset.i.i gt\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.d 0.7\npush.b true\nset.b.d eq\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"a\"\npush.d 1\nset.d.s eq\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.s \"a\"\npush.d 1\nset.d.s ne\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"abc\"\npush.s \"abd\"\nset.s.s lt\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.d 0\npush.d 0\ndiv.d.d\npush.d 1\nset.d.d ne\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.l 5\npush.d 4.5\nset.d.l ge\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
    });
    const double saved = g_MathEpsilon;
    g_MathEpsilon = 0;
    Check({"push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq\nret.b", VALUE_BOOL, 0, nullptr, nullptr});
    g_MathEpsilon = saved;
    // Undefined values match nothing; the same array equals itself, an equal one does not.
    CInstance* self = Spawn(OBJ_BASE);
    Value_SetUndefined(&Slot(self, SLOT_TAG));
    Value_SetUndefined(&Slot(self, SLOT_VX));
    for (const char* kind : {"lt", "le", "eq", "ge", "gt"}) {
        RValue v = Run(std::string(".code main\npush.v self.tag\npush.v self.vx\nset.v.v ") + kind + "\nret.b", self, self);
        EXPECT_EQ(v.real, 0) << kind;
    }
    RValue ne = Run(".code main\npush.v self.tag\npush.v self.vx\nset.v.v ne\nret.b", self, self);
    EXPECT_EQ(ne.real, 1);
    RValue array = Value_Real(0);
    Value_SetIndexed(&array, &ne, 0);
    ASSERT_EQ(Value_Kind(&array), VALUE_ARRAY);
    Value_Assign(&Slot(self, SLOT_TAG), &array);
    Value_Assign(&Slot(self, SLOT_VX), &array);
    RValue same = Run(".code main\npush.v self.tag\npush.v self.vx\nset.v.v eq\nret.b", self, self);
    EXPECT_EQ(same.real, 1);
    RValue copy = Value_Real(0);
    Value_SetIndexed(&copy, &ne, 0);
    Value_Assign(&Slot(self, SLOT_VX), &copy);
    RValue different = Run(".code main\npush.v self.tag\npush.v self.vx\nset.v.v eq\nret.b", self, self);
    EXPECT_EQ(different.real, 0);
    Value_Release(&array);
    Value_Release(&copy);
}

TEST_F(OperatorTest, ObjectModeFormsOnPrimitives) {
    CheckAll({
        {"push.s \"2\"\npush.d 1\nsub.d.s mode=1\nret.v", VALUE_REAL, 1, nullptr, nullptr},
        {"push.s \"2\"\npush.d 1\nadd.d.s mode=1\nret.v", VALUE_STRING, 0, "21", nullptr},
        {"push.d 1.5\npush.d 2\nadd.d.d mode=2\nret.v", VALUE_REAL, 3.5, nullptr, nullptr},
        {"push.d -1\npush.d 28\nshr.d.d mode=1 unsigned\nret.v", VALUE_REAL, 15, nullptr, nullptr},
        {"push.d 5\nneg.d mode=1\nret.v", VALUE_REAL, -5, nullptr, nullptr},
        {"push.s \"\"\nnot.s mode=1\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"x\"\nconv.s.b mode=1\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"0x10\"\nconv.s.v mode=2\nret.v", VALUE_REAL, 16, nullptr, nullptr},
        {"push.d 1\npush.s \"1\"\nset.s.d jseq\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.d 1\npush.s \"1\"\nset.s.d seq\nret.b", VALUE_BOOL, 0, nullptr, nullptr},
        {"push.s \"a\"\npush.s \"b\"\nset.s.s jslt\nret.b", VALUE_BOOL, 1, nullptr, nullptr},
        {"push.s \"x\"\npush.d 3\nset.d.s in\nret.b", ERR, 0, nullptr,
         "Unable to find a handler for exception right-hand side of in operator must be an object\n\n"},
    });
    // An unset operand raises a reference error and pushes nothing.
    g_ObjectModelEnabled = true;
    Check({"push.v none.x\npush.d 1\nadd.d.v mode=1\nret.v", ERR, 0, nullptr,
           "Unable to find a handler for exception could not find variable before '+' operator\n\n"});
    g_ObjectModelEnabled = false;
}

}  // namespace
