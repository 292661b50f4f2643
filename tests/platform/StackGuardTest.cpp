#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/StackGuard.h"

namespace {

volatile int g_Limit = 1 << 30;

// Deep enough to overflow any stack; the frame is kept by the volatile use.
int Recurse(int depth) {
    volatile char frame[512];
    frame[depth % 512] = static_cast<char>(depth);
    if (depth >= g_Limit) return frame[0];
    return Recurse(depth + 1) + frame[depth % 512];
}

void Report() { std::fputs("overflow reported\n", stderr); }
void OtherFault(int) { std::_Exit(7); }

TEST(StackGuardDeathTest, AnOverflowIsReportedAndEndsTheProcessWithCodeOne) {
    EXPECT_EXIT(
        {
            EXPECT_TRUE(Platform_InstallStackOverflowGuard(Report));
            std::exit(Recurse(0) == 0 ? 3 : 4);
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
