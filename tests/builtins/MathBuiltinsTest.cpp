#include <cmath>
#include <limits>

#include "BuiltinTest.h"
#include "core/ValueOps.h"
#include "vm/DirectCalls.h"

namespace {

class MathTest : public BuiltinTest {};

struct Case {
    const char* name;
    std::initializer_list<double> args;
    double expected;
};

TEST_F(MathTest, TableOfResults) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"round", {0.5}, 0}, {"round", {1.5}, 2}, {"round", {-0.5}, 0}, {"round", {2.5}, 2}, {"round", {3.5}, 4},
        {"round", {-2.5}, -2}, {"floor", {-1.5}, -2}, {"ceil", {1.2}, 2}, {"frac", {-1.25}, -0.25},
        {"sqr", {-3}, 9}, {"sqrt", {16}, 4}, {"log2", {8}, 3}, {"logn", {3, 81}, 4}, {"power", {2, 10}, 1024},
        {"abs", {-7}, 7}, {"sign", {-0.1}, -1}, {"sign", {0}, 0}, {"sign", {5}, 1},
        {"sin", {3.1415927410125732}, 0}, {"dcos", {90}, 0}, {"dsin", {90}, 1}, {"darctan2", {1, 1}, 45},
        {"median", {1, 2, 3, 4}, 3}, {"median", {}, 0}, {"mean", {}, 0}, {"mean", {1, 2, 6}, 3},
        {"clamp", {5, 10, 0}, 0}, {"clamp", {5, 0, 10}, 5}, {"lerp", {0, 10, 1.5}, 15},
        {"angle_difference", {10, 350}, 20}, {"angle_difference", {350, 10}, -20},
        {"angle_difference", {0, 180}, -180}, {"angle_difference", {180, 0}, -180},
        {"point_direction", {0, 0, 0, 0}, 0}, {"point_direction", {0, 0, 0, 10}, 270},
        {"point_direction", {0, 0, 0, -10}, 90}, {"point_direction", {0, 0, -10, 0}, 180},
        {"point_direction", {0, 0, 10, -10}, 45}, {"lengthdir_x", {10, 90}, 0}, {"lengthdir_y", {10, 90}, -10},
        {"lengthdir_x", {3.00004, 0}, 3}, {"point_distance", {0, 0, 3, 4}, 5},
        {"point_distance_3d", {0, 0, 0, 2, 3, 6}, 7}, {"dot_product", {1, 2, 3, 4}, 11},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32}, {"dot_product_normalised", {2, 0, 0, 5}, 0},
        {"degtorad", {180}, 3.1415927410125732}, {"min", {3, 1, 2}, 1}, {"max", {3, 1, 2}, 3},
        {"ln", {0}, -inf}, {"exp", {0}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Held> held;
        for (double a : c.args) held.emplace_back(a);
        Held r;
        switch (held.size()) {
            case 0: r = Call(c.name); break;
            case 1: r = Call(c.name, {held[0]}); break;
            case 2: r = Call(c.name, {held[0], held[1]}); break;
            case 3: r = Call(c.name, {held[0], held[1], held[2]}); break;
            case 4: r = Call(c.name, {held[0], held[1], held[2], held[3]}); break;
            default: r = Call(c.name, {held[0], held[1], held[2], held[3], held[4], held[5]}); break;
        }
        EXPECT_EQ(r.Real(), c.expected) << c.name;
    }
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(MathTest, SinglePrecisionArithmeticIsBitExact) {
    // lengthdir keeps a fraction of 0.9999 and 2.99995; the float pipeline
    // gives the narrowed product, not the double one.
    EXPECT_EQ(Math_LengthDirX(2.99995f, 0), 2.99995f);
    EXPECT_EQ(Math_LengthDirX(0.9999f, 0), 0.9999f);
    EXPECT_EQ(Math_LengthDirX(10, 60), static_cast<float>(static_cast<float>(std::cos(
                                           static_cast<double>(static_cast<float>(60 * 3.1415927410125732 / 180))))
                                           * 10.0));
    EXPECT_EQ(Math_PointDirection(0, 0, 1, 1), 315.0f);
    EXPECT_EQ(Real("lengthdir_y", {Held(1), Held(45)}), double(Math_LengthDirY(1, 45)));
    EXPECT_EQ(Real("point_direction", {Held(1), Held(2), Held(7), Held(-3)}),
              double(Math_PointDirection(1, 2, 7, -3)));
}

TEST_F(MathTest, MinAndMaxKeepTheWinningArgument) {
    Held text("abc");
    Held r = Call("min", {text, Held(1)});
    EXPECT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_EQ(r.Text(), "abc");
    Held three(3), threeAgain(3.0);
    RValue* argv[] = {&three.v, &threeAgain.v};
    Held direct;
    Math_Max(&direct.v, 2, argv);
    EXPECT_EQ(direct.Real(), 3);
    EXPECT_EQ(Real("max"), 0);
    EXPECT_EQ(Real("min3", {Held(4), Held(-2), Held(9)}), -2);
}

TEST_F(MathTest, DomainErrorsAreSoft) {
    EXPECT_EQ(Real("sqrt", {Held(-1)}), 0);
    EXPECT_EQ(Real("arcsin", {Held(2)}), 0);
    EXPECT_EQ(Real("darccos", {Held(-1.5)}), 0);
    ASSERT_EQ(errors.Messages().size(), 3u);
    EXPECT_NE(errors.Messages()[0].find("Cannot apply sqrt to negative number."), std::string::npos);
    EXPECT_NE(errors.Messages()[1].find("Error in function arcsin()."), std::string::npos);
    EXPECT_NE(errors.Messages()[2].find("Error in function arccos()."), std::string::npos);
    EXPECT_EQ(errors.GameEndRequests(), 0);
    // NaN and infinities never crash: the argument readers give 0 for them.
    const double nan = std::nan("");
    EXPECT_EQ(Real("sin", {Held(nan)}), 0);
    EXPECT_EQ(Real("round", {Held(std::numeric_limits<double>::infinity())}), 0);
    EXPECT_EQ(Math_Sign(nan), -1);
}

TEST_F(MathTest, FloatReadersRefuseStrings) {
    Call("point_direction", {Held("x"), Held(0), Held(0), Held(0)});
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages()[0].find("point_direction argument 1 incorrect type (string) expecting a Number (ZVGF)"),
              std::string::npos);
}

TEST_F(MathTest, Epsilon) {
    const double saved = g_MathEpsilon;
    Call("math_set_epsilon", {Held(1)});
    Call("math_set_epsilon", {Held(-0.1)});
    EXPECT_EQ(Real("math_get_epsilon"), saved);
    Call("math_set_epsilon", {Held(0)});
    EXPECT_EQ(Real("math_get_epsilon"), 1e-11);
    g_MathEpsilon = saved;
}

TEST_F(MathTest, ConversionsAndTypeTests) {
    EXPECT_EQ(Call("string", {Held(100000)}).Text(), "100000");
    EXPECT_EQ(Call("string", {Held(1.5)}).Text(), "1.50");
    EXPECT_EQ(Call("string_format", {Held(3.14159), Held(3), Held(2)}).Text(), " 3.14");
    EXPECT_EQ(Call("string_format", {Held(-1.5), Held(0), Held(1)}).Text(), "-1.5");
    EXPECT_EQ(Call("string_format", {Held("abc"), Held(9), Held(9)}).Text(), "abc");
    // A huge value with a huge width is cut to the buffer, never past it.
    EXPECT_LT(Call("string_format", {Held(1e300), Held(1000), Held(1000)}).Text().size(), 232u);
    EXPECT_EQ(Real("real", {Held("12.5")}), 12.5);
    Held b = Call("bool", {Held(0.6)});
    EXPECT_EQ(b.Kind(), VALUE_BOOL);
    EXPECT_EQ(b.Real(), 1);
    EXPECT_EQ(Call("int64", {Held(7.9)}).Kind(), VALUE_INT64);
    EXPECT_EQ(Call("typeof", {Held("s")}).Text(), "string");
    EXPECT_EQ(Call("typeof", {Held()}).Text(), "undefined");
    EXPECT_EQ(Real("is_real", {b}), 0);
    EXPECT_EQ(Real("is_bool", {b}), 1);
    EXPECT_EQ(Real("is_undefined", {Held()}), 1);
    EXPECT_EQ(Real("is_string", {Held("")}), 1);
}

}  // namespace
