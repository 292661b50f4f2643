#include <fstream>

#include "SteamTestUtil.h"
#include "files/FileLocations.h"

TEST_F(SteamTest, CloudFilesWriteReadAndSize) {
    const std::filesystem::path save = root / "save", game = root / "game";
    std::filesystem::create_directories(save);
    std::filesystem::create_directories(game);
    File_SetSaveArea(save.c_str());
    File_SetGameDirectory(game.c_str());
    std::ofstream(save / "local.txt") << "from save";
    std::ofstream(game / "local.txt") << "from game";
    Start();
    // The size never reaches past the text and its zero.
    EXPECT_EQ(CallBuiltin("steam_file_write", {S("a.txt"), S("hello"), R(100)}).Real(), 1);
    EXPECT_NE(Log().find("before write a.txt\nwrite a.txt 6\nafter write a.txt -1"), std::string::npos);
    EXPECT_EQ(CallBuiltin("steam_file_read", {S("a.txt")}).Text(), "hello");
    EXPECT_EQ(CallBuiltin("steam_file_size", {S("a.txt")}).Real(), 6);
    EXPECT_EQ(CallBuiltin("steam_file_write", {S("b.txt"), S("hello"), R(3)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_file_read", {S("b.txt")}).Text(), "hel");
    // A zero byte ends the text; a short read gives no text.
    Control().putFile("z.bin", "ab\0cd", 5);
    EXPECT_EQ(CallBuiltin("steam_file_read", {S("z.bin")}).Text(), "ab");
    Control().putFile("short", "abcdef", 6);
    EXPECT_EQ(CallBuiltin("steam_file_read", {S("short")}).Text(), "");
    ConsoleCapture console;
    Result missing = CallBuiltin("steam_file_read", {S("none")});
    EXPECT_TRUE(missing.IsString());
    EXPECT_EQ(console.Debug(), "File read failed: file does not exist\n");

    EXPECT_EQ(CallBuiltin("steam_file_write_file", {S("c.txt"), S("local.txt")}).Real(), 1);
    EXPECT_STREQ(Control().file("c.txt"), "from save");
    console.Clear();
    EXPECT_EQ(CallBuiltin("steam_file_write_file", {S("d.txt"), S("gone.txt")}).Real(), 0);
    EXPECT_EQ(console.Debug(), "Failed to find local file gone.txt\n");

    EXPECT_EQ(CallBuiltin("steam_file_exists", {S("a.txt")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_file_delete", {S("a.txt")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_file_exists", {S("a.txt")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_get_quota_total").Real(), 1000000);
    EXPECT_EQ(CallBuiltin("steam_get_quota_free").Real(), 999000);
    EXPECT_EQ(CallBuiltin("steam_is_cloud_enabled_for_app").Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_is_cloud_enabled_for_account").Real(), 1);
}

TEST_F(SteamTest, SharesAndWorkshopPublishWaitForEveryShare) {
    Start();
    for (const char* f : {"level.dat", "preview.png", "bad.png"}) Control().putFile(f, "x", 1);
    Control().failShare("bad.png");
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_file_share", {S("nothere")}).Real(), 0);
    EXPECT_EQ(console.Debug(), "File share failed: \"nothere\" does not exist, must write first\n");
    console.Clear();
    EXPECT_EQ(CallBuiltin("steam_file_share", {S("level.dat")}).Real(), 1);
    EXPECT_TRUE(Step().empty());  // the outcome is only printed
    EXPECT_EQ(console.Debug(), "Uploading level.dat to cloud...\nFile share success\n");

    // With a preview: both shares, then the publish with the kept texts.
    console.Clear();
    EXPECT_EQ(
        CallBuiltin("steam_publish_workshop_file", {S("level.dat"), S("preview.png"), S("T"), S("D")}).Real(),
        1);
    EXPECT_EQ(CallBuiltin("steam_publish_workshop_file", {S("level.dat"), S(""), S("T"), S("D")}).Real(), 0);
    Step();
    EXPECT_NE(Log().find("publish level.dat [preview.png] 480 T D 0 0 0"), std::string::npos);
    Step();
    EXPECT_EQ(console.Debug(),
              "workshop publish - uploading to cloud...\nWorkshop publish already in progress...\n"
              "File share success\nFile share success\nworkshop publish success\n");

    // A failed share publishes nothing and lets the next publish start.
    Control().clearLog();
    EXPECT_EQ(
        CallBuiltin("steam_publish_workshop_file", {S("level.dat"), S("bad.png"), S("T"), S("D")}).Real(), 1);
    Step();
    Step();
    EXPECT_EQ(Log().find("publish "), std::string::npos);
    EXPECT_EQ(CallBuiltin("steam_publish_workshop_file", {S("level.dat"), S(""), S("T2"), S("D2")}).Real(),
              1);
    Step();
    EXPECT_NE(Log().find("publish level.dat [] 480 T2 D2"), std::string::npos);
    // Shut down while the publish waits: its call result is unregistered.
    Steam_Shutdown();
    EXPECT_NE(Log().find("unregister call result 1309"), std::string::npos);
}
