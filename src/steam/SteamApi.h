// The Steam client library, loaded at run time and bound by name, and the
// glue's start-up, per-step pump and shut-down. Without the library, without
// an application id, or when the library will not start, the game runs
// without Steam: every steam_* built-in then answers its fixed
// not-initialised value, silently and without calling the library.
//
// The library's interfaces are objects whose operations are called by their
// position in the object's table of operations, with the object first.
#pragma once

#include <cstddef>
#include <cstdint>

class CCallbackBase;

struct SteamExports {
    bool (*Init)();
    bool (*InitSafe)();
    void* (*Client)();
    void (*RunCallbacks)();
    void (*Shutdown)();
    int32_t (*GetHSteamUser)();
    int32_t (*GetHSteamPipe)();
    void (*RegisterCallback)(CCallbackBase* callback, int32_t id);
    void (*UnregisterCallback)(CCallbackBase* callback);
    void (*RegisterCallResult)(CCallbackBase* callback, uint64_t call);
    void (*UnregisterCallResult)(CCallbackBase* callback, uint64_t call);
};
extern SteamExports g_SteamApi;

// Interfaces in record order; each stays null when the client does not offer
// it (and so does every one requested after it).
struct SteamInterfaces {
    void* user = nullptr;
    void* friends = nullptr;
    void* utils = nullptr;
    void* matchmaking = nullptr;
    void* userStats = nullptr;
    void* apps = nullptr;
    void* matchmakingServers = nullptr;
    void* networking = nullptr;
    void* remoteStorage = nullptr;
    void* screenshots = nullptr;
    void* http = nullptr;
    void* unifiedMessages = nullptr;
    void* controller = nullptr;
    void* ugc = nullptr;
    void* appList = nullptr;
    void* music = nullptr;
    void* musicRemote = nullptr;
    void* htmlSurface = nullptr;
    void* inventory = nullptr;
    void* video = nullptr;

    bool Init();
};

extern bool g_bSteamInitialised;
extern bool g_bSteamInitFailed;
extern SteamInterfaces* g_SteamInterfaces;
// The library's file name, looked up in the system's search order; tests
// point it at their stand-in library.
extern const char* g_SteamLibraryName;
// Where steam_appid.txt goes: beside this path (the running executable).
extern const char* (*g_SteamExecutablePath)();

bool Steam_IsInitialised();
// The start-up with the game data file's application id (0: no Steam; a
// negative id stands for its absolute value and writes no steam_appid.txt).
void Steam_Init(int32_t appId);
void Steam_Tick();
void Steam_Shutdown();
// Forgets a failed start-up so that a later one can try again (tests, and a
// game restarted in the same process).
void Steam_ResetFailure();

// Registers every steam_* built-in after settling the Steam state with the
// game header's application id.
void InitSteamFunctions();
// The unsupported platform-service families.
void InitPushFunctions();
void InitWin8Functions();
// Fills the runner's family slots and frame hooks with the Steam glue.
void Steam_Install();

// Calls operation `slot` of an interface. The argument types are those the
// operation takes: callers pass exactly typed values.
template <class Ret, class... Args>
Ret Steam_Call(void* iface, int slot, Args... args) {
    using Fn = Ret (*)(void*, Args...);
    return reinterpret_cast<Fn>((*static_cast<void***>(iface))[slot])(iface, args...);
}

// Shared by the services.
// The path of a local file: from the save area when it is there, else from
// the game directory; false when it is in neither.
bool Steam_FindLocalFile(const char* name, char* path, size_t size);
uint32_t Steam_AppId();                        // utils operation 9
bool Steam_LoggedOn();                         // user operation 1
uint64_t Steam_UserId();                       // user operation 2
const char* Steam_PersonaName(uint64_t user);  // friends operation 7
