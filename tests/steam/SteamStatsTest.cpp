#include "SteamTestUtil.h"
#include "steam/SteamEvents.h"

namespace {
void Receive(uint64_t gameId, int32_t result) {
    UserStatsReceived_t e{};
    e.gameId = gameId;
    e.result = result;
    StandInControl::Get().broadcast(UserStatsReceived_t::ID, &e, sizeof e);
}
}  // namespace

TEST_F(SteamTest, StatisticsWaitForSteamAndStoreOncePerStep) {
    StandInConfig config;
    config.storeAccepted = false;
    Start(config);
    Control().setStatInt("kills", 7);
    EXPECT_EQ(CallBuiltin("steam_stats_ready").Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_set_stat_int", {S("kills"), R(2.9)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_get_stat_int", {S("kills")}).Real(), 0);

    ConsoleCapture console;
    Receive(12345, 1);  // another game's statistics
    Step();
    EXPECT_EQ(console.Debug(), "");
    Receive(480, 2);
    Step();
    EXPECT_EQ(console.Debug(), "RequestStats - failed: 2\n");
    Receive(480, 1);
    Step();
    EXPECT_EQ(CallBuiltin("steam_stats_ready").Real(), 1);

    Control().clearLog();
    console.Clear();
    EXPECT_EQ(CallBuiltin("steam_get_stat_int", {S("kills")}).Real(), 7);
    EXPECT_EQ(CallBuiltin("steam_set_stat_int", {S("kills"), R(2.9)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_set_stat_float", {S("speed"), R(0.1)}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_set_stat_int", {S("refused"), R(1)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_set_stat_avg_rate", {S("rate"), R(3), R(1.5)}).Real(), 1);
    EXPECT_NE(Log().find("set stat int kills 2\n"), std::string::npos);
    EXPECT_NE(Log().find("set stat float speed 0.100000001\n"), std::string::npos);
    EXPECT_NE(Log().find("set stat rate rate 3 1.5\n"), std::string::npos);
    EXPECT_EQ(CallBuiltin("steam_get_stat_float", {S("rate")}).Real(), 2);
    EXPECT_EQ(CallBuiltin("steam_get_stat_avg_rate", {S("rate")}).Real(), 2);
    EXPECT_EQ(CallBuiltin("steam_get_stat_float", {S("missing")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("steam_set_achievement", {S("WIN")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_get_achievement", {S("WIN")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_clear_achievement", {S("WIN")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("steam_get_achievement", {S("WIN")}).Real(), 0);

    // Many changes, one store per step; a refused store is asked again.
    Step();
    Step();
    EXPECT_EQ(console.Debug(), "StoreStats called\nStoreStats called\n");

    UserStatsStored_t stored{};
    stored.gameId = 480;
    stored.result = 8;
    Control().broadcast(UserStatsStored_t::ID, &stored, sizeof stored);
    console.Clear();
    Step();
    EXPECT_EQ(console.Debug(), "StoreStats - some failed to validate\nStoreStats called\n");
}

TEST_F(SteamTest, ResetMarksDirtyEvenWhenRefused) {
    Start();
    Receive(480, 1);
    Step();
    ConsoleCapture console;
    Result r = CallBuiltin("steam_reset_all_stats_achievements");
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_NE(Log().find("reset stats 1"), std::string::npos);
    Step();
    EXPECT_EQ(console.Debug(), "StoreStats called\n");
    console.Clear();
    Step();  // accepted: nothing more to store
    EXPECT_EQ(console.Debug(), "");
}
