#include "vm/Constants.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/String.h"
#include "vm/Object.h"
#include "vm/Services.h"

void (*g_PlatformRegisterConstants)() = nullptr;

namespace {

struct ConstantTable {
    char** names;
    RValue* values;
    int32_t count;
};
ConstantTable s_Constants;

struct Constant {
    const char* name;
    double value;
};

template <size_t N>
void AddAll(const Constant (&table)[N]) {
    for (const Constant& c : table) Constant_AddReal(c.name, c.value);
}

// Names that differ only by a number: prefix + n + suffix for n in [first, last], values from `value`.
void AddNumbered(const char* prefix, const char* suffix, int first, int last, double value) {
    char name[64];
    for (int n = first; n <= last; ++n, ++value) {
        std::snprintf(name, sizeof name, "%s%d%s", prefix, n, suffix);
        Constant_AddReal(name, value);
    }
}

void AddSequence(const char* const* names, int count, double first) {
    for (int i = 0; i < count; ++i) Constant_AddReal(names[i], first + i);
}

constexpr Constant TARGETS[] = {{"self", -1},  {"other", -2}, {"all", -3},   {"noone", -4}, {"global", -5},
                                {"local", -7}, {"true", 1},   {"false", 0}, {"pi", 3.1415927410125732}};
constexpr Constant PRIMITIVES[] = {{"pr_pointlist", 1},     {"pr_linelist", 2},     {"pr_linestrip", 3},
                                   {"pr_trianglelist", 4}, {"pr_trianglestrip", 5}, {"pr_trianglefan", 6}};
constexpr Constant COLOURS[] = {
    {"c_aqua", 16776960},   {"c_black", 0},        {"c_blue", 16711680}, {"c_dkgray", 4210752},
    {"c_fuchsia", 16711935}, {"c_gray", 8421504},  {"c_green", 32768},   {"c_lime", 65280},
    {"c_ltgray", 12632256}, {"c_maroon", 128},     {"c_navy", 8388608},  {"c_olive", 32896},
    {"c_purple", 8388736},  {"c_red", 255},        {"c_silver", 12632256}, {"c_teal", 8421376},
    {"c_white", 16777215},  {"c_yellow", 65535},   {"c_orange", 4235519},
};
constexpr Constant BLEND[] = {
    {"bm_normal", 0},          {"bm_add", 1},           {"bm_max", 2},
    {"bm_subtract", 3},        {"bm_zero", 1},          {"bm_one", 2},
    {"bm_src_color", 3},       {"bm_src_colour", 3},    {"bm_inv_src_color", 4},
    {"bm_inv_src_colour", 4},  {"bm_src_alpha", 5},     {"bm_inv_src_alpha", 6},
    {"bm_dest_alpha", 7},      {"bm_inv_dest_alpha", 8}, {"bm_dest_color", 9},
    {"bm_dest_colour", 9},     {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11},
};
constexpr Constant TEXTURE_FILTERS[] = {{"tf_point", 0}, {"tf_linear", 1}, {"tf_anisotropic", 2},
                                        {"mip_off", 0},  {"mip_on", 1},    {"mip_markedonly", 2}};
constexpr Constant AUDIO[] = {
    {"audio_falloff_none", 0},
    {"audio_falloff_inverse_distance", 1},
    {"audio_falloff_inverse_distance_clamped", 2},
    {"audio_falloff_linear_distance", 3},
    {"audio_falloff_linear_distance_clamped", 4},
    {"audio_falloff_exponent_distance", 5},
    {"audio_falloff_exponent_distance_clamped", 6},
    {"audio_old_system", 0},
    {"audio_new_system", 1},
    {"audio_mono", 0},
    {"audio_stereo", 1},
    {"audio_3d", 2},
};
constexpr Constant ALIGNMENT[] = {{"fa_left", 0}, {"fa_center", 1}, {"fa_right", 2},
                                  {"fa_top", 0},  {"fa_middle", 1}, {"fa_bottom", 2}};
constexpr Constant MOUSE_BUTTONS[] = {{"mb_any", -1}, {"mb_none", 0}, {"mb_left", 1}, {"mb_right", 2}, {"mb_middle", 3}};
constexpr Constant KEYS_HEAD[] = {
    {"vk_nokey", 0},     {"vk_anykey", 1},   {"vk_enter", 13},      {"vk_return", 13},   {"vk_shift", 16},
    {"vk_control", 17},  {"vk_alt", 18},     {"vk_escape", 27},     {"vk_space", 32},    {"vk_backspace", 8},
    {"vk_tab", 9},       {"vk_pause", 19},   {"vk_printscreen", 44}, {"vk_left", 37},    {"vk_right", 39},
    {"vk_up", 38},       {"vk_down", 40},    {"vk_home", 36},       {"vk_end", 35},      {"vk_delete", 46},
    {"vk_insert", 45},   {"vk_pageup", 33},  {"vk_pagedown", 34},
};
constexpr Constant KEYS_TAIL[] = {
    {"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},
    {"vk_decimal", 110}, {"vk_lshift", 160},  {"vk_lcontrol", 162}, {"vk_lalt", 164},
    {"vk_rshift", 161},  {"vk_rcontrol", 163}, {"vk_ralt", 165},
};
constexpr const char* GAMEPAD[] = {"gp_face1",     "gp_face2",      "gp_face3",      "gp_face4",   "gp_shoulderl",
                                   "gp_shoulderr", "gp_shoulderlb", "gp_shoulderrb", "gp_select",  "gp_start",
                                   "gp_stickl",    "gp_stickr",     "gp_padu",       "gp_padd",    "gp_padl",
                                   "gp_padr",      "gp_axislh",     "gp_axislv",     "gp_axisrh",  "gp_axisrv"};
constexpr Constant EVENT_KINDS[] = {
    {"ev_create", 0},   {"ev_destroy", 1},   {"ev_clean_up", 12}, {"ev_step", 3},      {"ev_alarm", 2},
    {"ev_keyboard", 5}, {"ev_mouse", 6},     {"ev_collision", 4}, {"ev_other", 7},     {"ev_draw", 8},
    {"ev_keypress", 9}, {"ev_keyrelease", 10}, {"ev_trigger", 11},
};
constexpr Constant EVENT_KINDS_V2[] = {{"ev_cleanup", 12}, {"ev_gesture", 13}, {"ev_pre_create", 14}};
constexpr Constant MOUSE_SUBKINDS[] = {
    {"ev_left_button", 0},    {"ev_right_button", 1},    {"ev_middle_button", 2},  {"ev_no_button", 3},
    {"ev_left_press", 4},     {"ev_right_press", 5},     {"ev_middle_press", 6},   {"ev_left_release", 7},
    {"ev_right_release", 8},  {"ev_middle_release", 9},  {"ev_mouse_enter", 10},   {"ev_mouse_leave", 11},
    {"ev_global_press", 12},  {"ev_global_release", 13}, {"ev_joystick1_left", 16}, {"ev_joystick1_right", 17},
    {"ev_joystick1_up", 18},  {"ev_joystick1_down", 19},
};
constexpr Constant JOYSTICK2[] = {{"ev_joystick2_left", 31},
                                  {"ev_joystick2_right", 32},
                                  {"ev_joystick2_up", 33},
                                  {"ev_joystick2_down", 34}};
constexpr Constant GLOBAL_MOUSE[] = {
    {"ev_global_left_button", 50},    {"ev_global_right_button", 51},    {"ev_global_middle_button", 52},
    {"ev_global_left_press", 53},     {"ev_global_right_press", 54},     {"ev_global_middle_press", 55},
    {"ev_global_left_release", 56},   {"ev_global_right_release", 57},   {"ev_global_middle_release", 58},
    {"ev_mouse_wheel_up", 60},        {"ev_mouse_wheel_down", 61},
};
constexpr Constant OTHER_SUBKINDS[] = {
    {"ev_outside", 0},         {"ev_boundary", 1},      {"ev_game_start", 2},     {"ev_game_end", 3},
    {"ev_room_start", 4},      {"ev_room_end", 5},      {"ev_no_more_lives", 6},  {"ev_animation_end", 7},
    {"ev_end_of_path", 8},     {"ev_no_more_health", 9},
};
constexpr Constant STEP_SUBKINDS[] = {
    {"ev_close_button", 30}, {"ev_step_normal", 0}, {"ev_step_begin", 1}, {"ev_step_end", 2}};
constexpr const char* GESTURES[] = {"tap",          "double_tap", "drag_start",   "dragging",     "drag_end",
                                    "flick",        "pinch_start", "pinch_in",    "pinch_out",    "pinch_end",
                                    "rotate_start", "rotating",   "rotate_end"};
constexpr Constant ASYNC_SUBKINDS[] = {
    {"ev_async", 62},      {"ev_dialog", 63},      {"ev_gui", 64},       {"ev_iap", 66},
    {"ev_cloud", 67},      {"ev_networking", 68},  {"ev_steam", 69},     {"ev_social", 70},
    {"ev_push_notification", 71}, {"ev_save_load", 72}, {"ev_audio_recording", 73}, {"ev_audio_playback", 74},
    {"ev_system_event", 75},
};
constexpr Constant ARGUMENT_TYPES[] = {{"ty_real", 0}, {"ty_string", 1}};
constexpr Constant CALL_CONVENTIONS[] = {{"dll_cdecl", 0}, {"dll_stdcall", 1}};
constexpr Constant FILE_ATTRIBUTES[] = {{"fa_readonly", 1}, {"fa_hidden", 2},     {"fa_sysfile", 4},
                                        {"fa_volumeid", 8}, {"fa_directory", 16}, {"fa_archive", 32}};
constexpr Constant CURSORS[] = {
    {"cr_default", 0},     {"cr_none", -1},       {"cr_arrow", -2},      {"cr_cross", -3},     {"cr_beam", -4},
    {"cr_size_nesw", -6},  {"cr_size_ns", -7},    {"cr_size_nwse", -8},  {"cr_size_we", -9},   {"cr_uparrow", -10},
    {"cr_hourglass", -11}, {"cr_drag", -12},      {"cr_nodrop", -13},    {"cr_hsplit", -14},   {"cr_vsplit", -15},
    {"cr_multidrag", -16}, {"cr_sqlwait", -17},   {"cr_no", -18},        {"cr_appstart", -19}, {"cr_help", -20},
    {"cr_handpoint", -21}, {"cr_size_all", -22},
};
constexpr const char* PARTICLE_SHAPES[] = {"pt_shape_pixel",  "pt_shape_disk",  "pt_shape_square", "pt_shape_line",
                                           "pt_shape_star",   "pt_shape_circle", "pt_shape_ring",  "pt_shape_sphere",
                                           "pt_shape_flare",  "pt_shape_spark", "pt_shape_explosion",
                                           "pt_shape_cloud",  "pt_shape_smoke", "pt_shape_snow"};
constexpr Constant PARTICLE_SYSTEMS[] = {
    {"ps_distr_linear", 0},     {"ps_distr_gaussian", 1},  {"ps_distr_invgaussian", 2}, {"ps_shape_rectangle", 0},
    {"ps_shape_ellipse", 1},    {"ps_shape_diamond", 2},   {"ps_shape_line", 3},        {"ps_force_constant", 0},
    {"ps_force_linear", 1},     {"ps_force_quadratic", 2}, {"ps_deflect_vertical", 0},  {"ps_deflect_horizontal", 1},
    {"ps_change_all", 0},       {"ps_change_shape", 1},    {"ps_change_motion", 2},
};
constexpr const char* EFFECTS[] = {"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup",
                                   "ef_star",      "ef_spark", "ef_flare",  "ef_cloud",    "ef_rain",  "ef_snow"};
constexpr Constant DISPLAY[] = {{"display_landscape", 0},
                                {"display_portrait", 1},
                                {"display_landscape_flipped", 2},
                                {"display_portrait_flipped", 3}};
constexpr Constant OS_HEAD[] = {{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}};
constexpr Constant OS_TAIL[] = {
    {"os_ios", 3},      {"os_android", 4},  {"os_symbian", 5}, {"os_linux", 6},   {"os_winphone", 7},
    {"os_tizen", 8},    {"os_win8native", 9}, {"os_wiiu", 10}, {"os_3ds", 11},    {"os_psvita", 12},
    {"os_bb10", 13},    {"os_ps4", 14},     {"os_xboxone", 15}, {"os_ps3", 16},   {"os_xbox360", 17},
    {"os_uwp", 18},     {"os_tvos", 20},
};
constexpr Constant PHYSICS[] = {
    {"phy_joint_anchor_1_x", 0},          {"phy_joint_anchor_1_y", 1},       {"phy_joint_anchor_2_x", 2},
    {"phy_joint_anchor_2_y", 3},          {"phy_joint_reaction_force_x", 4}, {"phy_joint_reaction_force_y", 5},
    {"phy_joint_reaction_torque", 6},     {"phy_joint_angle", 8},            {"phy_joint_motor_speed", 7},
    {"phy_joint_motor_torque", 9},        {"phy_joint_max_motor_torque", 10}, {"phy_joint_translation", 11},
    {"phy_joint_speed", 12},              {"phy_joint_motor_force", 13},     {"phy_joint_max_motor_force", 14},
    {"phy_joint_length_1", 15},           {"phy_joint_length_2", 16},        {"phy_joint_damping_ratio", 17},
    {"phy_joint_frequency", 18},          {"phy_debug_render_shapes", 1},    {"phy_debug_render_joints", 2},
    {"phy_debug_render_coms", 4},         {"phy_debug_render_aabb", 8},      {"phy_debug_render_obb", 16},
    {"phy_debug_render_core_shapes", 32}, {"phy_debug_render_collision_pairs", 64},
};
constexpr Constant MATRICES[] = {{"matrix_view", 0}, {"matrix_projection", 1}, {"matrix_world", 2}};
constexpr Constant STEAM[] = {
    {"ov_friends", 0},      {"ov_community", 1},     {"ov_players", 2},       {"ov_settings", 3},
    {"ov_gamegroup", 4},    {"ov_achievements", 5},  {"lb_sort_none", 0},     {"lb_sort_ascending", 1},
    {"lb_sort_descending", 2}, {"lb_disp_none", 0}, {"lb_disp_numeric", 1},  {"lb_disp_time_sec", 2},
    {"lb_disp_time_ms", 3},
};
constexpr Constant UGC_HEAD[] = {{"ugc_result_success", 1},        {"ugc_filetype_community", 0},
                                 {"ugc_filetype_microtrans", 1},   {"ugc_visibility_public", 0},
                                 {"ugc_visibility_friends_only", 1}, {"ugc_visibility_private", 2}};
constexpr const char* UGC_QUERIES[] = {"ugc_query_RankedByVote",
                                       "ugc_query_RankedByPublicationDate",
                                       "ugc_query_AcceptedForGameRankedByAcceptanceDate",
                                       "ugc_query_RankedByTrend",
                                       "ugc_query_FavoritedByFriendsRankedByPublicationDate",
                                       "ugc_query_CreatedByFriendsRankedByPublicationDate",
                                       "ugc_query_RankedByNumTimesReported",
                                       "ugc_query_CreatedByFollowedUsersRankedByPublicationDate",
                                       "ugc_query_NotYetRated",
                                       "ugc_query_RankedByTotalVotesAsc",
                                       "ugc_query_RankedByVotesUp",
                                       "ugc_query_RankedByTextSearch"};
constexpr const char* UGC_SORT[] = {"ugc_sortorder_CreationOrderDesc",   "ugc_sortorder_CreationOrderAsc",
                                    "ugc_sortorder_TitleAsc",            "ugc_sortorder_LastUpdatedDesc",
                                    "ugc_sortorder_SubscriptionDateDesc", "ugc_sortorder_VoteScoreDesc",
                                    "ugc_sortorder_ForModeration"};
constexpr const char* UGC_LISTS[] = {"ugc_list_Published",      "ugc_list_VotedOn",    "ugc_list_VotedUp",
                                     "ugc_list_VotedDown",      "ugc_list_WillVoteLater", "ugc_list_Favorited",
                                     "ugc_list_Subscribed",     "ugc_list_UsedOrPlayed", "ugc_list_Followed"};
constexpr const char* UGC_MATCH[] = {"ugc_match_Items",          "ugc_match_Items_Mtx",       "ugc_match_Items_ReadyToUse",
                                     "ugc_match_Collections",    "ugc_match_Artwork",         "ugc_match_Videos",
                                     "ugc_match_Screenshots",    "ugc_match_AllGuides",       "ugc_match_WebGuides",
                                     "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",  "ugc_match_ControllerBindings"};
constexpr Constant TIMEZONES[] = {{"timezone_local", 0}, {"timezone_utc", 1}};
constexpr Constant BUFFERS[] = {
    {"buffer_fixed", 0},  {"buffer_grow", 1},   {"buffer_wrap", 2},   {"buffer_fast", 3},   {"buffer_vbuffer", 4},
    {"buffer_network", 5}, {"buffer_u8", 1},    {"buffer_s8", 2},     {"buffer_u16", 3},    {"buffer_s16", 4},
    {"buffer_u32", 5},    {"buffer_s32", 6},    {"buffer_f16", 7},    {"buffer_f32", 8},    {"buffer_f64", 9},
    {"buffer_bool", 10},  {"buffer_string", 11}, {"buffer_u64", 12},  {"buffer_text", 13},  {"buffer_seek_start", 0},
    {"buffer_seek_relative", 1}, {"buffer_seek_end", 2}, {"buffer_surface_copy", 0},
};

template <size_t N>
void AddSequence(const char* const (&names)[N], double first) {
    AddSequence(names, static_cast<int>(N), first);
}

// Bytes whose value as a signed 8-bit number is at most 32: blanks, control
// characters and every byte from 128 up.
bool Trimmed(char c) { return static_cast<int8_t>(c) <= 32; }

}  // namespace

void Constant_Add(const char* name, const RValue* value) {
    const uint32_t n = static_cast<uint32_t>(s_Constants.count + 1);
    Memory_ReallocArray(reinterpret_cast<void**>(&s_Constants.names), n * sizeof(char*), "Files/Code/Code_Constant",
                        74);
    Memory_ReallocArray(reinterpret_cast<void**>(&s_Constants.values), n * sizeof(RValue), "Files/Code/Code_Constant",
                        75);
    s_Constants.names[s_Constants.count] = String_Duplicate(name ? name : "");
    ZVObjectContextScope scope(nullptr);
    Value_Copy(&s_Constants.values[s_Constants.count], value);
    ++s_Constants.count;
}

void Constant_AddReal(const char* name, double value) {
    const RValue v = Value_Real(value);
    Constant_Add(name, &v);
}

const RValue* Constant_Lookup(const char* name) {
    if (!name) return nullptr;
    for (int32_t i = s_Constants.count - 1; i >= 0; --i)
        if (strcasecmp(s_Constants.names[i], name) == 0) return &s_Constants.values[i];
    return nullptr;
}

bool Constant_Find(const char* name, RValue* out) {
    Value_SetReal(out, -1);
    if (!name) return false;
    for (int32_t kind = 0; kind < RESOURCE_KIND_COUNT; ++kind) {
        int32_t index = -1;
        if (kind == RESOURCE_OBJECT)
            index = Object_FindByName(name);
        else if (kind == RESOURCE_SCRIPT && g_RunnerServices.scriptFindByName)
            index = g_RunnerServices.scriptFindByName(name);
        else if (g_ResourceServices.findByName[kind])
            index = g_ResourceServices.findByName[kind](name);
        if (index >= 0) {
            Value_SetReal(out, index);
            return true;
        }
    }
    for (int32_t i = s_Constants.count - 1; i >= 0; --i) {
        if (std::strcmp(s_Constants.names[i], name) != 0) continue;
        Value_Release(out);
        Value_Copy(out, &s_Constants.values[i]);
        return true;
    }
    return false;
}

bool Constant_IsValidName(const char* text) {
    if (!text || !*text) return false;
    if (!std::isalpha(static_cast<unsigned char>(*text)) && *text != '_') return false;
    for (const char* p = text + 1; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return false;
    return true;
}

bool Constant_AddDefinition(const char* name, const char* value) {
    const char* start = name ? name : "";
    while (*start && Trimmed(*start)) ++start;
    size_t length = std::strlen(start);
    while (length > 0 && Trimmed(start[length - 1])) --length;
    char* trimmed = static_cast<char*>(MEMORY_ALLOC(length + 1, false));
    std::memcpy(trimmed, start, length);
    trimmed[length] = 0;
    if (!Constant_IsValidName(trimmed)) {
        char message[1024];
        std::snprintf(message, sizeof message, "Constant name %s  is not valid.", trimmed);
        if (g_RunnerServices.showMessage)
            g_RunnerServices.showMessage(message);
        else
            Vm_ShowError(message, false);
        Memory_Free(trimmed);
        return false;
    }
    const char* text = value ? value : "";
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    RValue v = Value_Real(number);
    const bool isNumber = end != text && *end == 0;
    if (!isNumber) Value_MakeString(&v, text);
    Constant_Add(trimmed, &v);
    Value_Release(&v);
    Memory_Free(trimmed);
    return true;
}

bool Constant_AddOptionConstants(const char* const* names, const char* const* values, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!Constant_AddDefinition(names[i], values ? values[i] : nullptr)) return false;
    return true;
}

void Constant_RegisterBuiltins() {
    const bool v2 = g_GameInfo.version2;
    AddAll(TARGETS);
    AddAll(PRIMITIVES);
    AddAll(COLOURS);
    AddAll(BLEND);
    if (v2) AddAll(TEXTURE_FILTERS);
    AddAll(AUDIO);
    AddAll(AUDIO);
    AddAll(ALIGNMENT);
    AddAll(MOUSE_BUTTONS);
    AddAll(KEYS_HEAD);
    AddNumbered("vk_f", "", 1, 12, 112);
    AddNumbered("vk_numpad", "", 0, 9, 96);
    AddAll(KEYS_TAIL);
    AddSequence(GAMEPAD, 32769);
    AddAll(EVENT_KINDS);
    if (v2) AddAll(EVENT_KINDS_V2);
    AddAll(MOUSE_SUBKINDS);
    AddNumbered("ev_joystick1_button", "", 1, 8, 21);
    AddAll(JOYSTICK2);
    AddNumbered("ev_joystick2_button", "", 1, 8, 36);
    AddAll(GLOBAL_MOUSE);
    AddAll(OTHER_SUBKINDS);
    AddNumbered("ev_user", "", 0, 15, 10);
    AddAll(STEP_SUBKINDS);
    if (v2) {
        char name[64];
        for (int i = 0; i < 13; ++i) {
            std::snprintf(name, sizeof name, "ev_gesture_%s", GESTURES[i]);
            Constant_AddReal(name, i);
        }
        for (int i = 0; i < 13; ++i) {
            std::snprintf(name, sizeof name, "ev_global_gesture_%s", GESTURES[i]);
            Constant_AddReal(name, 64 + i);
        }
    }
    AddAll(ASYNC_SUBKINDS);
    AddAll(ARGUMENT_TYPES);
    if (!g_GameInfo.externalCallsOff) AddAll(CALL_CONVENTIONS);
    AddAll(FILE_ATTRIBUTES);
    AddAll(CURSORS);
    AddSequence(PARTICLE_SHAPES, 0);
    AddAll(PARTICLE_SYSTEMS);
    AddSequence(EFFECTS, 0);
    AddAll(DISPLAY);
    AddAll(OS_HEAD);
    if (!v2) Constant_AddReal("os_psp", 2);
    AddAll(OS_TAIL);
    AddAll(PHYSICS);
    AddAll(MATRICES);
    AddAll(STEAM);
    AddAll(UGC_HEAD);
    AddSequence(UGC_QUERIES, 0);
    AddSequence(UGC_SORT, 0);
    AddSequence(UGC_LISTS, 0);
    AddSequence(UGC_MATCH, 0);
    AddAll(TIMEZONES);
    AddAll(BUFFERS);
    if (g_PlatformRegisterConstants) g_PlatformRegisterConstants();
}

void Constant_FreeAll() {
    for (int32_t i = 0; i < s_Constants.count; ++i) {
        Memory_Free(s_Constants.names[i]);
        Value_Release(&s_Constants.values[i]);
    }
    if (s_Constants.names) Memory_Free(s_Constants.names);
    if (s_Constants.values) Memory_Free(s_Constants.values);
    s_Constants = ConstantTable{};
}

int32_t Constant_Count() { return s_Constants.count; }

const char* Constant_NameAt(int32_t index) {
    return index >= 0 && index < s_Constants.count ? s_Constants.names[index] : nullptr;
}

const RValue* Constant_ValueAt(int32_t index) {
    return index >= 0 && index < s_Constants.count ? &s_Constants.values[index] : nullptr;
}
