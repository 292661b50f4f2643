#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Console.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string base = testing::TempDir() + "console-" + std::to_string(getpid()) + "-" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name();
        outputPath_ = base + ".output.txt";
        debugPath_ = base + ".debug.txt";
        std::remove(outputPath_.c_str());
        std::remove(debugPath_.c_str());
    }
    void TearDown() override {
        Console_SetOutputFile(nullptr);
        Console_SetDebugOutputFile(nullptr);
        Console_SetSilent(false);
        Console_SetVersion2(false);
        Console_SetDebuggerLink(nullptr);
        std::remove(outputPath_.c_str());
        std::remove(debugPath_.c_str());
    }
    // Standard output of the call.
    template <typename F>
    static std::string Printed(F&& f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    std::string outputPath_, debugPath_;
};

TEST_F(ConsoleTest, EachConsoleAppendsToItsOwnLogFile) {
    Console_SetOutputFile(outputPath_.c_str());
    const std::string out = Printed([] {
        g_DebugConsole->Output("warning %d\n", 1);
        g_OutputConsole->Output("error %d\n", 2);
        g_OutputConsole->Output("error %d\n", 3);
    });
    EXPECT_EQ(out, "warning 1\nerror 2\nerror 3\n");
    EXPECT_EQ(ReadFile(outputPath_), "error 2\nerror 3\n") << "no -debugoutput: warnings stay out of the file";

    Console_SetDebugOutputFile(debugPath_.c_str());
    Printed([] { g_DebugConsole->Output("warning %d\n", 4); });
    EXPECT_EQ(ReadFile(debugPath_), "warning 4\n");
}

TEST_F(ConsoleTest, LogTextIsCutAt4095AndWrittenUnchanged) {
    Console_SetOutputFile(outputPath_.c_str());
    const std::string longText(5000, 'z');
    std::string linked;
    static std::string* s_Linked;
    s_Linked = &linked;
    Console_SetDebuggerLink([](const char* text) { *s_Linked += text; });
    const std::string out = Printed([&] {
        g_OutputConsole->Output("%s", longText.c_str());
        g_OutputConsole->Output("%s", "100% sure %d\n");
    });
    EXPECT_EQ(out, longText + "100% sure %d\n") << "standard output gets the whole text";
    EXPECT_EQ(ReadFile(outputPath_), std::string(4095, 'z') + "100% sure %d\n");
    EXPECT_EQ(linked, std::string(4095, 'z') + "100% sure %d\n");
}

TEST_F(ConsoleTest, Version2FoldsLineBreakPairs) {
    Console_SetVersion2(true);
    EXPECT_EQ(Printed([] { g_OutputConsole->Output("a\r\nb\n\rc\rd\n"); }), "a\nb\nc\rd\n");
}

TEST_F(ConsoleTest, SilentConsolesStillWriteTheirLogs) {
    Console_SetOutputFile(outputPath_.c_str());
    Console_SetSilent(true);
    EXPECT_EQ(Printed([] { g_OutputConsole->Output("quiet\n"); }), "");
    Console_SetVersion2(true);
    EXPECT_EQ(Printed([] { g_OutputConsole->Output("still quiet\n"); }), "");
    EXPECT_EQ(ReadFile(outputPath_), "quiet\nstill quiet\n");
}

TEST_F(ConsoleTest, NullFormatPrintsNothingAndReadyIsTrue) {
    Console_SetOutputFile(outputPath_.c_str());
    void (tagIConsole::*output)(const char*, ...) = &tagIConsole::Output;
    EXPECT_EQ(Printed([&] { (g_OutputConsole->*output)(nullptr); }), "");
    EXPECT_EQ(ReadFile(outputPath_), "");
    DummyConsole dummy;
    EXPECT_TRUE(g_OutputConsole->Ready(nullptr, nullptr));
    EXPECT_TRUE(dummy.Ready(&dummy, nullptr));
}

TEST_F(ConsoleTest, TraceConsoleIsSilentUntilTurnedOn) {
    EXPECT_EQ(Printed([] { g_TraceConsole->Output("step %d\n", 1); }), "");
    Console_EnableTrace();
    Console_SetDebugOutputFile(debugPath_.c_str());
    EXPECT_EQ(Printed([] { g_TraceConsole->Output("step %d\n", 2); }), "step 2\n");
    EXPECT_EQ(ReadFile(debugPath_), "step 2\n");
}

}  // namespace
