#include <fstream>

#include "SteamTestUtil.h"
#include "files/FileLocations.h"
#include "steam/SteamEvents.h"

TEST_F(SteamTest, OverlayDialogsAndOverlayState) {
    Start();
    const char* dialogs[] = {"Friends",  "Community",         "Players",
                             "Settings", "OfficialGameGroup", "Achievements"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CallBuiltin("steam_activate_overlay", {R(i)}).Real(), 1);
    for (int bad : {6, -1}) EXPECT_EQ(CallBuiltin("steam_activate_overlay", {R(bad)}).Real(), 0);
    const std::string log = Log();
    for (const char* d : dialogs) EXPECT_NE(log.find(std::string("overlay ") + d + "\n"), std::string::npos);
    EXPECT_EQ(CallBuiltin("steam_activate_overlay_store", {R(480)}).Real(), 1);
    EXPECT_NE(Log().find("overlay store 480 0"), std::string::npos);

    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated").Real(), 0);
    const uint8_t shown = 1, hidden = 0;
    Control().broadcast(GameOverlayActivated_t::ID, &shown, 1);
    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated").Real(), 0);  // only inside the step's pump
    Step();
    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated").Real(), 1);
    Control().broadcast(GameOverlayActivated_t::ID, &hidden, 1);
    Step();
    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated").Real(), 0);
    EXPECT_EQ(console.Debug(), "Steam overlay now active\nSteam overlay now inactive\n");
    EXPECT_EQ(CallBuiltin("steam_is_overlay_enabled").Real(), 1);
}

TEST_F(SteamTest, UserIdsLanguagesAndPersonaNames) {
    Start();
    EXPECT_EQ(CallBuiltin("steam_is_user_logged_on").Real(), 1);
    Result id = CallBuiltin("steam_get_user_steam_id");
    ASSERT_EQ(Value_Kind(&id.value), VALUE_INT64);
    EXPECT_EQ(uint64_t(id.value.i64), 0x01100001F0000002ull);
    EXPECT_EQ(CallBuiltin("steam_get_user_account_id").Real(), double(0xF0000002u));
    EXPECT_EQ(CallBuiltin("steam_get_app_id").Real(), 480);
    EXPECT_EQ(CallBuiltin("steam_current_game_language", {S("ignored")}).Text(), "english");
    EXPECT_EQ(CallBuiltin("steam_available_languages", {R(3)}).Text(), "english,german");
    EXPECT_EQ(CallBuiltin("steam_get_persona_name").Text(), "Tester");

    // A known name comes in the next asynchronous stage; an unknown one gives
    // an id and nothing.
    const double first = CallBuiltin("steam_get_user_persona_name", {R(1234)}).Real();
    const double unknown = CallBuiltin("steam_get_user_persona_name", {R(999)}).Real();
    EXPECT_NE(first, unknown);
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], std::to_string(int(first)));
    EXPECT_EQ(events[0]["event_type"], "user_persona_name");
    EXPECT_EQ(events[0]["persona_name"], "Player1234");
    EXPECT_EQ(events[0]["steamid"], "1234L");
}

TEST_F(SteamTest, ScreenshotsRequestedOnceAndSentFromTheSaveAreaFirst) {
    const std::filesystem::path save = root / "save", game = root / "game";
    std::filesystem::create_directories(save);
    std::filesystem::create_directories(game);
    File_SetSaveArea(save.c_str());
    File_SetGameDirectory(game.c_str());
    std::ofstream(save / "shot.png") << "s";
    std::ofstream(game / "shot.png") << "g";
    std::ofstream(game / "only.png") << "g";
    Start();
    EXPECT_NE(Log().find("screenshots hooked 1"), std::string::npos);
    const uint8_t nothing = 0;
    Control().broadcast(ScreenshotRequested_t::ID, &nothing, 1);
    Step();
    EXPECT_EQ(CallBuiltin("steam_is_screenshot_requested").Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_is_screenshot_requested").Real(), 0);

    EXPECT_EQ(CallBuiltin("steam_send_screenshot", {S("shot.png"), R(640), R(480)}).Real(),
              double(0xFFFFFFF0u));
    EXPECT_NE(Log().find("screenshot " + (save / "shot.png").string() + " null 640 480"), std::string::npos);
    CallBuiltin("steam_send_screenshot", {S("only.png"), R(1), R(2)});
    EXPECT_NE(Log().find("screenshot " + (game / "only.png").string()), std::string::npos);
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_send_screenshot", {S("none.png"), R(1), R(2)}).Real(), -1);
    EXPECT_EQ(console.Debug(), "steam_send_screenshot: failed to find file none.png\n");
}
