#include <gtest/gtest.h>

#include "core/RValue.h"

TEST(RValue, IsSixteenBytes) { EXPECT_EQ(sizeof(RValue), 16u); }
