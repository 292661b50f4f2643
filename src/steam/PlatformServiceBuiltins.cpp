// Built-ins of platform services this runtime does not provide (store-app
// tiles, app bar, sharing, charms, search; local push notifications). The
// names stay registered so that game code calling them runs; each answers a
// fixed value and none reads its arguments.
#include "builtins/BuiltinArgs.h"
#include "core/Console.h"
#include "steam/SteamApi.h"
#include "steam/SteamServices.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
STEAM_BUILTIN(Win8_NotSupported) {
    Result_Real(result, 0);
    g_DebugConsole->Output("Windows8 functionality not supported\n");
}

STEAM_BUILTIN(Push_NotSupported) {
    Result_Real(result, 0);
    g_DebugConsole->Output("Push notification functionality not supported on this platform\n");
}

STEAM_BUILTIN(Push_NoNotification) {
    Result_Real(result, -1);
}

struct NamedCount {
    const char* name;
    int32_t argumentCount;
};

const NamedCount WIN8_BUILTINS[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};
}  // namespace

void InitPushFunctions() {
    Vm_TraceConsole()->Output("InitPushFunctions...");
    Builtin_AddFunction("push_local_notification", Push_NotSupported, 4, 0);
    Builtin_AddFunction("push_get_first_local_notification", Push_NoNotification, 1, 0);
    Builtin_AddFunction("push_get_next_local_notification", Push_NoNotification, 1, 0);
    Builtin_AddFunction("push_cancel_local_notification", Push_NoNotification, 1, 0);
}

void InitWin8Functions() {
    for (const NamedCount& b : WIN8_BUILTINS)
        Builtin_AddFunction(b.name, Win8_NotSupported, b.argumentCount, 0);
}
