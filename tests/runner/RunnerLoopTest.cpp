// The whole runner in the test process: start-up, the first room, the step
// order, room changes, restart and the end of the game, on builder-made
// data files played by a test game module.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestGame.h"
#include "core/Console.h"
#include "core/DsList.h"
#include "core/DsTables.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "runner/CommandLine.h"
#include "runner/RoomState.h"
#include "runner/Runner.h"
#include "runner/RunnerErrors.h"
#include "vm/GameLink.h"
#include "vm/BuiltinFunction.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Room.h"

using TestGame::g_Actions;
using TestGame::g_Log;

namespace {
EventDesc Event(int32_t type, int32_t sub = 0) { return {type, sub, {}, ""}; }

// Object "A" with the step events, an alarm and the room and game events;
// rooms "First" (one A, creation code) and "Second" (one A).
GameDescription Game() {
    GameDescription d;
    d.objects.resize(1);
    ObjectDesc& a = d.objects[0];
    a.name = "A";
    a.events = {Event(0), Event(3, 1), Event(3, 0), Event(3, 2), Event(2, 0),
                Event(7, 2), Event(7, 3), Event(7, 4), Event(7, 5)};
    d.rooms.resize(2);
    d.rooms[0].name = "First";
    d.rooms[0].creationCode = "tsl_Room_First_Create";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("A");
    d.rooms[1].name = "Second";
    d.rooms[1].instances.push_back({});
    d.rooms[1].instances[0].object = ResourceRef::Named("A");
    return d;
}

int s_Steps = 0;

class RunnerLoop : public ::testing::Test {
protected:
    void SetUp() override {
        g_Log.clear();
        g_Actions.clear();
        s_Steps = 0;
    }
    void TearDown() override { g_Actions.clear(); }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log with instance ids removed.
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const std::string& s : g_Log) out.push_back(s.substr(0, s.find('@')));
    return out;
}
}  // namespace

TEST_F(RunnerLoop, HeadlessEndsOnceTheFirstRoomsCreationCodeRan) {
    std::remove("trace.txt");
    EXPECT_EQ(TestGame::Play(Game(), {"-headless", "-debugoutput", "trace.txt"}), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"tsl_Object_A_Create_0", "tsl_Object_A_Other_2",
                                                 "tsl_Room_First_Create"}));
    // The whole start-up trace went to the file.
    const std::string trace = ReadFile("trace.txt");
    for (const char* line : {"Create Error Form\n", "RunnerLoadGame: ", "Get Resolution\n", "Create Window\n",
                             "Init Graphics\n", "LoadGameData()\n", "Process Chunk: ROOM", "Object_Prepare() \n",
                             "Finished PrepareGame() \n", "Run_Start\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    std::remove("trace.txt");
}

TEST_F(RunnerLoop, OutputFileGetsTheOutputConsolesLinesAndStandardOutputNothing) {
    std::remove("output.txt");
    g_Actions["tsl_Room_First_Create"] = [](CInstance*) { g_OutputConsole->Output("from the game %d\n", 7); };
    testing::internal::CaptureStdout();
    EXPECT_EQ(TestGame::Play(Game(), {"-headless", "-output", "output.txt"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(ReadFile("output.txt").find("from the game 7\n"), std::string::npos);
    std::remove("output.txt");
}

TEST_F(RunnerLoop, StagesRunInOrderAndAPendingEndStopsTheStep) {
    g_Actions["tsl_Object_A_Step_0"] = [](CInstance*) {
        if (++s_Steps == 2) g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    const std::vector<std::string> expected = {
        "tsl_Object_A_Create_0", "tsl_Object_A_Other_2", "tsl_Room_First_Create", "tsl_Object_A_Other_4",
        "tsl_Object_A_Step_1",   "tsl_Object_A_Step_0",  "tsl_Object_A_Step_2",   "tsl_Object_A_Step_1",
        "tsl_Object_A_Step_0",   "tsl_Object_A_Other_5", "tsl_Object_A_Other_3"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RunnerLoop, RoomChangeInBeginStepSkipsTheRestOfTheStep) {
    g_Actions["tsl_Object_A_Step_1"] = [](CInstance*) {
        if (g_CurrentRoomIndex == 0)
            g_PendingRoom = 1;
        else if (++s_Steps == 2)
            g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    const std::vector<std::string> expected = {
        "tsl_Object_A_Create_0", "tsl_Object_A_Other_2", "tsl_Room_First_Create", "tsl_Object_A_Other_4",
        "tsl_Object_A_Step_1",  // asks for room 1: no Step, no End Step
        "tsl_Object_A_Other_5", "tsl_Object_A_Create_0", "tsl_Object_A_Other_4",
        "tsl_Object_A_Step_1",   "tsl_Object_A_Step_0",  "tsl_Object_A_Step_2",
        "tsl_Object_A_Step_1",   "tsl_Object_A_Other_5", "tsl_Object_A_Other_3"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RunnerLoop, RestartRunsGameEndThenAFreshGameStart) {
    g_Actions["tsl_Object_A_Step_0"] = [](CInstance*) {
        ++s_Steps;
        if (s_Steps == 1) g_PendingRoom = ROOM_RESTART_GAME;
        if (s_Steps == 2) g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    const std::vector<std::string> start = {"tsl_Object_A_Create_0", "tsl_Object_A_Other_2",
                                            "tsl_Room_First_Create", "tsl_Object_A_Other_4"};
    std::vector<std::string> expected = start;
    // The restart asked for in Step: End Step does not run.
    expected.insert(expected.end(), {"tsl_Object_A_Step_1", "tsl_Object_A_Step_0", "tsl_Object_A_Other_5",
                                     "tsl_Object_A_Other_3"});
    expected.insert(expected.end(), start.begin(), start.end());
    expected.insert(expected.end(), {"tsl_Object_A_Step_1", "tsl_Object_A_Step_0", "tsl_Object_A_Other_5",
                                     "tsl_Object_A_Other_3"});
    EXPECT_EQ(Names(), expected);
}

TEST_F(RunnerLoop, ContainersLeftByTheGameAreDestroyedWhenTheRunnerShutsDown) {
    int32_t list = -1;
    g_Actions["tsl_Object_A_Step_0"] = [&list](CInstance*) {
        list = DS_ReserveIndex(&g_DsListTable);
        g_DsListTable.items[list] = new CDS_List();
        g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    ASSERT_GE(list, 0);
    EXPECT_EQ(DS_ListAt(list), nullptr);
}

TEST_F(RunnerLoop, AlarmsCountDownOnlyInTheirObjectsAndFireAtZero) {
    g_Actions["tsl_Object_A_Create_0"] = [](CInstance* self) { self->SetAlarm(0, 3); };
    g_Actions["tsl_Object_A_Step_2"] = [](CInstance*) {
        if (++s_Steps == 4) g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    // Steps 1 and 2 count down; the third alarm stage fires.
    std::vector<std::string> names = Names();
    int endSteps = 0;
    for (const std::string& n : names) {
        if (n == "tsl_Object_A_Step_2") ++endSteps;
        if (n == "tsl_Object_A_Alarm_0") break;
    }
    EXPECT_EQ(endSteps, 2);
    EXPECT_EQ(TestGame::Matching("tsl_Object_A_Alarm_0").size(), 1u);
}

TEST_F(RunnerLoop, PersistentInstancesAndRoomsKeepTheirState) {
    GameDescription d = Game();
    d.objects[0].persistent = true;
    d.rooms[1].persistent = true;
    d.objects.push_back({});
    d.objects[1].name = "B";
    d.objects[1].events = {Event(0)};
    d.rooms[1].instances[0].object = ResourceRef::Named("B");
    // First -> Second -> First -> Second, then the end.
    g_Actions["tsl_Object_A_Step_0"] = [](CInstance*) {
        ++s_Steps;
        if (s_Steps <= 3) g_PendingRoom = s_Steps % 2;
        if (s_Steps == 4) g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(d), 0);
    // One A carried everywhere with its id; First's own A is created on
    // each fresh entry but the carried one takes its place; B is created
    // once, its persistent room keeps it.
    EXPECT_EQ(TestGame::Matching("tsl_Object_B_Create_0").size(), 1u);
    std::vector<std::string> steps = TestGame::Matching("tsl_Object_A_Step_0");
    ASSERT_EQ(steps.size(), 4u);
    for (const std::string& s : steps) EXPECT_EQ(s, steps[0]);
}

TEST_F(RunnerLoop, BadDataFilesEndWithExitCodeOne) {
    BuildResult good = Builder_Build(Game());
    auto damaged = [&](auto change) {
        BuildResult r = good;
        change(r.bytes);
        return TestGame::PlayBytes(r, {"-headless"});
    };
    EXPECT_EQ(damaged([](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }), 1);
    EXPECT_EQ(damaged([](std::vector<uint8_t>& b) { b[4] ^= 1; }), 1);
    EXPECT_EQ(damaged([](std::vector<uint8_t>& b) { std::memcpy(b.data() + 8, "GEN9", 4); }), 1);
    EXPECT_EQ(damaged([](std::vector<uint8_t>& b) {
                  // The room list's count, far past the end.
                  for (size_t at = 8; at + 8 <= b.size();) {
                      uint32_t length;
                      std::memcpy(&length, b.data() + at + 4, 4);
                      if (!std::memcmp(b.data() + at, "ROOM", 4)) {
                          const uint32_t huge = 0x01000000;
                          std::memcpy(b.data() + at + 8, &huge, 4);
                      }
                      at += 8 + length;
                  }
              }),
              1);
    GameDescription noRooms = Game();
    noRooms.general.roomOrderGiven = true;
    EXPECT_EQ(TestGame::Play(noRooms, {"-headless"}), 1);
    EXPECT_TRUE(g_Log.empty());
}

namespace {
// The messages the runner shows (printed on standard error even headless).
std::vector<std::string> s_Shown;
void Collect(const char* text) { s_Shown.emplace_back(text); }

// Renames the first chunk with the tag to one the runner skips ("DAFL") and
// appends an empty chunk with the tag: every offset stays where it was.
void EmptyChunk(std::vector<uint8_t>& b, const char* tag) {
    for (size_t at = 8; at + 8 <= b.size();) {
        uint32_t length;
        std::memcpy(&length, b.data() + at + 4, 4);
        if (!std::memcmp(b.data() + at, tag, 4)) {
            std::memcpy(b.data() + at, "DAFL", 4);
            break;
        }
        at += 8 + length;
    }
    b.insert(b.end(), tag, tag + 4);
    b.insert(b.end(), 4, 0);
    const uint32_t form = uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &form, 4);
}

uint32_t ChunkBody(const std::vector<uint8_t>& b, const char* tag) {
    for (size_t at = 8; at + 8 <= b.size();) {
        uint32_t length;
        std::memcpy(&length, b.data() + at + 4, 4);
        if (!std::memcmp(b.data() + at, tag, 4)) return uint32_t(at + 8);
        at += 8 + length;
    }
    return 0;
}

int RunArgs(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return Runner_Main(int(argv.size()), argv.data(), [](GameLink* link) {
        link->stackTraceHead = &g_StackTraceHead;
        return link;
    });
}
}  // namespace

// Each way a data file cannot be played ends with exit code 1 and says why,
// headless too (before, several of them printed nothing at all).
TEST_F(RunnerLoop, BadDataFilesSayWhy) {
    const BuildResult good = Builder_Build(Game());
    const auto shown = g_RunnerDialogs.showMessage;
    g_RunnerDialogs.showMessage = Collect;
    auto expectRefused = [&](BuildResult r, const char* because) {
        s_Shown.clear();
        EXPECT_EQ(TestGame::PlayBytes(r, {"-headless"}), 1) << because;
        std::string all;
        for (const std::string& m : s_Shown) all += m + "\n";
        EXPECT_NE(all.find(because), std::string::npos) << all;
    };
    BuildResult r = good;
    EmptyChunk(r.bytes, "GEN8");
    expectRefused(r, "it has no header");
    r = good;
    EmptyChunk(r.bytes, "ROOM");
    expectRefused(r, "it has no rooms");
    r = good;
    r.bytes[ChunkBody(r.bytes, "GEN8") + 1] = 0;
    expectRefused(r, "format version is 0");
    r = good;
    const uint32_t ninetyNine = 99;
    std::memcpy(r.bytes.data() + ChunkBody(r.bytes, "GEN8") + 132, &ninetyNine, 4);
    expectRefused(r, "the first room of the room order, 99, does not exist");
    for (uint32_t side : {0u, 0x80000000u, 16385u}) {
        r = good;
        std::memcpy(r.bytes.data() + ChunkBody(r.bytes, "GEN8") + 60, &side, 4);
        expectRefused(r, "the header asks for a window of");
    }
    r = good;
    const uint32_t empty = 0;
    std::memcpy(r.bytes.data() + ChunkBody(r.bytes, "GEN8") + 128, &empty, 4);
    expectRefused(r, "the room order is empty");

    // Files that are not data files at all.
    const std::string folder = TestGame::Directory();
    std::ofstream(folder + "/game.json") << "{\"rooms\": [{\"name\": \"R\"}]}\n";
    const struct {
        std::string path;
        const char* because;
    } files[] = {{folder + "/no-such.win", "there is no such file"},
                 {folder, "it is a folder"},
                 {folder + "/game.json", "build it with marrowen-build"}};
    for (const auto& f : files) {
        s_Shown.clear();
        EXPECT_EQ(RunArgs({"marrowen-runner", "-game", f.path, "-headless"}), 1) << f.path;
        std::string all;
        for (const std::string& m : s_Shown) all += m + "\n";
        EXPECT_NE(all.find(f.because), std::string::npos) << all;
    }
    g_RunnerDialogs.showMessage = shown;
}

// Files shipped flat ("a@b" for "a/b") are unpacked in the game's own
// directory only: the folder the runner was started from is the user's.
TEST_F(RunnerLoop, OnlyTheGamesOwnDirectoryIsUnflattened) {
    namespace fs = std::filesystem;
    TestGame::Play(Game(), {"-headless"});  // makes the game's directory
    const fs::path game = TestGame::Directory();
    const fs::path user = game.parent_path() / (game.filename().string() + "-user");
    fs::create_directories(user);
    const fs::path previous = fs::current_path();
    fs::current_path(user);
    std::ofstream(user / "me@example.com") << "mine";
    std::ofstream(game / "levels@one.txt") << "level";
    EXPECT_EQ(RunArgs({"marrowen-runner", "-game", (game / "nosuch.win").string(), "-headless"}), 1);
    EXPECT_TRUE(fs::exists(user / "me@example.com"));
    EXPECT_EQ(TestGame::Play(Game(), {"-headless"}), 0);
    EXPECT_TRUE(fs::exists(user / "me@example.com"));
    EXPECT_FALSE(fs::exists(user / "me"));
    EXPECT_TRUE(fs::exists(game / "levels" / "one.txt"));
    EXPECT_FALSE(fs::exists(game / "levels@one.txt"));
    fs::current_path(previous);
    fs::remove_all(user);
    fs::remove_all(game / "levels");
}

TEST_F(RunnerLoop, OptionsIniBesideTheDataFileIsRead) {
    TestGame::Play(Game(), {"-headless"});  // makes the directory
    std::ofstream(TestGame::Directory() + "/options.ini") << "[Windows]\nSleepMargin=4\n[DEFAULT]\nTrace=1\n";
    static int margin = -1;
    static bool trace = false;
    g_Actions["tsl_Object_A_Create_0"] = [](CInstance*) {
        margin = g_CommandLine.sleepMargin;
        trace = g_CommandLine.trace;
    };
    EXPECT_EQ(TestGame::Play(Game(), {"-headless"}), 0);
    EXPECT_EQ(margin, 4);
    EXPECT_TRUE(trace);
    std::remove((TestGame::Directory() + "/options.ini").c_str());
}

TEST_F(RunnerLoop, ALaunchedGameReturnsToTheGameThatLaunchedIt) {
    GameDescription a = Game(), b = Game();
    a.rooms[0].caption = "A";
    b.rooms[0].caption = "B";
    static std::string other;
    static std::vector<std::string> captions;
    captions.clear();
    // B goes beside A; both have the same code table, so one module plays both.
    TestGame::Play(a, {"-headless"});
    other = TestGame::Directory() + "/other.win";
    BuildResult built = Builder_Build(b);
    std::ofstream(other, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()), static_cast<std::streamsize>(built.bytes.size()));
    g_Log.clear();
    g_Actions["tsl_Object_A_Step_0"] = [](CInstance*) {
        captions.push_back(g_CurrentRoom->caption);
        if (captions.size() == 1)
            Runner_RequestLaunch(other.c_str(), nullptr);
        else
            g_PendingRoom = ROOM_END_GAME;
    };
    EXPECT_EQ(TestGame::Play(a), 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_FALSE(Runner_LaunchPending());
}

namespace {
void CallWithReal(CInstance* self, const char* name, double arg) {
    int32_t id = -1;
    ASSERT_TRUE(Builtin_FindFunction(name, &id)) << name;
    RValue value = Value_Real(arg);
    RValue* args[] = {&value};
    RValue result = Value_Real(0);
    Builtin_CallByIndex(self, self, &result, 1, id, args);
}

int32_t s_Buffer = -1;
int32_t s_RoomAfterLoad = -1, s_ScoreAfterLoad = -1;
}  // namespace

TEST_F(RunnerLoop, AGameLoadedFromABufferReplacesTheRoomAtTheNextStepsStart) {
    g_Actions["tsl_Object_A_Step_0"] = [](CInstance* self) {
        switch (++s_Steps) {
            case 1:  // in First: save, then go to Second
                s_Buffer = Buffer_Create(64, BUFFER_GROW, 1);
                g_GameGlobals.score = 5;
                CallWithReal(self, "game_save_buffer", s_Buffer);
                g_PendingRoom = 1;
                break;
            case 2:  // in Second: the load stops this step
                g_GameGlobals.score = 9;
                CallWithReal(self, "game_load_buffer", s_Buffer);
                break;
            default:
                s_RoomAfterLoad = g_CurrentRoomIndex;
                s_ScoreAfterLoad = g_GameGlobals.score;
                g_PendingRoom = ROOM_END_GAME;
        }
    };
    EXPECT_EQ(TestGame::Play(Game()), 0);
    EXPECT_EQ(s_RoomAfterLoad, 0);
    EXPECT_EQ(s_ScoreAfterLoad, 5);
    // Second's End Step did not run after the load was asked for; First's
    // instance came back from the saved game without a Create event.
    const std::vector<std::string> names = Names();
    const std::vector<std::string> tail(names.end() - 6, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"tsl_Object_A_Step_1", "tsl_Object_A_Step_0", "tsl_Object_A_Step_1",
                                              "tsl_Object_A_Step_0", "tsl_Object_A_Other_5",
                                              "tsl_Object_A_Other_3"}));
}
