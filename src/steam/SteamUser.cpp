// The Steam user and overlay: logged-on state, overlay state and dialogs,
// persona names, ids, languages and screenshots. Two watchers follow the
// library's events: the overlay being shown or hidden, and the user asking
// for a screenshot (kept until the game asks once).
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/String.h"
#include "files/FileLocations.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamEvents.h"
#include "steam/SteamServices.h"

class CSteamFriendsCallbacks {
public:
    CSteamFriendsCallbacks() : callback(this, &CSteamFriendsCallbacks::OnGameOverlayActivated) {}
    void OnGameOverlayActivated(GameOverlayActivated_t* event) {
        overlayActive = event->active != 0;
        g_DebugConsole->Output(overlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }

    CCallback<CSteamFriendsCallbacks, GameOverlayActivated_t, false> callback;
    bool overlayActive = false;
};

class ScreenshotCallbacks {
public:
    ScreenshotCallbacks() : callback(this, &ScreenshotCallbacks::OnScreenshotRequested) {}
    void OnScreenshotRequested(ScreenshotRequested_t*) { screenshotRequested = true; }

    CCallback<ScreenshotCallbacks, ScreenshotRequested_t, false> callback;
    bool screenshotRequested = false;
};

namespace {
void Result_SetNoText(RValue* result) {
    Value_SetStringRecord(result, nullptr);
}

CSteamFriendsCallbacks* s_Friends = nullptr;
ScreenshotCallbacks* s_Screenshots = nullptr;

const char* const OVERLAY_DIALOGS[] = {"Friends",  "Community",         "Players",
                                       "Settings", "OfficialGameGroup", "Achievements"};

void* Friends() {
    return g_SteamInterfaces->friends;
}

void ResultInt64(RValue* result, int64_t v) {
    Value_Release(result);
    result->i64 = v;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

// A string result from a library text (none gives a string without text).
void ResultText(RValue* result, const char* text) {
    if (text)
        Value_SetString(result, text);
    else
        Result_SetNoText(result);
}

STEAM_BUILTIN(F_SteamInitialised) {
    Result_Real(result, g_bSteamInitialised ? 1 : 0);
}

STEAM_BUILTIN(F_SteamIsUserLoggedOn) {
    Result_Real(result, !Steam_IsInitialised() ? -1 : Steam_LoggedOn() ? 1 : 0);
}

STEAM_BUILTIN(F_SteamIsOverlayActivated) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    Result_Real(result, s_Friends && s_Friends->overlayActive ? 1 : 0);
}

STEAM_BUILTIN(F_SteamIsOverlayEnabled) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    void* utils = g_SteamInterfaces->utils;
    Result_Real(result, utils && Steam_Call<bool>(utils, 17) ? 1 : 0);
}

STEAM_BUILTIN(F_SteamActivateOverlay) {
    // The index is read first: a wrong type is reported with or without Steam.
    const int32_t index = ArgInt(args, argc, 0);
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    if (!Friends() || index < 0 || index > 5) return Result_Real(result, 0);
    Steam_Call<void>(Friends(), 28, OVERLAY_DIALOGS[index]);
    Result_Real(result, 1);
}

STEAM_BUILTIN(F_SteamActivateOverlayBrowser) {
    if (!Steam_IsInitialised() || !Friends()) return Result_Real(result, 0);
    ArgText url(args, argc, 0);
    Steam_Call<void>(Friends(), 30, url.Get());
    Result_Real(result, 1);
}

STEAM_BUILTIN(F_SteamActivateOverlayUser) {
    if (!Steam_IsInitialised() || !Friends()) return Result_Real(result, 0);
    ArgText dialog(args, argc, 0);
    Steam_Call<void>(Friends(), 29, dialog.Get(), uint64_t(ArgInt64(args, argc, 1)));
    Result_Real(result, 1);
}

STEAM_BUILTIN(F_SteamActivateOverlayStore) {
    if (!Steam_IsInitialised() || !Friends()) return Result_Real(result, 0);
    Steam_Call<void>(Friends(), 31, uint32_t(ArgInt(args, argc, 0)), int32_t(0));
    Result_Real(result, 1);
}

STEAM_BUILTIN(F_SteamGetPersonaName) {
    if (!Steam_IsInitialised()) return Result_SetNoText(result);
    if (!Friends()) return Value_SetString(result, "Unknown");
    ResultText(result, Steam_Call<const char*>(Friends(), 0));
}

void Steam_PostPersonaNameEvent(int32_t id, const char* name, uint64_t steamId) {
    const DsNamedValue entries[] = {
        {"id", double(id), nullptr},
        {"event_type", 0, "user_persona_name"},
        {"persona_name", 0, name},
    };
    const int32_t map = DS_MapCreateWithEntries(3, entries);
    DS_MapAddInt64(map, "steamid", int64_t(steamId));
    Steam_PostEvent(map);
}

double Steam_GetUserPersonaName(uint64_t steamId) {
    if (Steam_Call<bool>(Friends(), 37, steamId, true)) return Steam_TakeRequestId();
    const char* name = Steam_PersonaName(steamId);
    const int32_t id = Steam_TakeRequestId();
    Steam_PostPersonaNameEvent(id, name, steamId);
    return id;
}

STEAM_BUILTIN(F_SteamGetUserPersonaName) {
    if (!Steam_IsInitialised() || !Friends()) return Result_Real(result, Steam_IsInitialised() ? -1 : 0);
    Result_Real(result, Steam_GetUserPersonaName(uint64_t(ArgInt64(args, argc, 0))));
}

STEAM_BUILTIN(F_SteamGetUserSteamId) {
    if (!Steam_IsInitialised()) return ResultInt64(result, -1);
    ResultInt64(result, int64_t(Steam_UserId()));
}

STEAM_BUILTIN(F_SteamGetUserAccountId) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    Result_Real(result, double(uint32_t(Steam_UserId())));
}

STEAM_BUILTIN(F_SteamGetAppId) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    Result_Real(result, double(Steam_AppId()));
}

void LanguageText(RValue* result, int slot) {
    void* apps = Steam_IsInitialised() ? g_SteamInterfaces->apps : nullptr;
    ResultText(result, apps ? Steam_Call<const char*>(apps, slot) : nullptr);
}
STEAM_BUILTIN(F_SteamCurrentGameLanguage) {
    LanguageText(result, 4);
}
STEAM_BUILTIN(F_SteamAvailableLanguages) {
    LanguageText(result, 5);
}

STEAM_BUILTIN(F_SteamIsScreenshotRequested) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    const bool requested = s_Screenshots && s_Screenshots->screenshotRequested;
    if (s_Screenshots) s_Screenshots->screenshotRequested = false;
    Result_Real(result, requested ? 1 : 0);
}

double Steam_SendScreenshot(const char* name, int32_t first, int32_t second) {
    char path[1024];
    if (!Steam_FindLocalFile(name, path, sizeof path)) {
        g_DebugConsole->Output("steam_send_screenshot: failed to find file %s\n", name);
        return -1;
    }
    void* screenshots = g_SteamInterfaces->screenshots;
    if (!screenshots) return -1;
    return double(Steam_Call<uint32_t>(screenshots, 1, static_cast<const char*>(path),
                                       static_cast<const char*>(nullptr), first, second));
}

STEAM_BUILTIN(F_SteamSendScreenshot) {
    if (!Steam_IsInitialised()) return Result_Real(result, -1);
    ArgText name(args, argc, 0);
    Result_Real(result, Steam_SendScreenshot(name.Get(), ArgInt(args, argc, 1), ArgInt(args, argc, 2)));
}

const SteamBuiltin USER_BUILTINS[] = {
    {"steam_activate_overlay", F_SteamActivateOverlay, 1},
    {"steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0},
    {"steam_is_overlay_activated", F_SteamIsOverlayActivated, 0},
    {"steam_get_persona_name", F_SteamGetPersonaName, 0},
    {"steam_initialised", F_SteamInitialised, 0},
    {"steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0},
    {"steam_send_screenshot", F_SteamSendScreenshot, 3},
    {"steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0},
    {"steam_get_user_steam_id", F_SteamGetUserSteamId, 0},
    {"steam_current_game_language", F_SteamCurrentGameLanguage, 1},
    {"steam_available_languages", F_SteamAvailableLanguages, 1},
    {"steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1},
    {"steam_activate_overlay_user", F_SteamActivateOverlayUser, 2},
    {"steam_activate_overlay_store", F_SteamActivateOverlayStore, 1},
    {"steam_get_user_persona_name", F_SteamGetUserPersonaName, 1},
    {"steam_get_app_id", F_SteamGetAppId, 0},
    {"steam_get_user_account_id", F_SteamGetUserAccountId, 0},
};
}  // namespace

std::span<const SteamBuiltin> Steam_UserBuiltins() {
    return USER_BUILTINS;
}

void Steam_Friends_Init() {
    s_Friends = new CSteamFriendsCallbacks();
}

void Steam_Friends_Shutdown() {
    delete s_Friends;
    s_Friends = nullptr;
}

void Steam_Screenshots_Init() {
    s_Screenshots = new ScreenshotCallbacks();
    if (void* screenshots = g_SteamInterfaces->screenshots) Steam_Call<void>(screenshots, 3, true);
}

void Steam_Screenshots_Shutdown() {
    delete s_Screenshots;
    s_Screenshots = nullptr;
}
