// A game whose every event is byte code, built by the builder from its
// description and assembly, played by the runner with no game module.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestGame.h"
#include "builder/Builder.h"
#include "support/SourceTree.h"

namespace {

BuildResult BuildBounce() {
    const std::string dir = SourceDir() + "/assets/bytecode";
    return Builder_Build(Description_FromJson(TestGame::ReadFile(dir + "/bounce.json"), dir));
}

TEST(ByteCodeGame, PlaysToItsEndWithNoGameModule) {
    std::remove("bytecode-debug.txt");
    const BuildResult built = BuildBounce();
    const int code = TestGame::PlayByteCode(built, {"-debugoutput", "bytecode-debug.txt"});
    EXPECT_EQ(code, 0);
    // show_debug_message writes to the debug console.
    const std::string out = TestGame::ReadFile("bytecode-debug.txt");
    // The ball met the wall (a collision event in byte code that destroyed
    // it through a with-block), left the court, and the hall ended the game.
    EXPECT_NE(out.find("bump\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("bump\n"), out.rfind("bump\n")) << out;
    EXPECT_NE(out.find("hall, visits 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("the end\n"), std::string::npos) << out;
}

TEST(ByteCodeGame, TraceListsTheInstructionsItRuns) {
    const BuildResult built = BuildBounce();
    std::remove("bytecode-trace.txt");
    EXPECT_EQ(TestGame::PlayByteCode(built, {"-trace", "-debugoutput", "bytecode-trace.txt"}), 0);
    const std::string trace = TestGame::ReadFile("bytecode-trace.txt");
    EXPECT_NE(trace.find("script = ender_step\n"), std::string::npos);
    EXPECT_NE(trace.find("pop.v.v $bumps$"), std::string::npos) << trace.substr(0, 2000);
}

TEST(ByteCodeGame, AnErrorInByteCodeNamesItsLine) {
    GameDescription d;
    d.objects.resize(1);
    d.objects[0].name = "A";
    d.objects[0].events.push_back({0, 0, {}, "a_create"});
    d.rooms.resize(1);
    d.rooms[0].name = "R";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("A");
    d.byteCode = ".code a_create\n    push.d 1\n    push.i 1\n    push.i 0\n    div.i.i\n";
    std::remove("bytecode-out.txt");
    // The interpreter's errors end the process with -1.
    EXPECT_EQ(TestGame::PlayByteCode(Builder_Build(d), {"-output", "bytecode-out.txt"}), -1);
    const std::string out = TestGame::ReadFile("bytecode-out.txt");
    EXPECT_NE(out.find("DoDiv :: Divide by zero"), std::string::npos) << out;
    EXPECT_NE(out.find(" at a_create (line 5) -     div.i.i"), std::string::npos) << out;
}

TEST(ByteCodeGame, ByteCodeTheVerifierRefusesEndsTheLoadWithItsReason) {
    GameDescription d;
    d.objects.resize(1);
    d.objects[0].name = "A";
    d.objects[0].events.push_back({0, 0, {}, "a_create"});
    d.rooms.resize(1);
    d.rooms[0].name = "R";
    d.byteCode = ".code a_create\n    popz.v\n";
    std::remove("bytecode-refused.txt");
    EXPECT_EQ(TestGame::PlayByteCode(Builder_Build(d), {"-output", "bytecode-refused.txt"}), 1);
    const std::string out = TestGame::ReadFile("bytecode-refused.txt");
    EXPECT_NE(out.find("byte code of a_create refused: a pop below the frame's part of the stack (at byte 0)"),
              std::string::npos)
        << out;
}

}  // namespace

namespace {

TEST(ByteCodeGame, ProfileDumpReportsTheRunAtExit) {
    const BuildResult built = BuildBounce();
    const std::string path = std::filesystem::temp_directory_path().string() + "/marrowen-profile-test.txt";
    std::remove(path.c_str());
    // An interval of 0 writes no periodic report, only the one at exit.
    EXPECT_EQ(TestGame::PlayByteCode(built, {"-profiledump", path, "0"}), 0);
    const std::string report = TestGame::ReadFile(path);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind(TestGame::DataPath() + " (Linux)\n\n", 0), 0u) << report;
    EXPECT_NE(report.find("Frame Count:                   "), std::string::npos) << report;
    EXPECT_NE(report.find("Average frame time(ms):"), std::string::npos);
    EXPECT_NE(report.find("CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n"),
              std::string::npos)
        << report;
    // Sections, code runs and built-in calls each have their row, once.
    for (const char* row : {"\n[DoAStep] ", "\n[HandleStep] ", "\nball_step ", "\nshow_debug_message "}) {
        EXPECT_NE(report.find(row), std::string::npos) << row << "\n" << report;
        EXPECT_EQ(report.find(row), report.rfind(row)) << row;
    }
    std::remove(path.c_str());
}

}  // namespace
