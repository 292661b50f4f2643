#include "BuiltinTest.h"
#include "core/Array.h"

namespace {

class ArrayTest : public BuiltinTest {};

TEST_F(ArrayTest, CreateAndLengths) {
    Held a = Call("array_create", {Held(3)});
    EXPECT_EQ(a.Kind(), VALUE_ARRAY);
    EXPECT_EQ(Real("array_length_1d", {a}), 3);
    EXPECT_EQ(Real("array_get", {a, Held(2)}), 0);
    EXPECT_EQ(Real("array_length_1d", {Call("array_create", {Held(0)})}), 0);
    EXPECT_EQ(Real("array_length_1d", {Call("array_create", {Held(-1)})}), 0);
    EXPECT_EQ(Real("array_length_1d", {Held(5)}), 0);
    EXPECT_EQ(Real("array_length_2d", {a, Held(-1)}), 0);
    EXPECT_EQ(Real("array_height_2d", {a}), 1);

    Held s("x");
    Held two = Call("array_create", {Held(2), s});
    // Two references to the one string record, plus the test's own.
    EXPECT_EQ(s.v.str->refCount, 3);
    EXPECT_EQ(Call("array_get", {two, Held(1)}).Text(), "x");
}

TEST_F(ArrayTest, SettersWriteTheCallersArrayInPlace) {
    Held a = Call("array_create", {Held(1)});
    Call("array_set", {a, Held(4), Held(9)});
    EXPECT_EQ(Real("array_length_1d", {a}), 5);
    EXPECT_EQ(Real("array_get", {a, Held(4)}), 9);
    EXPECT_EQ(Real("array_set_pre", {a, Held(0), Held(7)}), 7);
    EXPECT_EQ(Real("array_set_post", {a, Held(0), Held(8)}), 7);
    EXPECT_EQ(Real("array_get", {a, Held(0)}), 8);
    Call("array_set_2D", {a, Held(2), Held(1), Held(5)});
    EXPECT_EQ(Real("array_height_2d", {a}), 3);
    EXPECT_EQ(Real("array_length_2d", {a, Held(2)}), 2);
    EXPECT_EQ(Real("array_get_2D", {a, Held(2), Held(1)}), 5);
    EXPECT_EQ(Real("array_set_2D_post", {a, Held(2), Held(1), Held(6)}), 5);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ArrayTest, MisuseRaisesItsMessages) {
    Held a = Call("array_create", {Held(1)});
    Call("array_set", {Held(1), Held(0), Held(0)});
    Call("array_set", {a, Held(0)});
    Call("array_set_2D", {Held(1), Held(0), Held(0), Held(0)});
    Call("array_equals", {a});
    Call("array_equals", {a, Held(1)});
    Call("array_equals", {Held(1), a});
    Call("array_copy", {a, Held(0), Held(1), Held(0), Held(1)});
    Call("array_copy", {Held(1), Held(0), a, Held(0), Held(1)});
    Call("array_get", {a, Held(-1)});
    const char* expected[] = {"array_set :: argument 0 is not an array", "array_set :: takes 3 arguments",
                              "array_set_2d :: argument 0 is not an array", "array_equals :: takes 2 arguments",
                              "array_equals :: argument 1 is not an array", "array_equals :: argument 0 is not an array",
                              "array_copy :: argument 2 is not an array", "array_copy :: argument 0 is not an array",
                              "array_get :: Index [0,-1] out of range"};
    ASSERT_EQ(errors.Messages().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NE(errors.Messages()[i].find(expected[i]), std::string::npos) << errors.Messages()[i];
}

TEST_F(ArrayTest, EqualsAndCopy) {
    Held a = Call("array_create", {Held(2), Held(1)});
    Held b = Call("array_create", {Held(2), Held(1)});
    EXPECT_EQ(Real("array_equals", {a, b}), 1);
    EXPECT_EQ(Real("array_equals", {a, a}), 1);
    Call("array_set_2D", {b, Held(1), Held(0), Held(1)});
    EXPECT_EQ(Real("array_equals", {a, b}), 0);

    // Overlapping copy inside one array, and a source range past its end.
    Held c = Call("array_create", {Held(4)});
    for (int i = 0; i < 4; ++i) Call("array_set", {c, Held(i), Held(i + 1)});
    Call("array_copy", {c, Held(1), c, Held(0), Held(3)});
    const double shifted[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Real("array_get", {c, Held(i)}), shifted[i]);
    Held d = Call("array_create", {Held(1)});
    Call("array_copy", {d, Held(0), c, Held(2), Held(10)});
    EXPECT_EQ(Real("array_length_1d", {d}), 2);
    EXPECT_EQ(Real("array_get", {d, Held(1)}), 3);
}

}  // namespace
