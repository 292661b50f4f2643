#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Error.h"
#include "core/ErrorReport.h"
#include "runner/CommandLine.h"
#include "runner/StackOverflow.h"
#include "support/Overflow.h"

namespace {

std::string g_Reported;
bool g_ReportedFatal = false;

void CaptureError(const char* message, bool abort) {
    g_Reported = message;
    g_ReportedFatal = abort;
}

TEST(StackOverflow, HeadlessReportIsTheFatalErrorNamingTheRunningCode) {
    const ErrorHooks hooks = {CaptureError, nullptr, nullptr};
    Error_SetHooks(&hooks);
    const bool headless = g_CommandLine.headless;
    g_CommandLine.headless = true;
    StackTraceRecord event, script;
    StackTrace_Push(&event, "gml_Object_Unit_Step_0", 3);
    StackTrace_Push(&script, "gml_Script_walk", 11);
    Runner_ReportStackOverflow();
    EXPECT_EQ(g_Reported, "Stack overflow detected - gml_Script_walk");
    EXPECT_TRUE(g_ReportedFatal);
    StackTrace_Pop(&script);
    StackTrace_Pop(&event);
    g_CommandLine.headless = headless;
    Error_SetHooks(nullptr);
}

TEST(StackOverflowDeathTest, ARecursingScriptEndsTheGameWithItsName) {
    EXPECT_EXIT(
        {
            g_CommandLine.headless = false;
            Runner_InstallStackOverflowGuard();
            StackTraceRecord script;
            StackTrace_Push(&script, "gml_Script_deep", -1);
            std::exit(Test_OverflowStack() == 0 ? 3 : 4);
        },
        testing::ExitedWithCode(1), "Stack overflow\\.\\.\\.\n\ngml_Script_deep");
}

}  // namespace
