// Steam statistics and achievements, and the start-up and shut-down of the
// user-statistics module (which also owns the leaderboard table). Nothing is
// sent until Steam has delivered the player's current statistics; every
// accepted change marks them dirty, and the store step that runs once a step
// asks Steam to store them until it accepts.
#include "builtins/BuiltinArgs.h"
#include "core/Console.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamEvents.h"
#include "steam/SteamServices.h"

class UserStatCallbacks {
public:
    UserStatCallbacks()
        : stored(this, &UserStatCallbacks::OnUserStatsStored),
          achievementStored(this, &UserStatCallbacks::OnAchievementStored),
          received(this, &UserStatCallbacks::OnUserStatsReceived) {}

    void OnUserStatsReceived(UserStatsReceived_t* event);
    void OnUserStatsStored(UserStatsStored_t* event);
    void OnAchievementStored(UserAchievementStored_t* event);

    // Destroyed in reverse order: received, achievement stored, stored.
    CCallback<UserStatCallbacks, UserStatsStored_t, false> stored;
    CCallback<UserStatCallbacks, UserAchievementStored_t, false> achievementStored;
    CCallback<UserStatCallbacks, UserStatsReceived_t, false> received;
};

namespace {
bool s_StatsReady = false;
bool s_StatsDirty = false;
UserStatCallbacks* s_Callbacks = nullptr;

void* Stats() {
    return g_SteamInterfaces->userStats;
}

bool ForThisGame(uint64_t gameId) {
    return gameId == uint64_t(Steam_AppId());
}

// Set and clear operations: 1 when Steam accepts (the statistics are then
// dirty), else 0.
template <class... Args>
double Accepted(int slot, Args... args) {
    if (!s_StatsReady || !Stats()) return 0;
    if (!Steam_Call<bool>(Stats(), slot, args...)) return 0;
    s_StatsDirty = true;
    return 1;
}

double Reset(bool achievementsToo) {
    if (!s_StatsReady || !Stats()) return 0;
    Steam_Call<bool>(Stats(), 21, achievementsToo);
    s_StatsDirty = true;
    return 1;
}

bool NotInitialised(RValue* result) {
    if (Steam_IsInitialised()) return false;
    Result_Real(result, -1);
    return true;
}

STEAM_BUILTIN(F_SteamSetAchievement) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Accepted(7, name.Get()));
}
STEAM_BUILTIN(F_SteamClearAchievement) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Accepted(8, name.Get()));
}
STEAM_BUILTIN(F_SteamGetAchievement) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    bool achieved = false;
    const bool ok = s_StatsReady && Stats() && Steam_Call<bool>(Stats(), 6, name.Get(), &achieved);
    Result_Real(result, ok && achieved ? 1 : 0);
}
STEAM_BUILTIN(F_SteamSetStatInt) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Accepted(4, name.Get(), ArgInt(args, argc, 1)));
}
STEAM_BUILTIN(F_SteamSetStatFloat) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Accepted(3, name.Get(), float(ArgReal(args, argc, 1))));
}
STEAM_BUILTIN(F_SteamSetStatAvgRate) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Accepted(5, name.Get(), float(ArgReal(args, argc, 1)), ArgReal(args, argc, 2)));
}
STEAM_BUILTIN(F_SteamGetStatInt) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    int32_t value = 0;
    const bool ok = s_StatsReady && Stats() && Steam_Call<bool>(Stats(), 2, name.Get(), &value);
    Result_Real(result, ok ? value : 0);
}
// steam_get_stat_float and steam_get_stat_avg_rate ask the same question.
STEAM_BUILTIN(F_SteamGetStatFloat) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    float value = 0;
    const bool ok = s_StatsReady && Stats() && Steam_Call<bool>(Stats(), 1, name.Get(), &value);
    Result_Real(result, ok ? double(value) : 0);
}
STEAM_BUILTIN(F_SteamResetAllStats) {
    if (Steam_IsInitialised()) Reset(false);
}
STEAM_BUILTIN(F_SteamResetAllStatsAchievements) {
    if (Steam_IsInitialised()) Reset(true);
}
STEAM_BUILTIN(F_SteamStatsReady) {
    if (NotInitialised(result)) return;
    Result_Real(result, s_StatsReady ? 1 : 0);
}

const SteamBuiltin STATS_BUILTINS[] = {
    {"steam_set_achievement", F_SteamSetAchievement, 1},
    {"steam_get_achievement", F_SteamGetAchievement, 1},
    {"steam_clear_achievement", F_SteamClearAchievement, 1},
    {"steam_set_stat_int", F_SteamSetStatInt, 2},
    {"steam_set_stat_float", F_SteamSetStatFloat, 2},
    {"steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3},
    {"steam_get_stat_int", F_SteamGetStatInt, 1},
    {"steam_get_stat_float", F_SteamGetStatFloat, 1},
    {"steam_get_stat_avg_rate", F_SteamGetStatFloat, 1},
    {"steam_reset_all_stats", F_SteamResetAllStats, 0},
    {"steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0},
    {"steam_stats_ready", F_SteamStatsReady, 0},
};
}  // namespace

void UserStatCallbacks::OnUserStatsReceived(UserStatsReceived_t* event) {
    if (!ForThisGame(event->gameId)) return;
    if (event->result == 1) {
        g_DebugConsole->Output("Received stats and achievements from Steam\n");
        s_StatsReady = true;
    } else {
        g_DebugConsole->Output("RequestStats - failed: %d\n", event->result);
    }
}

void UserStatCallbacks::OnUserStatsStored(UserStatsStored_t* event) {
    if (!ForThisGame(event->gameId)) return;
    g_DebugConsole->Output(event->result == 1   ? "StoreStats - success\n"
                           : event->result == 8 ? "StoreStats - some failed to validate\n"
                                                : "Error storing stats\n");
}

void UserStatCallbacks::OnAchievementStored(UserAchievementStored_t* event) {
    if (!ForThisGame(event->gameId)) return;
    g_DebugConsole->Output("achievement store SUCCESS\n");
}

std::span<const SteamBuiltin> Steam_UserStatsBuiltins() {
    return STATS_BUILTINS;
}

void Steam_UserStats_Init() {
    s_Callbacks = new UserStatCallbacks();
    Leaderboard_Init();
    s_StatsReady = false;
    s_StatsDirty = false;
    if (Stats()) Steam_Call<bool>(Stats(), 0);
}

void Steam_UserStats_Shutdown() {
    delete s_Callbacks;
    s_Callbacks = nullptr;
    Leaderboard_Shutdown();
}

void Steam_UserStats_Update() {
    if (!s_StatsReady || !s_StatsDirty || !Stats()) return;
    g_DebugConsole->Output("StoreStats called\n");
    s_StatsDirty = !Steam_Call<bool>(Stats(), 10);
}
