#include <fstream>

#include "SteamTestUtil.h"
#include "core/Array.h"
#include "files/FileLocations.h"
#include "steam/SteamEvents.h"

TEST_F(SteamTest, SubscriptionsInstallInfoAndTheWriteAllowList) {
    StandInConfig config;
    config.subscribed = 2;
    const std::string workshop = (root / "workshop").string();
    config.workshopRoot = workshop.c_str();
    ConsoleCapture console;
    Start(config);
    // Start-up adds the installed items: the legacy item by its folder.
    EXPECT_NE(console.Debug().find("Found 2 subscribed items\n"), std::string::npos);
    EXPECT_TRUE(FileList_ContainsPrefix(g_SaveDialogFiles, (workshop + "/item0/x").c_str()));
    EXPECT_TRUE(FileList_ContainsPrefix(g_SaveDialogFiles, (workshop + "/item1/legacy.bin").c_str()));
    EXPECT_EQ(console.Debug().find("legacy.bin"), std::string::npos);
    console.Clear();

    const int32_t list = DS_ListCreate();
    EXPECT_EQ(CallBuiltin("steam_ugc_get_subscribed_items", {R(list)}).Real(), 2);
    ASSERT_EQ(DS_GetList(list)->Size(), 2);
    EXPECT_EQ(Value_Kind(DS_GetList(list)->Get(1)), VALUE_INT64);
    EXPECT_EQ(CallBuiltin("steam_ugc_get_subscribed_items", {R(-1)}).Real(), 0);

    const int32_t map = DS_MapCreate();
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_install_info", {R(7), R(map)}).Real(), 0);
    EXPECT_TRUE(MapEntries(map).empty());
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_install_info", {R(0x33), R(map)}).Real(), 1);
    std::map<std::string, std::string> info = MapEntries(map);
    EXPECT_EQ(info["folder"], workshop + "/item51");
    EXPECT_EQ(info["size_on_disk"], "3000000000");
    EXPECT_EQ(info["legacy_item"], "0");
    EXPECT_EQ(console.Debug(), "Adding Workshop Item to whitelist: " + workshop + "/item51\n");
    console.Clear();
    CallBuiltin("steam_ugc_get_item_install_info", {R(0x33), R(-1)});  // already covered
    EXPECT_EQ(console.Debug(), "");
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_update_info", {R(0x33), R(map)}).Real(), 1);
    info = MapEntries(map);
    EXPECT_EQ(info["needs_update"], "1");
    EXPECT_EQ(info["is_download_pending"], "1");
    EXPECT_EQ(info["is_installed"], "1");
    EXPECT_EQ(info["bytes_total"], "20");

    // Notifications for this game only.
    ItemInstalled_t installed{480, 0x44};
    ItemInstalled_t other{481, 0x45};
    Control().broadcast(ItemInstalled_t::ID, &other, sizeof other);
    Control().broadcast(ItemInstalled_t::ID, &installed, sizeof installed);
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_type"], "ugc_item_installed");
    EXPECT_EQ(events[0]["published_file_id"], "68L");
    EXPECT_FALSE(events[0].Has("id"));
    EXPECT_NE(console.Debug().find("SteamUGC - an item was installed (44)\n"), std::string::npos);

    // Requests: ids from the shared counter; an I/O failure gives result 0.
    const double sub = CallBuiltin("steam_ugc_subscribe_item", {R(5)}).Real();
    const double unsub = CallBuiltin("steam_ugc_unsubscribe_item", {R(6)}).Real();
    EXPECT_NE(sub, unsub);
    events = Step();
    ASSERT_EQ(events.size(), 2u);
    for (const SteamEvent& e : events) {
        if (e["event_type"] == "ugc_subscribe_item") {
            EXPECT_EQ(e["id"], std::to_string(int(sub)));
            EXPECT_EQ(e["result"], "1");
            EXPECT_EQ(e["published_file_id"], "5L");
        } else {
            EXPECT_EQ(e["event_type"], "ugc_unsubscribe_item");
            EXPECT_EQ(e["result"], "0");
        }
    }
}

TEST_F(SteamTest, DownloadsKeepTheGivenNameAndWriteUnderTheSaveArea) {
    const std::filesystem::path save = root / "save";
    std::filesystem::create_directories(save);
    File_SetSaveArea(save.c_str());
    Start();
    const double id = CallBuiltin("steam_ugc_download", {R(99), S("maps/one.dat")}).Real();
    EXPECT_NE(Log().find("ugc download 99 "), std::string::npos);
    EXPECT_NE(Log().find("one.dat 0"), std::string::npos);
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], std::to_string(int(id)));
    EXPECT_EQ(events[0]["dest_filename"], "maps/one.dat");
    EXPECT_EQ(events[0]["original_filename"], "shared.dat");
    EXPECT_EQ(events[0]["ugc_handle"], "99L");
}

TEST_F(SteamTest, CreatingAndUpdatingItems) {
    const std::filesystem::path save = root / "save", game = root / "game";
    std::filesystem::create_directories(save / "content");
    std::filesystem::create_directories(game);
    File_SetSaveArea(save.c_str());
    File_SetGameDirectory(game.c_str());
    { std::ofstream(game / "preview.png") << "p"; }
    { std::ofstream(save / "file.txt") << "f"; }
    Start();
    const double id = CallBuiltin("steam_ugc_create_item", {R(480), R(0)}).Real();
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], std::to_string(int(id)));
    EXPECT_EQ(events[0]["event_type"], "ugc_create_item");
    EXPECT_EQ(events[0]["legal_agreement_required"], "1");
    EXPECT_EQ(events[0]["published_file_id"], std::to_string(int64_t(0x8000000000000005ull)) + "L");

    Result handle = CallBuiltin("steam_ugc_start_item_update", {R(480), R(5)});
    ASSERT_EQ(Value_Kind(&handle.value), VALUE_INT64);
    RValue h = handle.value;
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_title", {h, S("Title")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_visibility", {h, R(7)}).Real(), 0);
    ConsoleCapture console;
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_content", {h, S("content")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_content", {h, S("file.txt")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_preview", {h, S("preview.png")}).Real(), 1);
    EXPECT_EQ(console.Debug(),
              "Found content directory: " + (save / "content").string() + "\nSetItemContent result=1\n" +
                  "ERROR:failed to find content directory file.txt\n" +
                  "found preview file: " + (game / "preview.png").string() + "\nSetItemPreview result=1\n");

    // Tags: only the strings of the first row; none is no call.
    RValue tags = Value_Undefined();
    Value_SetString(Array_Write2D(&tags, 0), "maps");
    Value_SetReal(Array_Write2D(&tags, 1), 3);
    Value_SetString(Array_Write2D(&tags, 2), "hard");
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_tags", {h, tags}).Real(), 1);
    EXPECT_NE(Log().find("tags 2 maps,hard"), std::string::npos);
    RValue numbers = Value_Undefined();
    Value_SetReal(Array_Write2D(&numbers, 0), 1);
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_tags", {h, numbers}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_tags", {h, R(4)}).Real(), 0);

    const int32_t map = DS_MapCreate();
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_update_progress", {h, R(map)}).Real(), 1);
    std::map<std::string, std::string> progress = MapEntries(map);
    EXPECT_EQ(progress["status_code"], "9");
    EXPECT_EQ(progress["status_string"], "unknown");
    EXPECT_EQ(progress["bytes_processed"], "5000000000");

    const double submit = CallBuiltin("steam_ugc_submit_item_update", {h, S("first")}).Real();
    events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], std::to_string(int(submit)));
    EXPECT_EQ(events[0]["event_type"], "ugc_update_item");
    EXPECT_EQ(events[0]["result"], "2");
    EXPECT_EQ(events[0]["legal_agreement_required"], "0");
}

TEST_F(SteamTest, QueriesListTheirReadableResultsAndReleaseTheQuery) {
    Start();
    Result query = CallBuiltin("steam_ugc_create_query_all", {R(1), R(0), R(2)});
    ASSERT_EQ(Value_Kind(&query.value), VALUE_INT64);
    EXPECT_NE(Log().find("query all 1 0 0 480 2"), std::string::npos);
    CallBuiltin("steam_ugc_create_query_user", {R(6), R(0), R(1), R(3)});
    EXPECT_NE(Log().find("query user 4026531842 6 0 1 0 480 3"), std::string::npos);
    RValue q = query.value;
    EXPECT_EQ(CallBuiltin("steam_ugc_query_set_match_any_tag", {q, R(5)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_ugc_query_set_return_total_only", {q, R(0)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_ugc_query_add_required_tag", {q, S("maps")}).Real(), 1);
    const double id = CallBuiltin("steam_ugc_send_query", {q}).Real();
    std::vector<SteamEvent> events = Step();
    ASSERT_EQ(events.size(), 1u);
    const SteamEvent& e = events[0];
    EXPECT_EQ(e["id"], std::to_string(int(id)));
    EXPECT_EQ(e["num_results"], "3");
    EXPECT_EQ(e["total_matching"], "8");
    EXPECT_EQ(e["cached_data"], "1");
    ASSERT_EQ(e.results.size(), 2u);  // index 1 could not be read
    EXPECT_EQ(e.results[1].at("title"), "Item 2");
    EXPECT_EQ(e.results[1].at("published_file_id"), "102L");
    EXPECT_EQ(e.results[0].at("score"), "0.5");
    EXPECT_EQ(e.results[0].at("account_id_owner"), std::to_string(int32_t(0x80000001u)));
    EXPECT_EQ(e.results[0].at("time_created"), "4000000000");
    EXPECT_NE(Log().find("release query abcdef0000000002"), std::string::npos);

    CallBuiltin("steam_ugc_request_item_details", {R(55), R(60)});
    CallBuiltin("steam_ugc_request_item_details", {R(404), R(60)});
    events = Step();
    ASSERT_EQ(events.size(), 2u);
    for (const SteamEvent& d : events) {
        EXPECT_EQ(d["event_type"], "ugc_item_details");
        if (d["result"] == "1") {
            EXPECT_EQ(d["published_file_id"], "55L");
            EXPECT_EQ(d["tags"], "maps,hard");
        } else {
            EXPECT_EQ(d["result"], "9");
            EXPECT_FALSE(d.Has("title"));
        }
    }
}

TEST_F(SteamTest, ZeroCallHandleGivesNoEvent) {
    StandInConfig config;
    config.zeroCallHandles = true;
    Start(config);
    RValue h = Value_Real(1);
    EXPECT_GE(CallBuiltin("steam_ugc_submit_item_update", {h, S("x")}).Real(), 0);
    EXPECT_TRUE(Step().empty());
}
