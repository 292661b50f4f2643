#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/StackGuard.h"
#include "support/Overflow.h"

namespace {

void Report() { std::fputs("overflow reported\n", stderr); }
void OtherFault(int) { std::_Exit(7); }

TEST(StackGuardDeathTest, AnOverflowIsReportedAndEndsTheProcessWithCodeOne) {
    EXPECT_EXIT(
        {
            EXPECT_TRUE(Platform_InstallStackOverflowGuard(Report));
            std::exit(Test_OverflowStack() == 0 ? 3 : 4);
        },
        testing::ExitedWithCode(1), "overflow reported");
}

TEST(StackGuardDeathTest, OtherFaultsGoToTheHandlerInstalledBefore) {
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, OtherFault);
            Platform_InstallStackOverflowGuard(Report);
            // A second install keeps the first previous handler.
            Platform_InstallStackOverflowGuard(Report);
            *reinterpret_cast<volatile int*>(64) = 1;
            std::exit(3);
        },
        testing::ExitedWithCode(7), "");
}

}  // namespace
