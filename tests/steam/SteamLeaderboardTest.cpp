#include "SteamTestUtil.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"

TEST_F(SteamTest, UploadsAndDownloadsWaitForTheBoardAndArriveAsEvents) {
    const StandInEntry entries[] = {{77, 1, 500, 2}, {1234, 2, 300, 0}};
    Start();
    Control().addBoard("hiscores", entries, 2);
    ConsoleCapture console;
    // Both wait for the one find; the forced upload is sent with method 1.
    EXPECT_EQ(CallBuiltin("steam_upload_score_ext", {S("hiscores"), R(41), R(1)}).Real(), 1);
    const double id = CallBuiltin("steam_download_scores", {S("hiscores"), R(1), R(10)}).Real();
    EXPECT_EQ(CallBuiltin("steam_upload_score", {S("hiscores"), R(40)}).Real(), 2);
    EXPECT_NE(Log().find("find board hiscores\n"), std::string::npos);
    EXPECT_EQ(Log().find("find board hiscores\n"), Log().rfind("find board hiscores\n"));
    EXPECT_TRUE(Step().empty());
    // Newest first.
    const std::string log = Log();
    EXPECT_LT(log.find("upload 5001 method=1 score=40"), log.find("download board 5001 0 1 10"));
    EXPECT_LT(log.find("download board 5001 0 1 10"), log.find("upload 5001 method=1 score=41"));
    EXPECT_NE(console.Debug().find("found leaderboard: hiscores\nSending queued LB post: hiscores, 40 \n"
                                   "Sending queued LB get: hiscores, " +
                                   std::to_string(int(id)) + ", 0, 1, 10 \n"),
              std::string::npos);
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 3u);
    std::map<std::string, SteamEvent> byPost;
    SteamEvent d;
    for (const SteamEvent& e : events) {
        if (e["event_type"] == "leaderboard_upload")
            byPost[e["post_id"]] = e;
        else
            d = e;
    }
    // Odd scores changed the board in the stand-in.
    EXPECT_EQ(byPost["2"]["score"], "40");
    EXPECT_EQ(byPost["2"]["updated"], "0");
    EXPECT_EQ(byPost["1"]["updated"], "1");
    EXPECT_EQ(byPost["1"]["lb_name"], "hiscores");
    EXPECT_EQ(byPost["1"]["success"], "1");
    EXPECT_EQ(d["event_type"], "leaderboard_download");
    EXPECT_EQ(d["id"], std::to_string(int(id)));
    EXPECT_EQ(d["status"], "0");
    EXPECT_EQ(d["num_entries"], "2");
    EXPECT_EQ(d["entries"],
              "{\n\"entries\": [\n{ \"name\":\"Quo\\\"te\\\\d\" , \"score\":500 , \"rank\":1, "
              "\"data\":\"AQAAAAIAAAA=\" },\n"
              "{ \"name\":\"Player1234\" , \"score\":300 , \"rank\":2 }\n]}");

    // Once found, a forced upload goes at once with method 2.
    CallBuiltin("steam_upload_score_ext", {S("hiscores"), R(9), R(1)});
    EXPECT_NE(Log().find("upload 5001 method=2 score=9"), std::string::npos);
}

TEST_F(SteamTest, MissingBoardsDropTheirQueue) {
    Start();
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_upload_score", {S("nope"), R(1)}).Real(), 1);
    const double id = CallBuiltin("steam_download_friends_scores", {S("nope")}).Real();
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);  // the download ends; the upload vanishes
    EXPECT_EQ(events[0]["id"], std::to_string(int(id)));
    EXPECT_EQ(events[0]["status"], "-1");
    EXPECT_EQ(events[0]["lb_name"], "0");
    EXPECT_EQ(events[0]["entries"], "0");
    EXPECT_NE(console.Debug().find("Failed to find leaderboard \"nope\"\n"), std::string::npos);
    // The record went: the next use of the name starts a new find.
    Control().clearLog();
    CallBuiltin("steam_download_scores_around_user", {S("nope"), R(-2), R(2)});
    EXPECT_NE(Log().find("find board nope"), std::string::npos);
}

TEST_F(SteamTest, CreateRetriesOnIoFailureAndEmptyBoardsHaveNoEntries) {
    StandInConfig config;
    config.ioFailures = 1;
    Start(config);
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {S("new"), R(2), R(1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {S("new"), R(2), R(1)}).Real(), 1);
    const double id = CallBuiltin("steam_download_scores", {S("new"), R(1), R(5)}).Real();
    Step();
    EXPECT_NE(console.Debug().find("IO Error finding leaderboard \"new\" - retrying\n"), std::string::npos);
    Step();
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], std::to_string(int(id)));
    EXPECT_EQ(events[0]["num_entries"], "0");
    EXPECT_EQ(events[0]["entries"], "{\n\"entries\": [\n]}");
    const std::string log = Log();
    size_t creates = 0;
    for (size_t at = 0; (at = log.find("find or create board new 2 1", at)) != std::string::npos; ++at)
        ++creates;
    EXPECT_EQ(creates, 2u);  // the first and its retry
}

TEST_F(SteamTest, ScoreDetailsComeFromTheBufferPosition) {
    StandInEntry none{};
    Start();
    Control().addBoard("b", &none, 0);
    CallBuiltin("steam_create_leaderboard", {S("b"), R(1), R(1)});
    Step();
    struct Case {
        int32_t position;
        const char* words;
        bool truncated;
    };
    const Case cases[] = {{0, "words=0\n", false},
                          {1, "words=1 7\n", false},
                          {3, "words=1 7\n", false},
                          {300, "words=64", true}};
    for (const Case& c : cases) {
        const int32_t buffer = Buffer_Create(512, BUFFER_GROW, 1);
        IBuffer* b = Buffer_Get(buffer);
        b->GetData()[0] = 7;
        b->position = c.position;
        ConsoleCapture console;
        Control().clearLog();
        CallBuiltin("steam_upload_score_buffer", {S("b"), R(4), R(buffer)});
        EXPECT_NE(Log().find(c.words), std::string::npos) << c.position << ": " << Log();
        EXPECT_EQ(console.Debug().find("truncated to max of 256 bytes") != std::string::npos, c.truncated);
        Buffer_Delete(buffer);
    }
    ConsoleCapture console;
    CallBuiltin("steam_upload_score_buffer", {S("b"), R(4), R(900)});
    EXPECT_EQ(console.Debug(), "buffer index 900 does not exist - no data will be uploaded\n");
}

TEST_F(SteamTest, LoggedOffRefusesBoards) {
    StandInConfig config;
    config.loggedOn = false;
    Start(config);
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {S("b"), R(1), R(1)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_upload_score", {S("b"), R(1)}).Real(), -1);
    EXPECT_EQ(CallBuiltin("steam_download_scores", {S("b"), R(1), R(2)}).Real(), -1);
    EXPECT_EQ(console.Debug(),
              "Create leaderboard failed: must be logged on\nUpload score failed: must be logged on\n"
              "Download scores failed: must be logged on\n");
}
