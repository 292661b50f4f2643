#include "files/PlatformBuiltins.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Base64.h"
#include "core/Checksum.h"
#include "core/Console.h"
#include "core/DsGrid.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/Time.h"
#include "core/ValueConvert.h"
#include "gfx/Graphics.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "files/BuiltinArgs.h"
#include "files/FileLocations.h"
#include "input/InteractionBuiltins.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "files/PlatformServices.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Constants.h"
#include "vm/Services.h"

GuiLayerSettings g_GuiLayer;
bool g_AppSurfaceDrawEnabled = true;
PlatformRunnerServices g_PlatformRunner;

namespace {
void NoRecompute() {}

bool s_PauseMarked = false;
bool s_Paused = false;

struct ReleaseModeSwitch {
    std::string name;
    BuiltinRoutine checked, unchecked;
};
std::vector<ReleaseModeSwitch> s_ReleaseSwitches;

// ---------------------------------------------------------------- URLs
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        const char a = *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (a != *prefix) return false;
    }
    return true;
}

// A text without a scheme names a file of the save area or the game
// directory, opened as a file URL of its path.
double OpenUrlOrFile(const char* text) {
    const char* colon = std::strchr(text, ':');
    if (!colon || colon == text + 1) {
        char path[2048] = "";
        if (File_ExistsInSave(text)) {
            File_ResolveSavePath(path, sizeof path, text);
        } else if (File_ExistsInBundle(text)) {
            File_ResolveBundlePath(path, sizeof path, text);
        } else {
            g_IoReportError(
                "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved "
                "or included file.",
                false);
            return 0;
        }
        // An absolute path here begins with its own slash.
        if (path[0]) return OpenURL((std::string("file:") + (path[0] == '/' ? "" : "/") + path).c_str());
    }
    if (StartsWithNoCase(text, "file:/")) {
        g_IoReportError("file URI protocol not support.", false);
        return 0;
    }
    return OpenURL(text);
}

template <int Count>
void F_UrlOpen(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_SetReal(result, 0);
    if (argc != Count) {
        g_IoReportError("Illegal argument count", false);
        return;
    }
    if (Value_Kind(&args[0]) != VALUE_STRING) {
        g_IoReportError("Illegal argument type", false);
        return;
    }
    const char* url = Value_GetStringText(&args[0]);
    Value_SetReal(result, OpenUrlOrFile(url ? url : ""));
}
void F_UrlGetDomain(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetString(result, "localhost");
}

// ---------------------------------------------------------------- system
void F_GetTimer(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, static_cast<double>(Time_GetMicroseconds()));
}
void F_GetPlatform(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_GetOSType());
}
void F_GetDevice(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_GetDeviceType());
}
void F_Zero(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, 0);
}
void F_One(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, 1);
}
void F_NoText(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Result_SetNoText(result);
}
void F_OsGetConfig(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const char* name = g_PlatformRunner.configName ? g_PlatformRunner.configName() : nullptr;
    Value_SetString(result, name ? name : "");
}
void F_OsGetInfo(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const int32_t map = Platform_GetVideoAdapterInfo();
    char* id = nullptr;
    Platform_GetMachineGuid(&id);
    if (std::strcmp(id, "NOT SUPPORTED") != 0) {
        if (std::strlen(id) > 2047) id[2047] = 0;
        if (CDS_Map* m = DS_MapAt(map)) m->AddNamed("udid", 0, id);
    }
    Memory_FreeText(id);
    Value_SetReal(result, map);
}
void F_OsGetLanguage(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetString(result, Platform_GetLanguage());
}
void F_OsGetRegion(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    char* region = Platform_GetRegion();
    Value_SetString(result, region);
    Memory_FreeText(region);
}
void F_DisplayGetDpiX(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_GetDpiX());
}
void F_DisplayGetDpiY(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_GetDpiY());
}
void F_WindowHasFocus(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_IoWindowActive() ? 1 : 0);
}
void F_OsIsPaused(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, s_Paused ? 1 : 0);
}
void F_OsIsNetworkConnected(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, Platform_IsNetworkConnected() ? 1 : 0);
}
// Power saving and the screen's orientation are no concern of a desktop:
// the flag is read and nothing changes.
void F_OsPowersaveEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_GetArgBool(args, 0);
}
void F_OsLockOrientation(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Value_GetArgBool(args, 0);
    Value_SetReal(result, 0);
}

// ---------------------------------------------------------------- GUI layer
void F_DisplaySetGuiSize(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    GuiLayerSettings s;
    s.width = Value_GetArgInt32(args, 0);
    s.height = Value_GetArgInt32(args, 1);
    g_GuiLayer = s;
    g_GuiLayerChanged();
    Value_SetReal(result, 0);
}
void F_DisplaySetGuiMaximise(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    GuiLayerSettings s;
    s.maximise = true;
    float* fields[] = {&s.xScale, &s.yScale, &s.xOffset, &s.yOffset};
    for (int i = 0; i < argc && i < 4; ++i) *fields[i] = Value_GetArgFloat(args, i);
    g_GuiLayer = s;
    g_GuiLayerChanged();
}
void F_DisplayGetGuiWidth(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_GuiLayer.width >= 0 ? g_GuiLayer.width : Platform_GetBackBufferWidth());
}
void F_DisplayGetGuiHeight(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_GuiLayer.height >= 0 ? g_GuiLayer.height : Platform_GetBackBufferHeight());
}

// ---------------------------------------------------------------- application surface
void F_AppSurfaceDrawEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_AppSurfaceDrawEnabled = Value_GetArgReal(args, 0) > 0.5;
}
void F_AppSurfaceEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool on = Value_GetArgReal(args, 0) > 0.5;
    if (g_AppSurface.enabled) {
        g_WindowState.savedWidth = g_WindowState.clientWidth;
        g_WindowState.savedHeight = g_WindowState.clientHeight;
    }
    g_AppSurface.enabled = on;
}
void F_AppSurfaceIsEnabled(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_AppSurface.enabled ? 1 : 0);
}
void F_ApplicationGetPosition(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    int rect[4] = {};
    Graphics_GetAppSurfaceRect(&rect[0], &rect[1], &rect[2], &rect[3]);
    Value_SetUndefined(result);
    for (int i = 3; i >= 0; --i) Value_SetReal(Array_Write2D(result, i), rect[i]);
}

// ---------------------------------------------------------------- release mode
void F_ReleaseMode(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool checking = Value_GetArgReal(args, 0) < 0.5;
    g_DsGridCheckedMode = checking;
    for (const ReleaseModeSwitch& s : s_ReleaseSwitches)
        Builtin_ReplaceFunction(s.name.c_str(), checking ? s.checked : s.unchecked);
}

// ---------------------------------------------------------------- launcher
void F_PlayerRun(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText game(args, 0), folder(args, 1);
    char gamePath[2048] = "", folderPath[2048] = "", parentPath[2048] = "";
    if (File_ExistsInSave(game) || !File_ExistsInBundle(game))
        File_ResolveSavePath(gamePath, sizeof gamePath, game);
    else
        File_ResolveBundlePath(gamePath, sizeof gamePath, game);
    File_ResolveSavePath(folderPath, sizeof folderPath, folder);
    File_ResolveSavePath(parentPath, sizeof parentPath, File_SaveArea().c_str());
    g_DebugConsole->Output("Launching game from zvg_player_run..\n");
    if (g_PlatformRunner.launchGame) g_PlatformRunner.launchGame(gamePath, folderPath, parentPath);
}
void F_PlayerRestarted(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_PlatformRunner.restarted && g_PlatformRunner.restarted() ? 1 : 0);
}
void F_PlayerLaunchArgs(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const char* text = g_PlatformRunner.launchArgs ? g_PlatformRunner.launchArgs() : nullptr;
    if (text)
        Value_SetString(result, text);
    else
        Result_SetNoText(result);
}

// ---------------------------------------------------------------- hashes
// The text's characters as 16-bit units, two bytes each, low byte first.
std::vector<uint8_t> UnicodeBytes(const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    std::vector<uint16_t> units(length + 1);
    const size_t n = Text_DecodeUtf8(text ? text : "", units.data(), units.size());
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < n; ++i) {
        bytes.push_back(static_cast<uint8_t>(units[i] & 0xFF));
        bytes.push_back(static_cast<uint8_t>(units[i] >> 8));
    }
    return bytes;
}

std::string Md5Text(const uint8_t* data, size_t n) {
    MD5_Context ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, data, static_cast<uint32_t>(n));
    MD5_Final(&ctx);
    char out[33];
    MD5_DigestText(&ctx, out);
    return out;
}

std::string Sha1Text(const uint8_t* data, size_t n) {
    SHA1_Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, data, static_cast<int32_t>(n));
    SHA1_Finish(&ctx);
    char out[41];
    SHA1_DigestText(&ctx, out);
    return out;
}

template <std::string (*Hash)(const uint8_t*, size_t)>
void F_HashUtf8(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    const char* t = text.Get() ? text.Get() : "";
    Value_SetString(result, Hash(reinterpret_cast<const uint8_t*>(t), std::strlen(t)).c_str());
}

template <std::string (*Hash)(const uint8_t*, size_t)>
void F_HashUnicode(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    const std::vector<uint8_t> bytes = UnicodeBytes(text);
    Value_SetString(result, Hash(bytes.data(), bytes.size()).c_str());
}

// A file of the save area, else of the game directory; no text when it is
// in neither.
template <std::string (*Hash)(const uint8_t*, size_t)>
void F_HashFile(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText name(args, 0);
    int32_t size = 0;
    uint8_t* data = File_LoadFromSaveOrBundle(name, &size);
    if (!data) {
        Result_SetNoText(result);
        return;
    }
    Value_SetString(result, Hash(data, static_cast<size_t>(size)).c_str());
    Memory_Free(data);
}

void F_Base64Encode(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    const char* t = text.Get() ? text.Get() : "";
    const size_t n = std::strlen(t);
    std::vector<char> out(n * 4 / 3 + 4);
    Base64_Encode(reinterpret_cast<const uint8_t*>(t), static_cast<int32_t>(n), out.data());
    Value_SetString(result, out.data());
}

void F_Base64Decode(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    const char* t = text.Get() ? text.Get() : "";
    std::vector<uint8_t> out(std::strlen(t) + 2);
    Base64_Decode(t, static_cast<int32_t>(out.size()), out.data(), true);
    out.back() = 0;
    Value_SetString(result, reinterpret_cast<const char*>(out.data()));
}

// ---------------------------------------------------------------- variables
bool GetReal(RValue* out, double value) {
    Value_SetReal(out, value);
    return true;
}
bool GV_OsType(CInstance*, int32_t, RValue* out) {
    return GetReal(out, Platform_GetOSType());
}
bool GV_OsDevice(CInstance*, int32_t, RValue* out) {
    return GetReal(out, Platform_GetDeviceType());
}
bool GV_OsVersion(CInstance*, int32_t, RValue* out) {
    return GetReal(out, Platform_GetOSVersion());
}
bool GV_OsBrowser(CInstance*, int32_t, RValue* out) {
    return GetReal(out, -1);
}
bool GV_BrowserWidth(CInstance*, int32_t, RValue* out) {
    return GetReal(out, Platform_GetBackBufferWidth());
}
bool GV_BrowserHeight(CInstance*, int32_t, RValue* out) {
    return GetReal(out, Platform_GetBackBufferHeight());
}

struct NamedConstant {
    const char* name;
    double value;
};
// The operating systems before os_llvm_win32 are the core's own constants.
constexpr NamedConstant CONSTANTS[] = {
    {"os_llvm_win32", 65536},
    {"os_llvm_macosx", 65537},
    {"os_llvm_psp", 65538},
    {"os_llvm_ios", 65539},
    {"os_llvm_android", 65540},
    {"os_llvm_symbian", 65541},
    {"os_llvm_linux", 65542},
    {"os_llvm_winphone", 65543},
    {"device_ios_unknown", -1},
    {"device_ios_iphone", 0},
    {"device_ios_iphone_retina", 1},
    {"device_ios_ipad", 2},
    {"device_ios_ipad_retina", 3},
    {"device_ios_iphone5", 4},
    {"device_emulator", 256},
    {"device_tablet", 2},
    {"browser_not_a_browser", -1},
    {"browser_unknown", 0},
    {"browser_ie", 1},
    {"browser_firefox", 2},
    {"browser_chrome", 3},
    {"browser_safari", 4},
    {"browser_safari_mobile", 5},
    {"browser_opera", 6},
    {"browser_android_default", 7},
    {"browser_windows_store", 8},
    {"browser_tizen", 9},
    {"browser_ie_mobile", 10},
    {"of_challenge_win", 0},
    {"of_challenge_lose", 1},
    {"of_challenge_tie", 2},
    {"leaderboard_type_number", 0},
    {"leaderboard_type_time_mins_secs", 1},
    {"achievement_our_info", 1002},
    {"achievement_friends_info", 1003},
    {"achievement_leaderboard_info", 1004},
    {"achievement_achievement_info", 1005},
    {"achievement_pic_loaded", 1006},
    {"achievement_challenge_completed", 1007},
    {"achievement_challenge_completed_by_remote", 1008},
    {"achievement_challenge_received", 1009},
    {"achievement_challenge_list_received", 1010},
    {"achievement_challenge_launched", 1011},
    {"achievement_stat_event", 1015},
    {"achievement_filter_all_players", 0},
    {"achievement_filter_friends_only", 1},
    {"achievement_filter_favorites_only", 2},
    {"achievement_filter_friends_alt", 3},
    {"achievement_type_achievement_challenge", 0},
    {"achievement_type_achievement_score", 1},
    {"asset_unknown", -1},
    {"asset_object", 0},
    {"asset_sprite", 1},
    {"asset_sound", 2},
    {"asset_room", 3},
    {"asset_background", 4},
    {"asset_path", 5},
    {"asset_script", 6},
    {"asset_font", 7},
    {"asset_timeline", 8},
    {"ds_type_map", 1},
    {"ds_type_list", 2},
    {"ds_type_stack", 3},
    {"ds_type_queue", 4},
    {"ds_type_grid", 5},
    {"ds_type_priority", 6},
    {"fb_login_default", 0},
    {"fb_login_fallback_to_webview", 1},
    {"fb_login_no_fallback_to_webview", 2},
    {"fb_login_forcing_webview", 3},
    {"fb_login_use_system_account", 4},
    {"fb_login_forcing_safari", 5},
};
constexpr NamedConstant KEYBOARD_CONSTANTS[] = {
    {"kbv_type_default", 0},
    {"kbv_type_ascii", 1},
    {"kbv_type_url", 2},
    {"kbv_type_email", 3},
    {"kbv_type_numbers", 4},
    {"kbv_type_phone", 5},
    {"kbv_type_phone_name", 6},
    {"kbv_returnkey_default", 0},
    {"kbv_returnkey_go", 1},
    {"kbv_returnkey_google", 2},
    {"kbv_returnkey_join", 3},
    {"kbv_returnkey_next", 4},
    {"kbv_returnkey_route", 5},
    {"kbv_returnkey_search", 6},
    {"kbv_returnkey_send", 7},
    {"kbv_returnkey_yahoo", 8},
    {"kbv_returnkey_done", 9},
    {"kbv_returnkey_continue", 10},
    {"kbv_returnkey_emergency", 11},
    {"kbv_autocapitalize_none", 0},
    {"kbv_autocapitalize_words", 1},
    {"kbv_autocapitalize_sentences", 2},
    {"kbv_autocapitalize_characters", 3},
};
}  // namespace

void (*g_GuiLayerChanged)() = NoRecompute;

void Platform_AddReleaseModeSwitch(const char* name, BuiltinRoutine checked, BuiltinRoutine unchecked) {
    // Registrars run again on every restart: a name keeps one entry.
    for (ReleaseModeSwitch& s : s_ReleaseSwitches)
        if (s.name == name) {
            s.checked = checked;
            s.unchecked = unchecked;
            return;
        }
    s_ReleaseSwitches.push_back(ReleaseModeSwitch{name, checked, unchecked});
}

void Platform_MarkPause() {
    s_PauseMarked = true;
}
bool Platform_IsPaused() {
    return s_Paused;
}

void Platform_Update() {
    if (s_PauseMarked) {
        s_PauseMarked = false;
        s_Paused = true;
        g_DebugConsole->Output("Pause event has been registered for this frame\n");
    } else if (s_Paused) {
        s_Paused = false;
        g_DebugConsole->Output("Pause event has been unregistered\n");
    }
}

void Platform_RegisterConstants() {
    for (const NamedConstant& c : CONSTANTS) Constant_AddReal(c.name, c.value);
    if (g_GameInfo.version2)
        for (const NamedConstant& c : KEYBOARD_CONSTANTS) Constant_AddReal(c.name, c.value);
}

void Platform_RegisterVariables() {
    Builtin_AddVariable("os_type", GV_OsType, nullptr);
    Builtin_AddVariable("os_device", GV_OsDevice, nullptr);
    Builtin_AddVariable("os_version", GV_OsVersion, nullptr);
    Builtin_AddVariable("os_browser", GV_OsBrowser, nullptr);
    Builtin_AddVariable("browser_width", GV_BrowserWidth, nullptr);
    Builtin_AddVariable("browser_height", GV_BrowserHeight, nullptr);
}

void (*g_PlatformServiceRows)(int32_t block) = nullptr;

void Platform_RegisterBuiltins() {
    s_PauseMarked = s_Paused = false;
    auto services = [](int32_t block) {
        if (g_PlatformServiceRows) g_PlatformServiceRows(block);
    };
    services(0);
    Builtin_AddFunction("Zuvo_AddVirtualKey", F_VirtualKeyAdd, 5, 0);
    Builtin_AddFunction("Zuvo_DeleteVirtualKey", F_VirtualKeyDelete, 1, 0);
    Builtin_AddFunction("Zuvo_ShowVirtualKey", F_VirtualKeyShow, 1, 0);
    Builtin_AddFunction("Zuvo_HideVirtualKey", F_VirtualKeyHide, 1, 0);
    Builtin_AddFunction("virtual_key_add", F_VirtualKeyAdd, 5, 0);
    Builtin_AddFunction("virtual_key_delete", F_VirtualKeyDelete, 1, 0);
    Builtin_AddFunction("virtual_key_show", F_VirtualKeyShow, 1, 0);
    Builtin_AddFunction("virtual_key_hide", F_VirtualKeyHide, 1, 0);
    services(1);
    Builtin_AddFunction("Zuvo_OpenURL", F_UrlOpen<1>, 1, 0);
    Builtin_AddFunction("Zuvo_OpenURL_ext", F_UrlOpen<2>, 2, 0);
    Builtin_AddFunction("Zuvo_OpenURL_full", F_UrlOpen<3>, 3, 0);
    Builtin_AddFunction("url_open", F_UrlOpen<1>, 1, 0);
    Builtin_AddFunction("url_open_ext", F_UrlOpen<2>, 2, 0);
    Builtin_AddFunction("url_open_full", F_UrlOpen<3>, 3, 0);
    Builtin_AddFunction("url_get_domain", F_UrlGetDomain, 1, 0);
    services(2);
    Builtin_AddFunction("Zuvo_GetTimer", F_GetTimer, 0, 0);
    Builtin_AddFunction("Zuvo_GetPlatform", F_GetPlatform, 0, 0);
    Builtin_AddFunction("Zuvo_GetDevice", F_GetDevice, 0, 0);
    Builtin_AddFunction("Zuvo_GetCPUDetails", F_Zero, 0, 0);
    Builtin_AddFunction("Zuvo_GetConfig", F_OsGetConfig, 0, 0);
    Builtin_AddFunction("get_timer", F_GetTimer, 0, 0);
    Builtin_AddFunction("os_get_config", F_OsGetConfig, 0, 0);
    Builtin_AddFunction("os_get_info", F_OsGetInfo, 0, 0);
    Builtin_AddFunction("os_get_language", F_OsGetLanguage, 0, 0);
    Builtin_AddFunction("os_get_region", F_OsGetRegion, 0, 0);
    Builtin_AddFunction("os_request_permission", F_Zero, 1, 0);
    Builtin_AddFunction("os_check_permission", F_Zero, 1, 0);
    Builtin_AddFunction("code_is_compiled", F_One, 0, 0);
    Builtin_AddFunction("display_get_dpi_x", F_DisplayGetDpiX, 0, 0);
    Builtin_AddFunction("display_get_dpi_y", F_DisplayGetDpiY, 0, 0);
    Builtin_AddFunction("display_set_gui_size", F_DisplaySetGuiSize, 2, 0);
    Builtin_AddFunction("display_get_gui_width", F_DisplayGetGuiWidth, 0, 0);
    Builtin_AddFunction("display_get_gui_height", F_DisplayGetGuiHeight, 0, 0);
    Builtin_AddFunction("display_set_gui_maximise", F_DisplaySetGuiMaximise, 2, 0);
    Builtin_AddFunction("display_set_gui_maximize", F_DisplaySetGuiMaximise, 2, 0);
    services(3);
    Builtin_AddFunction("Zuvo_MouseCheckButton", F_DeviceMouseCheckButton, 2, 0);
    Builtin_AddFunction("Zuvo_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2, 0);
    Builtin_AddFunction("Zuvo_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2, 0);
    Builtin_AddFunction("Zuvo_MouseX", F_DeviceMouseX, 1, 0);
    Builtin_AddFunction("Zuvo_MouseY", F_DeviceMouseY, 1, 0);
    Builtin_AddFunction("Zuvo_MouseXRaw", F_DeviceMouseRawX, 1, 0);
    Builtin_AddFunction("Zuvo_MouseYRaw", F_DeviceMouseRawY, 1, 0);
    Builtin_AddFunction("Zuvo_GetTiltX", F_Zero, 0, 0);
    Builtin_AddFunction("Zuvo_GetTiltY", F_Zero, 0, 0);
    Builtin_AddFunction("Zuvo_GetTiltZ", F_Zero, 0, 0);
    Builtin_AddFunction("Zuvo_IsKeypadOpen", F_Zero, 0, 0);
    Builtin_AddFunction("device_mouse_check_button", F_DeviceMouseCheckButton, 2, 0);
    Builtin_AddFunction("device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2, 0);
    Builtin_AddFunction("device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2, 0);
    Builtin_AddFunction("device_mouse_x", F_DeviceMouseX, 1, 0);
    Builtin_AddFunction("device_mouse_y", F_DeviceMouseY, 1, 0);
    Builtin_AddFunction("device_mouse_raw_x", F_DeviceMouseRawX, 1, 0);
    Builtin_AddFunction("device_mouse_raw_y", F_DeviceMouseRawY, 1, 0);
    Builtin_AddFunction("device_mouse_x_to_gui", F_DeviceMouseXToGui, 1, 0);
    Builtin_AddFunction("device_mouse_y_to_gui", F_DeviceMouseYToGui, 1, 0);
    Builtin_AddFunction("device_get_tilt_x", F_Zero, 0, 0);
    Builtin_AddFunction("device_get_tilt_y", F_Zero, 0, 0);
    Builtin_AddFunction("device_get_tilt_z", F_Zero, 0, 0);
    Builtin_AddFunction("device_is_keypad_open", F_Zero, 0, 0);
    services(4);
    Builtin_AddFunction("Zuvo_OSPauseEvent", F_OsIsPaused, 0, 0);
    Builtin_AddFunction("os_is_paused", F_OsIsPaused, 0, 0);
    Builtin_AddFunction("window_has_focus", F_WindowHasFocus, 0, 0);
    Builtin_AddFunction("base64_encode", F_Base64Encode, 1, 0);
    Builtin_AddFunction("base64_decode", F_Base64Decode, 1, 0);
    Builtin_AddFunction("md5_string_unicode", F_HashUnicode<Md5Text>, 1, 0);
    Builtin_AddFunction("md5_string_utf8", F_HashUtf8<Md5Text>, 1, 0);
    Builtin_AddFunction("md5_file", F_HashFile<Md5Text>, 1, 0);
    Builtin_AddFunction("sha1_string_unicode", F_HashUnicode<Sha1Text>, 1, 0);
    Builtin_AddFunction("sha1_string_utf8", F_HashUtf8<Sha1Text>, 1, 0);
    Builtin_AddFunction("sha1_file", F_HashFile<Sha1Text>, 1, 0);
    Builtin_AddFunction("os_is_network_connected", F_OsIsNetworkConnected, 0, 0);
    Builtin_AddFunction("os_powersave_enable", F_OsPowersaveEnable, 1, 0);
    Builtin_AddFunction("os_lock_orientation", F_OsLockOrientation, 1, 0);
    services(5);
    Builtin_AddFunction("tsl_release_mode", F_ReleaseMode, 1, 1);
    Builtin_AddFunction("application_surface_draw_enable", F_AppSurfaceDrawEnable, 1, 1);
    Builtin_AddFunction("application_get_position", F_ApplicationGetPosition, 0, 0);
    Builtin_AddFunction("application_surface_enable", F_AppSurfaceEnable, 1, 1);
    Builtin_AddFunction("application_surface_is_enabled", F_AppSurfaceIsEnabled, 0, 1);
    Builtin_AddFunction("zvg_player_run", F_PlayerRun, 4, 0);
    Builtin_AddFunction("zvg_player_restarted", F_PlayerRestarted, 0, 0);
    Builtin_AddFunction("zvg_player_launch_args", F_PlayerLaunchArgs, 0, 0);
    // What extension functions without a binding resolve to: 0 and a string
    // without text, under the names the game code links against.
    Builtin_AddFunction("extension_stubfunc_real", F_Zero, 0, 0);
    Builtin_AddFunction("extension_stubfunc_string", F_NoText, 0, 0);
    services(6);
}
