#include "core/Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ErrStreamConsole.h"
#include "core/ErrorReport.h"
#include "core/VMFrame.h"
#include "support/ErrorCapture.h"

namespace {

TEST(Error, CaughtErrorsAreNeitherFormattedNorShown) {
    ErrorCapture errors;
    g_ErrorsCaught = true;
    g_ErrorPending = false;
    const char notText[1] = {'x'};  // formatting it would read past its end
    Error_Runtime("%s", notText);
    EXPECT_TRUE(g_ErrorPending);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(errors.GameEndRequests(), 0);
    g_ErrorsCaught = false;
    g_ErrorPending = false;
}

TEST(Error, LongMessageIsCutTo1023Bytes) {
    ErrorCapture errors;
    const std::string longText(2000, 'x');
    Error_Runtime("%s", longText.c_str());
    EXPECT_EQ(errors.Only(), longText.substr(0, 1023));
    EXPECT_EQ(errors.GameEndRequests(), 1);  // a launched game ends instead of the process
}

TEST(Error, VMErrorWhileCaughtEndsTheRun) {
    int32_t words[5] = {0, 1, 2, 3, 4};
    VMFrame frame{};
    frame.codeSize = 16;
    frame.pc = 4;
    frame.callDepth = 3;
    frame.wordIndexTable = words;
    g_ErrorsCaught = true;
    g_ErrorPending = false;
    Error_RuntimeVM(&frame, "DoAdd :1: bad");
    EXPECT_TRUE(g_ErrorPending);
    EXPECT_EQ(frame.pc, 16);
    EXPECT_EQ(frame.nextIndex, 4);
    EXPECT_EQ(frame.callDepth, 0);
    g_ErrorsCaught = false;

    ErrorCapture errors;  // not caught: the pending flag is still set first
    g_ErrorPending = false;
    Error_RuntimeVM(&frame, "call to non-existent script\n");
    EXPECT_TRUE(g_ErrorPending);
    EXPECT_EQ(errors.Only(), "call to non-existent script\n");
    g_ErrorPending = false;
}

TEST(Error, CallStackListsEveryRecordFromTheInnermost) {
    StackTraceScope outer("tsl_Object_obj_player_Step_0", 12);
    StackTraceScope middle("tsl_Script_attack", 4);
    StackTraceScope inner("draw_sprite", -1);
    TErrStreamConsole out;
    ErrorReport_WriteCallStack(&out);
    const std::string rule(ERROR_REPORT_RULE_WIDTH, '-');
    EXPECT_EQ(std::string(out.text), rule + "\n" +
                                         "called from - draw_sprite\n"
                                         "called from - tsl_Script_attack (line 4)\n"
                                         "called from - tsl_Object_obj_player_Step_0 (line 12)\n");
}

TEST(Error, StackTraceScopeRestoresTheHeadOnUnwind) {
    StackTraceRecord* before = g_StackTraceHead;
    try {
        StackTraceScope scope("tsl_Script_throws", 1);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(g_StackTraceHead, before);
}

TEST(Error, FatalErrorPrintsTheFramedReportAndExitsWithOne) {
    EXPECT_EXIT(
        {
            StackTraceScope scope("tsl_Script_fails", 7);
            Error_Runtime("unable to add a number to string");
        },
        ::testing::ExitedWithCode(1),
        "#{92}\nFATAL ERROR\n\n\nunable to add a number to string\n#{92}\n-{92}\ncalled from - tsl_Script_fails "
        "\\(line 7\\)\n");
}

TEST(Error, FatalByteCodeErrorExitsWithMinusOne) {
    EXPECT_EXIT(Error_RuntimeVM(nullptr, "DoDiv :: Divide by zero"), ::testing::ExitedWithCode(255),
                "DoDiv :: Divide by zero");
}

TEST(ErrStreamConsole, GrowsByEachPieceAndAKilobyteOnceFull) {
    TErrStreamConsole console;
    EXPECT_TRUE(console.Ready(nullptr, nullptr));
    EXPECT_EQ(console.capacity, 102400u);
    EXPECT_STREQ(console.text, "");
    const std::string piece(1000, 'a');
    uint32_t last = console.capacity;
    int grows = 0;
    for (int i = 0; i < 200; ++i) {
        console.Output("%s", piece.c_str());
        if (console.capacity != last) {
            EXPECT_EQ(console.capacity - last, 2024u);
            last = console.capacity;
            ++grows;
        }
    }
    EXPECT_EQ(std::strlen(console.text), 200000u);
    EXPECT_GT(grows, 40);
}

TEST(ErrStreamConsole, EachOutputIsCutTo16383Bytes) {
    TErrStreamConsole console;
    const std::string big(20000, 'b');
    console.Output("%s", big.c_str());
    EXPECT_EQ(std::strlen(console.text), 16383u);
}

}  // namespace
