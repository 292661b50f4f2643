// The Steam services that the start-up brings up and the shut-down takes
// down, in the order of SteamApi.cpp, and their built-in tables.
#pragma once

#include <cstdint>
#include <span>

#include "vm/ScriptObject.h"

void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
void Steam_UserStats_Update();
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();

struct SteamBuiltin {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;
};
std::span<const SteamBuiltin> Steam_UserBuiltins();
std::span<const SteamBuiltin> Steam_RemoteStorageBuiltins();
std::span<const SteamBuiltin> Steam_LeaderboardBuiltins();
std::span<const SteamBuiltin> Steam_UserStatsBuiltins();
std::span<const SteamBuiltin> Steam_UGCBuiltins();
std::span<const SteamBuiltin> Steam_UGCPublishBuiltins();
std::span<const SteamBuiltin> Steam_UGCQueryBuiltins();

// Leaderboard table and queue, created and freed with the statistics.
void Leaderboard_Init();
void Leaderboard_Shutdown();

// The request id of a request whose answer comes as a Steam event: taken
// from the counter the runtime's other asynchronous requests share.
int32_t Steam_TakeRequestId();
// Posts a map as a Steam asynchronous event (sub-kind 69).
void Steam_PostEvent(int32_t map);
constexpr int32_t STEAM_ASYNC_EVENT = 69;

#define STEAM_BUILTIN(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
