// Arguments objects: the count and the elements a call makes them with,
// the room they keep for the callee's declared parameters, callee, and
// writes and deletes that reach the elements alone.
#include <string>
#include <vector>

#include "JsCallFixture.h"

namespace {

void F_Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

class ArgumentsTest : public JsCallTest {
protected:
    // The arguments object of a call of a function declaring `declared`
    // parameters with these arguments.
    ZVObjectBase* Make(int32_t declared, std::vector<RValue> args) {
        callee = JS_NewNativeFunction(F_Nothing, declared, false);
        Keep(JS_ObjectValue(callee));
        RValue made = JS_Unset();
        JS_CreateArgumentsObject(&made, callee, static_cast<int32_t>(args.size()), args.data());
        return Keep(made).obj;
    }
    // An own property as "kind:value" ("absent" when there is none) and its
    // enumerable attribute.
    std::string Own(ZVObjectBase* o, const char* name, bool* enumerable = nullptr) const {
        RValue v = JS_Unset();
        JS_GetOwnProperty(o, &v, name);
        if (enumerable) *enumerable = (v.flags & PROPERTY_ENUMERABLE) != 0;
        std::string text;
        switch (Value_Kind(&v)) {
            case VALUE_UNSET: text = "absent"; break;
            case VALUE_UNDEFINED: text = "undefined"; break;
            case VALUE_REAL: text = std::to_string(static_cast<int>(v.real)); break;
            case VALUE_STRING: text = "'" + std::string(JS_TextOf(&v)) + "'"; break;
            case VALUE_OBJECT: text = v.obj == callee ? "callee" : "object"; break;
            default: text = "?"; break;
        }
        Value_Release(&v);
        return text;
    }

    CScriptRef* callee = nullptr;
};

TEST_F(ArgumentsTest, LengthElementsAndRoomForDeclaredParameters) {
    struct Case {
        int32_t declared;
        std::vector<double> args;
        std::vector<std::string> indices;  // "0", "1", ... read in turn
    } cases[] = {
        {3, {7}, {"7", "undefined", "undefined", "absent"}},
        {0, {1, 2, 3, 4}, {"1", "2", "3", "4", "absent"}},
        {2, {}, {"undefined", "undefined", "absent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, " << c.declared << " declared");
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(Num(a));
        ZVObjectBase* o = Make(c.declared, args);
        EXPECT_STREQ(o->className, "Arguments");
        EXPECT_EQ(o->prototype, g_JsPrototypes.object);
        EXPECT_EQ(Own(o, "length"), std::to_string(c.args.size()));
        for (size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(Own(o, std::to_string(i).c_str()), c.indices[i]) << "index " << i;
        // The empty name is index 0.
        EXPECT_EQ(Own(o, ""), c.indices[0]);
    }
}

TEST_F(ArgumentsTest, CalleeAndLengthAreHiddenThePassedElementsAreNot) {
    ZVObjectBase* o = Make(3, {S("a")});
    bool enumerable = true;
    EXPECT_EQ(Own(o, "callee", &enumerable), "callee");
    EXPECT_FALSE(enumerable);
    EXPECT_EQ(Own(o, "length", &enumerable), "1");
    EXPECT_FALSE(enumerable);
    EXPECT_EQ(Own(o, "0", &enumerable), "'a'");
    EXPECT_TRUE(enumerable);
}

TEST_F(ArgumentsTest, ElementsAreCopiesAndWritesReachOnlyThem) {
    std::vector<RValue> args = {Num(1), Num(2)};
    ZVObjectBase* o = Make(2, args);
    // The values the call holds (its parameters) and the elements are apart.
    args[0] = Num(10);
    EXPECT_EQ(Own(o, "0"), "1");
    RValue nine = Num(9);
    JS_Put(o, &nine, "0", false);
    EXPECT_EQ(Own(o, "0"), "9");
    EXPECT_EQ(args[0].real, 10);
    EXPECT_EQ(Own(o, "length"), "2");
    // A name that is not an index is an ordinary property.
    RValue named = Num(5);
    JS_Put(o, &named, "extra", false);
    EXPECT_EQ(Own(o, "extra"), "5");
    // Deleting an element answers true and leaves the length.
    RValue deleted = JS_Unset();
    EXPECT_TRUE(JS_Delete(o, &deleted, "0", false));
    EXPECT_EQ(Own(o, "0"), "undefined");
    EXPECT_EQ(Own(o, "1"), "2");
    EXPECT_EQ(Own(o, "length"), "2");
    EXPECT_TRUE(errors.Messages().empty());
}

}  // namespace
