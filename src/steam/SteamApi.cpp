// Loading the Steam client library, its start-up and shut-down, the per-step
// pump and the interface record.
//
// Order matters throughout: the exports are resolved in a fixed order, the
// interfaces requested in a fixed order (one the client does not offer ends
// the requests), the services started and stopped in a fixed order. A
// failed start-up is final for the process: the game runs without Steam.
#include "steam/SteamApi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "net/AsyncRequest.h"
#include "platform/SharedLibrary.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/Runner.h"
#include "steam/SteamServices.h"
#include "vm/BuiltinFunction.h"

SteamExports g_SteamApi{};
bool g_bSteamInitialised = false;
bool g_bSteamInitFailed = false;
SteamInterfaces* g_SteamInterfaces = nullptr;
const char* g_SteamLibraryName = "libsteam_api.so";
const char* (*g_SteamExecutablePath)() = File_GetExecutablePath;

namespace {
TSharedLibrary* s_Library = nullptr;
bool s_MissingFunction = false;
const char* s_FailureReason = nullptr;

struct ExportName {
    const char* name;
    void** slot;
};

bool LoadSteamFunctions() {
    const ExportName names[] = {
        {"SteamAPI_Init", reinterpret_cast<void**>(&g_SteamApi.Init)},
        {"SteamAPI_InitSafe", reinterpret_cast<void**>(&g_SteamApi.InitSafe)},
        {"SteamClient", reinterpret_cast<void**>(&g_SteamApi.Client)},
        {"SteamAPI_RunCallbacks", reinterpret_cast<void**>(&g_SteamApi.RunCallbacks)},
        {"SteamAPI_Shutdown", reinterpret_cast<void**>(&g_SteamApi.Shutdown)},
        {"SteamAPI_GetHSteamUser", reinterpret_cast<void**>(&g_SteamApi.GetHSteamUser)},
        {"SteamAPI_GetHSteamPipe", reinterpret_cast<void**>(&g_SteamApi.GetHSteamPipe)},
        {"SteamAPI_RegisterCallback", reinterpret_cast<void**>(&g_SteamApi.RegisterCallback)},
        {"SteamAPI_UnregisterCallback", reinterpret_cast<void**>(&g_SteamApi.UnregisterCallback)},
        {"SteamAPI_RegisterCallResult", reinterpret_cast<void**>(&g_SteamApi.RegisterCallResult)},
        {"SteamAPI_UnregisterCallResult", reinterpret_cast<void**>(&g_SteamApi.UnregisterCallResult)},
    };
    s_MissingFunction = false;
    for (const ExportName& e : names) {
        *e.slot = SharedLibrary_Find(s_Library, e.name);
        if (!*e.slot) {
            g_DebugConsole->Output("ERROR: Failed to find function %s error %d\n", e.name, errno);
            s_MissingFunction = true;
        }
    }
    return !s_MissingFunction;
}

bool LoadSteamLib() {
    s_Library = SharedLibrary_Open(g_SteamLibraryName);
    if (!s_Library) {
        g_DebugConsole->Output("ERROR: Failed to load steam_api.dll error %d\n", errno);
        s_FailureReason = "Error loading steam_api.dll";
        return false;
    }
    const bool ok = LoadSteamFunctions();
    if (!ok) s_FailureReason = "Failed to find steam api functions";
    return ok;
}

void FreeSteamLib() {
    if (!s_Library) return;
    SharedLibrary_Close(s_Library);
    s_Library = nullptr;
    g_SteamApi = SteamExports{};
}

// The library's warnings, printed as they are (never used as a format).
void Steam_WarningHook(int32_t, const char* text) {
    g_DebugConsole->Output("%s", text ? text : "");
}

bool SteamInit() {
    g_DebugConsole->Output("Steam - SteamAPI_InitSafe\n");
    if (!g_SteamApi.InitSafe()) {
        g_DebugConsole->Output("SteamAPI_InitSafe() failed\n");
        s_FailureReason = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        return false;
    }
    // A restarted start-up gets a new record; the old one is the previous
    // run's and nothing refers to it any more.
    delete g_SteamInterfaces;
    g_SteamInterfaces = new SteamInterfaces();
    g_SteamInterfaces->Init();
    g_DebugConsole->Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (void* client = g_SteamApi.Client()) Steam_Call<void>(client, 21, &Steam_WarningHook);
    g_DebugConsole->Output("Steam - Steamworks_SelfCheck()\n");
    g_DebugConsole->Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    g_DebugConsole->Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    g_DebugConsole->Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    g_DebugConsole->Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    g_DebugConsole->Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    g_bSteamInitialised = true;
    g_DebugConsole->Output("g_bSteamInitialised being set to true");
    return true;
}

void WriteAppIdFile(const char* path, int32_t appId) {
    FILE* f = File_OpenUTF8(path, "wb");
    if (!f) {
        g_DebugConsole->Output("Failed to open %s\n", path);
        return;
    }
    std::fprintf(f, "%d", appId);
    std::fclose(f);
}
}  // namespace

bool SteamInterfaces::Init() {
    if (!g_SteamApi.Client()) return false;
    const int32_t hUser = g_SteamApi.GetHSteamUser();
    const int32_t hPipe = g_SteamApi.GetHSteamPipe();
    struct Request {
        void* SteamInterfaces::*field;
        int slot;
        bool withUser;
        const char* version;
    };
    static const Request requests[] = {
        {&SteamInterfaces::user, 5, true, "SteamUser018"},
        {&SteamInterfaces::friends, 8, true, "SteamFriends015"},
        {&SteamInterfaces::utils, 9, false, "SteamUtils007"},
        {&SteamInterfaces::matchmaking, 10, true, "SteamMatchMaking009"},
        {&SteamInterfaces::matchmakingServers, 11, true, "SteamMatchMakingServers002"},
        {&SteamInterfaces::userStats, 13, true, "STEAMUSERSTATS_INTERFACE_VERSION011"},
        {&SteamInterfaces::apps, 15, true, "STEAMAPPS_INTERFACE_VERSION007"},
        {&SteamInterfaces::networking, 16, true, "SteamNetworking005"},
        {&SteamInterfaces::remoteStorage, 17, true, "STEAMREMOTESTORAGE_INTERFACE_VERSION013"},
        {&SteamInterfaces::screenshots, 18, true, "STEAMSCREENSHOTS_INTERFACE_VERSION002"},
        {&SteamInterfaces::http, 23, true, "STEAMHTTP_INTERFACE_VERSION002"},
        {&SteamInterfaces::unifiedMessages, 24, true, "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001"},
        {&SteamInterfaces::controller, 25, true, "SteamController003"},
        {&SteamInterfaces::ugc, 26, true, "STEAMUGC_INTERFACE_VERSION007"},
        {&SteamInterfaces::appList, 27, true, "STEAMAPPLIST_INTERFACE_VERSION001"},
        {&SteamInterfaces::music, 28, true, "STEAMMUSIC_INTERFACE_VERSION001"},
        {&SteamInterfaces::musicRemote, 29, true, "STEAMMUSICREMOTE_INTERFACE_VERSION001"},
        {&SteamInterfaces::htmlSurface, 30, true, "STEAMHTMLSURFACE_INTERFACE_VERSION_003"},
        {&SteamInterfaces::inventory, 34, true, "STEAMINVENTORY_INTERFACE_V001"},
        {&SteamInterfaces::video, 35, true, "STEAMVIDEO_INTERFACE_V001"},
    };
    for (const Request& r : requests) {
        void* client = g_SteamApi.Client();
        if (!client) return false;
        void* iface = r.withUser ? Steam_Call<void*>(client, r.slot, hUser, hPipe, r.version)
                                 : Steam_Call<void*>(client, r.slot, hPipe, r.version);
        this->*r.field = iface;
        if (!iface) return false;
    }
    return true;
}

bool Steam_IsInitialised() {
    return g_bSteamInitialised;
}

void Steam_Init(int32_t appId) {
    if (g_bSteamInitialised || g_bSteamInitFailed) {
        g_DebugConsole->Output("Steam already initialised\n");
        return;
    }
    if (appId == 0) return;
    char path[1024];
    char* directory = File_GetDirectory(g_SteamExecutablePath());
    std::snprintf(path, sizeof path, "%s/steam_appid.txt", directory ? directory : ".");
    if (directory) Memory_Free(directory);
    g_DebugConsole->Output("steamfile:%s\n", path);
    if (appId < 0)
        g_DebugConsole->Output("Steam being initialised with appId %d\n",
                               appId == INT32_MIN ? appId : -appId);
    else
        WriteAppIdFile(path, appId);
    s_FailureReason = nullptr;
    g_DebugConsole->Output("Steam_Init\n");
    if (!LoadSteamLib()) {
        g_DebugConsole->Output("Failed LoadSteamLib() call: %s\n", s_FailureReason ? s_FailureReason : "");
    } else {
        const bool ok = SteamInit();
        g_DebugConsole->Output("Steam_Init\n");
        if (ok) {
            g_DebugConsole->Output("LoadSteamLib and _steamInit both ok\n");
            return;
        }
    }
    g_bSteamInitFailed = true;
    if (s_FailureReason)
        g_DebugConsole->Output("SteamInit failed: %s\n", s_FailureReason);
    else
        g_DebugConsole->Output("SteamInit failed with no msg\n");
    FreeSteamLib();
}

void Steam_Tick() {
    if (!g_bSteamInitialised) return;
    g_SteamApi.RunCallbacks();
    Steam_UserStats_Update();
}

void Steam_Shutdown() {
    if (!g_bSteamInitialised) return;
    g_DebugConsole->Output("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    g_SteamApi.Shutdown();
    g_bSteamInitialised = false;
    FreeSteamLib();
}

void Steam_ResetFailure() {
    g_bSteamInitFailed = false;
}

namespace {
// An interface of the loaded library; null once the library is released, so
// that late work (an event built after the shut-down) never calls into it.
void* Live(void* SteamInterfaces::*field) {
    return s_Library && g_SteamInterfaces ? g_SteamInterfaces->*field : nullptr;
}
}  // namespace

uint32_t Steam_AppId() {
    void* utils = Live(&SteamInterfaces::utils);
    return utils ? Steam_Call<uint32_t>(utils, 9) : 0;
}

bool Steam_LoggedOn() {
    void* user = Live(&SteamInterfaces::user);
    return user && Steam_Call<bool>(user, 1);
}

uint64_t Steam_UserId() {
    void* user = Live(&SteamInterfaces::user);
    return user ? Steam_Call<uint64_t>(user, 2) : 0;
}

const char* Steam_PersonaName(uint64_t steamId) {
    void* friends = Live(&SteamInterfaces::friends);
    const char* name = friends ? Steam_Call<const char*>(friends, 7, steamId) : nullptr;
    return name ? name : "";
}

int32_t Steam_TakeRequestId() {
    return Async_TakeRequestId();
}

void Steam_PostEvent(int32_t map) {
    Async_PostEvent(map, STEAM_ASYNC_EVENT);
}

bool Steam_FindLocalFile(const char* name, char* path, size_t size) {
    if (File_ExistsInSave(name)) {
        File_ResolveSavePath(path, size, name);
        return true;
    }
    if (File_ExistsInBundle(name)) {
        File_ResolveBundlePath(path, size, name);
        return true;
    }
    return false;
}

void InitSteamFunctions() {
    Steam_Init(g_GameHeader.steamAppId);
    for (auto table : {Steam_UserBuiltins(), Steam_RemoteStorageBuiltins(), Steam_LeaderboardBuiltins(),
                       Steam_UserStatsBuiltins(), Steam_UGCBuiltins(), Steam_UGCPublishBuiltins(),
                       Steam_UGCQueryBuiltins()})
        for (const SteamBuiltin& b : table) Builtin_AddFunction(b.name, b.routine, b.argumentCount, 0);
}

void Steam_Install() {
    g_BuiltinFamilies.steam = InitSteamFunctions;
    g_BuiltinFamilies.push = InitPushFunctions;
    g_BuiltinFamilies.liveTiles = InitWin8Functions;
    g_FrameServices.steamTick = Steam_Tick;
    g_FrameServices.steamShutdown = Steam_Shutdown;
}
