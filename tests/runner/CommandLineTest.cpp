#include "runner/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Arguments() {
    std::vector<std::string> out;
    for (int i = 0; i < CommandLine_ArgumentCount(); ++i) out.emplace_back(CommandLine_Argument(i));
    return out;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine_FreeAll();
        CommandLine_SetText(&Runner_GameFile, nullptr);
    }
    void TearDown() override { SetUp(); }
};
}  // namespace

TEST_F(CommandLineTest, WordsQuotesAndValues) {
    Runner_ParseCommandLine("prog  -game \"/tmp/a dir/x.win\"\t-output out.txt a\"b\"c -exit");
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"prog", "-game", "/tmp/a dir/x.win", "-output", "out.txt",
                                                     "abc", "-exit", ""}));
    EXPECT_STREQ(Runner_GameFile, "/tmp/a dir/x.win");
    EXPECT_STREQ(g_CommandLine.outputFile, "out.txt");
    EXPECT_STREQ(g_CommandLine.exitFile, "");
}

TEST_F(CommandLineTest, EveryOptionIsRecorded) {
    Runner_ParseCommandLine(
        "p -trace -vmtrace -ext -noerrors -oldexec -noaudio -inawindow -dir d -record r -steam -software -intel "
        "-audiodebug -networkdebug -vanillaGFX -debugoutput dbg -headless -profiledump prof 12 -sleepmargin 3 "
        "-novb -compresstextures -manualvsync -nodirectinput dudurode://launch/me/ -unknown");
    const CommandLineSwitches& s = g_CommandLine;
    EXPECT_TRUE(s.trace && s.vmTrace && s.externalCallsSkipped && s.noErrors && !s.executionOn && !s.audioOn);
    EXPECT_TRUE(s.inAWindow && s.recording && !s.playback && s.steam && s.software && s.intel);
    EXPECT_EQ(s.debugOverlayFlags, 0x10u);
    EXPECT_TRUE(s.networkDebug && s.vanillaGraphics && s.headless && s.compressTextures && s.manualVsync);
    EXPECT_TRUE(s.noDirectInput);
    EXPECT_STREQ(s.directory, "d");
    EXPECT_STREQ(s.inputFile, "r");
    EXPECT_STREQ(s.debugOutputFile, "dbg");
    EXPECT_STREQ(s.profileDumpFile, "prof");
    EXPECT_EQ(s.profileDumpFrames, 12);
    EXPECT_EQ(s.sleepMargin, 3);
    EXPECT_EQ(s.vertexBufferMethod, 2);
    EXPECT_STREQ(s.launchArgs, "launch/me");
    EXPECT_EQ(Arguments().back(), "-unknown");

    // A second pass resets only the switches of the reset step.
    Runner_ParseCommandLine("p -playback pb -sleepmargin x");
    EXPECT_TRUE(s.executionOn && s.audioOn && !s.inAWindow && !s.externalCallsSkipped && !s.recording);
    EXPECT_TRUE(s.playback && s.headless && s.trace);
    EXPECT_STREQ(s.inputFile, "pb");
    EXPECT_EQ(s.sleepMargin, 0);
    EXPECT_EQ(s.debugOverlayFlags, 0u);
}

TEST_F(CommandLineTest, DebugOnlyBeforeAGameFileIsKnown) {
    Runner_ParseCommandLine("p -debug");
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 2u);
    EXPECT_TRUE(g_CommandLine.physicsAssertHook);
    CommandLine_FreeAll();
    Runner_ParseCommandLine("p -game x.win -debug");
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0u);
    EXPECT_FALSE(g_CommandLine.physicsAssertHook);
    Runner_ParseCommandLine("dudurode:plain/");
    EXPECT_STREQ(g_CommandLine.launchArgs, "plain");
}

TEST_F(CommandLineTest, LongWordsAndManyWordsStayInTheirBuffers) {
    std::string text = "p " + std::string(5000, 'x');
    for (int i = 0; i < 150; ++i) text += " w";
    text += " -headless";
    Runner_ParseCommandLine(text.c_str());
    EXPECT_EQ(CommandLine_ArgumentCount(), COMMAND_LINE_MAX_WORDS);
    EXPECT_EQ(std::string(CommandLine_Argument(1)).size(), size_t(COMMAND_LINE_WORD_BYTES - 1));
    EXPECT_TRUE(g_CommandLine.headless);
}

TEST_F(CommandLineTest, JoinQuotesWordsWithBlanks) {
    const char* argv[] = {"/bin/marrowen", "-game", "/a b/c.win", ""};
    char* text = CommandLine_Join(4, argv);
    EXPECT_STREQ(text, "/bin/marrowen -game \"/a b/c.win\" \"\"");
    Runner_ParseCommandLine(text);
    EXPECT_STREQ(Runner_GameFile, "/a b/c.win");
    EXPECT_EQ(CommandLine_ArgumentCount(), 4);
    CommandLine_SetText(&text, nullptr);
}
