#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/Globals.h"

namespace {

TEST(Globals, CoreObjectsExistAfterStartUp) {
    for (const PtrList* names : {&g_GlobalVariableNames, &g_InstanceVariableNames}) {
        EXPECT_EQ(names->capacity, 8);
        EXPECT_EQ(names->step, 8);
        EXPECT_EQ(names->count, 0);
        ASSERT_NE(names->items, nullptr);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(names->items[i], nullptr);
    }
    for (const InstanceArray* a : {&g_ObjectChangeArray, &g_DepthChangeArray, &g_ActivationArray}) {
        EXPECT_EQ(a->capacity, 32);
        EXPECT_EQ(a->count, 0);
        ASSERT_NE(a->items, nullptr);
    }
}

TEST(GlobalsDeathTest, LateRowsAreBuiltInRowOrderAndTornDownInReverseAtExit) {
    static const GlobalObjectRow rows[] = {
        {9, "nine", [] { std::fprintf(stderr, "build 9\n"); }, [] { std::fprintf(stderr, "down 9\n"); }},
        {3, "three", [] { std::fprintf(stderr, "build 3\n"); }, [] { std::fprintf(stderr, "down 3\n"); }},
        {5, "five", nullptr, [] { std::fprintf(stderr, "down 5\n"); }},
        {40, "last", [] { std::fprintf(stderr, "build 40\n"); },
         [] { std::fprintf(stderr, "down 40, names %d\n", g_GlobalVariableNames.capacity); }},
    };
    EXPECT_EXIT(
        {
            Globals_StartUp();  // already done: nothing happens
            Globals_Register(rows, 4);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "build 3\nbuild 9\nbuild 40\ndown 40, names 8\ndown 9\ndown 5\ndown 3\n");
}

}  // namespace
