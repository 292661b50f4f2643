#include <gtest/gtest.h>

#include "core/Globals.h"

int main(int argc, char** argv) {
    Globals_StartUp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
