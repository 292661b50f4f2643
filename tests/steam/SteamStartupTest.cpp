#include <fstream>

#include "SteamTestUtil.h"

namespace {
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Fixed {
    const char* name;
    int32_t argc;
    const char* expected;  // "r:<real>", "i:<int64>", "s:" empty string, "u" untouched
};

std::string Describe(const Result& r) {
    switch (Value_Kind(&r.value)) {
        case VALUE_REAL:
            return "r:" + std::to_string(int(r.value.real));
        case VALUE_INT64:
            return "i:" + std::to_string(r.value.i64);
        case VALUE_STRING:
            return "s:" + r.Text();
        case VALUE_UNDEFINED:
            return "u";
        default:
            return "kind " + std::to_string(Value_Kind(&r.value));
    }
}
}  // namespace

// Without the library every built-in answers its fixed value, prints nothing
// and reads no argument (a string where a number goes raises nothing).
TEST_F(SteamTest, AbsentLibraryGivesFixedAnswersSilently) {
    g_SteamLibraryName = "libsteam_api_absent_for_tests.so";
    ConsoleCapture console;
    g_GameHeader.steamAppId = 0;
    InitSteamFunctions();
    EXPECT_EQ(console.Debug(), "");  // id 0: not even loaded
    const Fixed table[] = {
        {"steam_initialised", 0, "r:0"},
        {"steam_is_user_logged_on", 0, "r:-1"},
        {"steam_is_overlay_activated", 0, "r:-1"},
        {"steam_is_overlay_enabled", 0, "r:-1"},
        {"steam_activate_overlay_browser", 1, "r:0"},
        {"steam_activate_overlay_user", 2, "r:0"},
        {"steam_activate_overlay_store", 1, "r:0"},
        {"steam_get_persona_name", 0, "s:"},
        {"steam_get_user_persona_name", 1, "r:0"},
        {"steam_get_user_steam_id", 0, "i:-1"},
        {"steam_get_user_account_id", 0, "r:-1"},
        {"steam_get_app_id", 0, "r:-1"},
        {"steam_current_game_language", 1, "s:"},
        {"steam_available_languages", 1, "s:"},
        {"steam_is_screenshot_requested", 0, "r:-1"},
        {"steam_send_screenshot", 3, "r:-1"},
        {"steam_is_cloud_enabled_for_app", 0, "r:-1"},
        {"steam_file_write", 3, "r:-1"},
        {"steam_file_read", 1, "s:"},
        {"steam_file_share", 1, "r:-1"},
        {"steam_get_quota_free", 0, "r:-1"},
        {"steam_publish_workshop_file", 4, "r:-1"},
        {"steam_create_leaderboard", 3, "r:-1"},
        {"steam_upload_score", 2, "r:-1"},
        {"steam_upload_score_buffer_ext", 4, "r:-1"},
        {"steam_download_scores", 3, "r:-1"},
        {"steam_download_friends_scores", 1, "r:-1"},
        {"steam_set_achievement", 1, "r:-1"},
        {"steam_get_stat_avg_rate", 1, "r:-1"},
        {"steam_reset_all_stats", 0, "u"},
        {"steam_reset_all_stats_achievements", 0, "u"},
        {"steam_stats_ready", 0, "r:-1"},
        {"steam_ugc_download", 2, "r:-1"},
        {"steam_ugc_get_subscribed_items", 1, "r:-1"},
        {"steam_ugc_create_item", 2, "r:-1"},
        {"steam_ugc_start_item_update", 2, "u"},
        {"steam_ugc_get_item_update_progress", 2, "r:-1"},
        {"steam_ugc_create_query_user", 4, "i:-1"},
        {"steam_ugc_create_query_user_ex", 7, "i:-1"},
        {"steam_ugc_create_query_all_ex", 5, "i:-1"},
        {"steam_ugc_send_query", 1, "r:-1"},
        {"steam_ugc_request_item_details", 2, "r:-1"},
    };
    for (const Fixed& f : table) {
        std::vector<RValue> args;
        for (int i = 0; i < f.argc; ++i) args.push_back(S("not a number"));
        EXPECT_EQ(Describe(CallBuiltin(f.name, args)), f.expected) << f.name;
    }
    // The overlay index is read whatever the state; a real index gives -1.
    EXPECT_EQ(Describe(CallBuiltin("steam_activate_overlay", {R(0)})), "r:-1");
    EXPECT_EQ(console.Debug(), "");
    Steam_Tick();
    Steam_Shutdown();
    EXPECT_EQ(console.Debug(), "");
}

TEST_F(SteamTest, StartUpFailuresAreFinalAndSayWhy) {
    struct Case {
        const char* library;
        bool initSucceeds;
        const char* lines;
    };
    const Case cases[] = {
        {"libsteam_api_absent_for_tests.so", true,
         "Failed LoadSteamLib() call: Error loading steam_api.dll\nSteamInit failed: Error loading "
         "steam_api.dll\n"},
        {"libm.so.6", true, "ERROR: Failed to find function SteamAPI_Init error"},
        {STEAM_STANDIN_PATH, false,
         "SteamAPI_InitSafe() failed\nSteam_Init\nSteamInit failed: Steam must be running to play this game "
         "(SteamAPI_InitSafe() failed)\n"},
    };
    for (const Case& c : cases) {
        ConsoleCapture console;
        g_SteamLibraryName = c.library;
        StandInConfig config;
        config.initSucceeds = c.initSucceeds;
        Start(config);
        EXPECT_NE(console.Debug().find(c.lines), std::string::npos) << c.library << "\n" << console.Debug();
        EXPECT_FALSE(Steam_IsInitialised());
        EXPECT_EQ(CallBuiltin("steam_initialised").Real(), 0);
        console.Clear();
        Steam_Init(480);
        EXPECT_EQ(console.Debug(), "Steam already initialised\n");
        Steam_ResetFailure();
        Builtin_Clear();
    }
    // A library without the exports names the reason after the missing names.
    ConsoleCapture console;
    g_SteamLibraryName = "libm.so.6";
    Steam_Init(480);
    EXPECT_NE(console.Debug().find("ERROR: Failed to find function SteamAPI_UnregisterCallResult"),
              std::string::npos);
    EXPECT_NE(console.Debug().find("SteamInit failed: Failed to find steam api functions\n"),
              std::string::npos);
}

TEST_F(SteamTest, StartUpWritesTheApplicationIdAndBringsTheServicesUpInOrder) {
    std::ofstream(root / "steam_appid.txt") << "old contents\n";
    ConsoleCapture console;
    Start();
    ASSERT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(ReadFile(root / "steam_appid.txt"), "480");
    const std::string& d = console.Debug();
    const char* order[] = {"steamfile:",
                           "Steam_Init\n",
                           "Steam - SteamAPI_InitSafe\n",
                           "Steam - SteamClient()->SetWarningMessageHook()\n",
                           "Steam - Steamworks_SelfCheck()\n",
                           "Steam - Steam_UserStats_Init()\n",
                           "Steam - Steam_RemoteStorage_Init()\n",
                           "Steam - Steam_Screenshots_Init()\n",
                           "Steam - Steam_Friends_Init()\n",
                           "Steam - Steam_UGC_Init()\n",
                           "g_bSteamInitialised being set to true",
                           "Steam_Init\n",
                           "LoadSteamLib and _steamInit both ok\n"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t next = d.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << d;
        at = next + 1;
    }
    // Interfaces in their order with their version strings and handles; the
    // statistics are asked for; the services' callbacks registered.
    const std::string log = Log();
    EXPECT_LT(log.find("SteamUser018 user=11 pipe=22"), log.find("SteamFriends015"));
    EXPECT_LT(log.find("SteamUtils007 pipe=22"), log.find("SteamMatchMaking009"));
    EXPECT_LT(log.find("SteamMatchMakingServers002"), log.find("STEAMUSERSTATS_INTERFACE_VERSION011"));
    EXPECT_NE(log.find("STEAMVIDEO_INTERFACE_V001"), std::string::npos);
    EXPECT_NE(log.find("request stats"), std::string::npos);
    EXPECT_NE(log.find("register callback 1101 size=24"), std::string::npos);
    EXPECT_NE(log.find("register callback 3405 size=16"), std::string::npos);
    EXPECT_EQ(log.find("size mismatch"), std::string::npos);
    EXPECT_EQ(CallBuiltin("steam_initialised").Real(), 1);
    EXPECT_EQ(Control().registered(), 8);

    // The library's warnings are printed as they are, never as a format.
    console.Clear();
    Control().warn("100%s done\n");
    EXPECT_EQ(console.Debug(), "100%s done\n");

    console.Clear();
    Steam_Shutdown();
    EXPECT_EQ(console.Debug(), "Steam_Shutdown\n");
    EXPECT_FALSE(Steam_IsInitialised());
    // A new start-up in the same process starts afresh.
    Start();
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(Control().registered(), 8);
}

TEST_F(SteamTest, NegativeIdWritesNoFileAndMissingInterfacesStayNull) {
    ConsoleCapture console;
    StandInConfig config;
    config.interfacesOffered = 3;  // user, friends, utils
    Start(config, -480);
    EXPECT_FALSE(std::filesystem::exists(root / "steam_appid.txt"));
    EXPECT_NE(console.Debug().find("Steam being initialised with appId 480\n"), std::string::npos);
    ASSERT_TRUE(Steam_IsInitialised());
    EXPECT_NE(g_SteamInterfaces->utils, nullptr);
    EXPECT_EQ(g_SteamInterfaces->matchmaking, nullptr);
    EXPECT_EQ(g_SteamInterfaces->ugc, nullptr);
    EXPECT_NE(console.Debug().find("SteamUGC is NULL, stopping init\n"), std::string::npos);
    // What needs a missing interface answers as not available.
    EXPECT_EQ(CallBuiltin("steam_file_exists", {S("a")}).Real(), -1);
    EXPECT_EQ(CallBuiltin("steam_stats_ready").Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_ugc_num_subscribed_items").Real(), -1);
    EXPECT_EQ(CallBuiltin("steam_is_user_logged_on").Real(), 1);
}

TEST(PlatformServiceBuiltins, AnswerFixedValues) {
    BuiltinTable push(InitPushFunctions);
    InitWin8Functions();
    ConsoleCapture console;
    for (const char* name :
         {"win8_livetile_tile_clear", "win8_search_disable", "win8_device_touchscreen_available"}) {
        EXPECT_EQ(CallBuiltin(name).Real(), 0) << name;
    }
    EXPECT_EQ(CallBuiltin("win8_share_url", {S("x"), S("y"), S("z")}).Real(), 0);
    std::string notices;
    for (int i = 0; i < 4; ++i) notices += "Windows8 functionality not supported\n";
    EXPECT_EQ(console.Debug(), notices);
    console.Clear();
    EXPECT_EQ(CallBuiltin("push_local_notification", {S("a"), R(1), S("b"), S("c")}).Real(), 0);
    EXPECT_EQ(console.Debug(), "Push notification functionality not supported on this platform\n");
    console.Clear();
    for (const char* name : {"push_get_first_local_notification", "push_get_next_local_notification",
                             "push_cancel_local_notification"})
        EXPECT_EQ(CallBuiltin(name, {S("m")}).Real(), -1) << name;
    EXPECT_EQ(console.Debug(), "");
}
