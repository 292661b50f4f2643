// What the tests ask of the stand-in Steam library, beyond the entry points
// the runtime binds.
#pragma once

#include <cstdint>

struct StandInConfig {
    bool initSucceeds = true;
    bool loggedOn = true;
    bool storeAccepted = true;
    bool zeroCallHandles = false;
    int32_t interfacesOffered = 100;  // the client gives this many, then none
    int32_t ioFailures = 0;           // board finds that fail before one succeeds
    int32_t queryResults = 3;
    int32_t subscribed = 0;
    uint32_t appId = 480;
    uint64_t steamId = 0x01100001F0000002ull;  // account id 0xF0000002
    const char* workshopRoot = "/nonexistent";
};

struct StandInEntry {
    uint64_t user;
    int32_t rank;
    int32_t score;
    int32_t detailCount;
};

extern "C" {
void StandIn_Reset(const StandInConfig* config);
const char* StandIn_Log();
void StandIn_ClearLog();
void StandIn_Broadcast(int32_t id, const void* data, int32_t size);
void StandIn_AddBoard(const char* name, const StandInEntry* entries, int32_t count);
void StandIn_SetStatInt(const char* name, int32_t value);
void StandIn_PutFile(const char* name, const void* data, int32_t size);
const char* StandIn_File(const char* name);
void StandIn_FailShare(const char* name);
int32_t StandIn_Registered();
void StandIn_Warn(const char* text);

bool SteamAPI_Init();
bool SteamAPI_InitSafe();
void* SteamClient();
void SteamAPI_RunCallbacks();
void SteamAPI_Shutdown();
int32_t SteamAPI_GetHSteamUser();
int32_t SteamAPI_GetHSteamPipe();
void SteamAPI_RegisterCallback(void* object, int32_t id);
void SteamAPI_UnregisterCallback(void* object);
void SteamAPI_RegisterCallResult(void* object, uint64_t call);
void SteamAPI_UnregisterCallResult(void* object, uint64_t call);
}
