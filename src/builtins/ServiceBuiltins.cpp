#include "builtins/ServiceBuiltins.h"

#include <cstring>
#include <mutex>

#include "builtins/BuiltinArgs.h"
#include "core/String.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "net/AsyncRequest.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
constexpr size_t MAX_PENDING = 2048;
constexpr const char* CACHE_NAME = "playerachievementcache.dat";

std::recursive_mutex g_CacheLock;  // "comsachievementcache"
std::vector<AchievementPost> g_Pending;
bool g_Available = false;

#define SERVICE_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

void Report(const char* message) { Vm_ReportError(message, false); }

// Posts of name and value: two arguments, a string and a real.
bool CheckPost(int32_t argc, RValue* args) {
    if (argc != 2) {
        Report("Illegal argument count");
        return false;
    }
    if (Value_Kind(&args[0]) != VALUE_STRING || Value_Kind(&args[1]) != VALUE_REAL) {
        Report("Illegal argument type");
        return false;
    }
    return true;
}

SERVICE_BUILTIN(F_Zero) { Value_SetReal(result, 0); }
SERVICE_BUILTIN(F_MinusOne) { Value_SetReal(result, -1); }
SERVICE_BUILTIN(F_Untouched) {}
SERVICE_BUILTIN(F_EmptyText) { Value_SetString(result, ""); }
SERVICE_BUILTIN(F_RealKindOnly) {
    Value_Release(result);
    result->flags = 0;
    result->kind = VALUE_REAL;
}
SERVICE_BUILTIN(F_AchievementAvailable) { Value_SetReal(result, g_Available ? 1 : 0); }
SERVICE_BUILTIN(F_AchievementPost) {
    Value_SetReal(result, 0);
    CheckPost(argc, args);
}
SERVICE_BUILTIN(F_AchievementEvent) {
    Value_SetReal(result, 0);
    g_DebugConsole->Output("Calling F_Zuvo_AchievementEvent\n");
}

// Cloud calls answer with the id the next asynchronous request would take;
// no request is made and no event follows.
SERVICE_BUILTIN(F_CloudFileSave) {
    Value_SetReal(result, 0);
    if (argc != 2) return Report("Illegal argument count");
    if (Value_Kind(&args[0]) != VALUE_STRING && Value_Kind(&args[1]) != VALUE_STRING)
        return Report("Illegal argument type");
    const char* name = Value_GetStringText(&args[0]);
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSaveOrBundle(name, &size);
    if (!bytes) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
        return;
    }
    Memory_Free(bytes);
    Value_SetReal(result, Async_PeekNextId());
}
SERVICE_BUILTIN(F_CloudStringSave) {
    Value_SetReal(result, 0);
    if (argc != 2) return Report("Illegal argument count");
    if (Value_Kind(&args[0]) != VALUE_STRING && Value_Kind(&args[1]) != VALUE_STRING)
        return Report("Illegal argument type");
    Value_SetReal(result, Async_PeekNextId());
}
SERVICE_BUILTIN(F_CloudSynchronise) { Value_SetReal(result, Async_PeekNextId()); }

// Advertising slots are 0..4.
bool SlotOk(int32_t argc, RValue* args, int32_t index) {
    const int32_t slot = ArgInt(args, argc, index);
    if (slot >= 0 && slot <= 4) return true;
    Report("Illegal advertising slot number");
    return false;
}
SERVICE_BUILTIN(F_AdsMove) { SlotOk(argc, args, 2); }
SERVICE_BUILTIN(F_AdsDisable) { SlotOk(argc, args, 0); }
SERVICE_BUILTIN(F_AdsSize) {
    if (SlotOk(argc, args, 0)) Value_SetReal(result, 0);
}
SERVICE_BUILTIN(F_FacebookStatus) { Value_SetString(result, "IDLE"); }

SERVICE_BUILTIN(F_AnalyticsEventExt) {
    if (argc < 3) return;
    for (int32_t i = 1; i + 1 < argc || i < argc; i += 2) {
        if (i + 1 >= argc || Value_Kind(&args[i]) != VALUE_STRING || Value_Kind(&args[i + 1]) != VALUE_REAL) {
            Vm_ShowError("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
}

constexpr const char* NOT_SUPPORTED = "Windows Phone functionality not supported on this platform\n";
SERVICE_BUILTIN(F_TileNotSupported) { g_DebugConsole->Output("%s", NOT_SUPPORTED); }
SERVICE_BUILTIN(F_TileNotSupportedZero) {
    g_DebugConsole->Output("%s", NOT_SUPPORTED);
    Value_SetReal(result, 0);
}
template <const char* Usage>
SERVICE_BUILTIN(F_TileOneText) {
    Value_SetReal(result, 0);
    if (argc == 1 && Value_Kind(&args[0]) == VALUE_STRING) g_DebugConsole->Output("%s", NOT_SUPPORTED);
    else g_DebugConsole->Output("%s", Usage);
}
SERVICE_BUILTIN(F_TileCycleImages) {
    Value_SetReal(result, 0);
    bool ok = argc >= 1 && argc <= 9;
    for (int32_t i = 0; ok && i < argc; ++i) ok = Value_Kind(&args[i]) == VALUE_STRING;
    if (ok) {
        g_DebugConsole->Output("%s", NOT_SUPPORTED);
        return;
    }
    g_DebugConsole->Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Report("Illegal argument count");
}
constexpr char kTitle[] = "incorrect arguments to winphone_tile_title( title )\n";
constexpr char kBackTitle[] = "incorrect arguments to winphone_tile_back_title( title )\n";
constexpr char kBackContent[] = "incorrect arguments to winphone_tile_back_content( content )\n";
constexpr char kBackContentWide[] = "incorrect arguments to winphone_tile_back_content_wide( content )\n";
constexpr char kFrontImage[] = "incorrect arguments to winphone_tile_front_image( filename )\n";
constexpr char kFrontImageSmall[] = "incorrect arguments to winphone_tile_front_image_small( filename )\n";
constexpr char kFrontImageWide[] = "incorrect arguments to winphone_tile_front_image_wide( filename )\n";
constexpr char kBackImage[] = "incorrect arguments to winphone_tile_back_image( filename )\n";
constexpr char kBackImageWide[] = "incorrect arguments to winphone_tile_back_image_wide( filename )\n";
constexpr char kIconImage[] = "incorrect arguments to winphone_tile_icon_image( filename )\n";
constexpr char kSmallIconImage[] = "incorrect arguments to winphone_tile_small_icon_image( filename )\n";
constexpr char kSmallBackgroundImage[] = "incorrect arguments to winphone_tile_small_background_image( filename )\n";

const BuiltinRow kBlock1[] = {
    {"Zuvo_LoginAchievements", F_Untouched, 0, 0},
    {"Zuvo_LogoutAchievements", F_Untouched, 0, 0},
    {"Zuvo_PostAchievement", F_AchievementPost, 2, 0},
    {"Zuvo_PostScore", F_AchievementPost, 2, 0},
    {"Zuvo_AchievementsAvailable", F_AchievementAvailable, 0, 0},
    {"achievement_available", F_AchievementAvailable, 0, 0},
    {"achievement_post_score", F_AchievementPost, 2, 0},
    {"achievement_post", F_AchievementPost, 2, 0},
    {"achievement_increment", F_AchievementPost, 2, 0},
    {"achievement_event", F_AchievementEvent, 1, 0},
    {"achievement_login", F_Untouched, 0, 0},
    {"achievement_logout", F_Untouched, 0, 0},
    {"achievement_reset", F_Untouched, 0, 0},
    {"achievement_show_achievements", F_Untouched, 0, 0},
    {"achievement_show", F_Untouched, 2, 0},
    {"achievement_show_leaderboards", F_Untouched, 0, 0},
    {"achievement_load_friends", F_Untouched, 0, 0},
    {"achievement_load_leaderboard", F_Zero, 4, 0},
    {"achievement_get_pic", F_Untouched, 1, 0},
    {"achievement_get_info", F_Zero, 1, 0},
    {"achievement_load_progress", F_Zero, 0, 0},
    {"achievement_send_challenge", F_Zero, 5, 0},
    {"achievement_get_challenges", F_Untouched, 0, 0},
    {"achievement_show_challenge_notifications", F_Untouched, 3, 0},
    {"cloud_file_save", F_CloudFileSave, 2, 1},
    {"cloud_string_save", F_CloudStringSave, 2, 1},
    {"cloud_synchronise", F_CloudSynchronise, 0, 1},
};
const BuiltinRow kBlock2[] = {
    {"Zuvo_EnableAds", F_Untouched, 5, 0},
    {"Zuvo_DisableAds", F_AdsDisable, 1, 0},
    {"Zuvo_LeaveRating", F_Untouched, 4, 0},
    {"ads_enable", F_Untouched, 3, 0},
    {"ads_disable", F_AdsDisable, 1, 0},
    {"ads_event", F_Untouched, 1, 0},
    {"ads_event_preload", F_Untouched, 1, 0},
    {"ads_get_display_width", F_AdsSize, 1, 0},
    {"ads_get_display_height", F_AdsSize, 1, 0},
    {"ads_move", F_AdsMove, 3, 0},
    {"ads_interstitial_available", F_Zero, 0, 0},
    {"ads_interstitial_display", F_Zero, 0, 0},
    {"ads_engagement_available", F_Zero, 1, 0},
    {"ads_engagement_launch", F_Untouched, 1, 0},
    {"ads_engagement_active", F_Zero, 1, 0},
    {"ads_setup", F_Untouched, 2, 0},
    {"ads_set_reward_callback", F_Untouched, 1, 0},
    {"clickable_add", F_Untouched, 6, 0},
    {"clickable_add_ext", F_Untouched, 8, 0},
    {"clickable_change", F_Untouched, 4, 0},
    {"clickable_change_ext", F_Untouched, 5, 0},
    {"clickable_delete", F_Untouched, 1, 0},
    {"clickable_exists", F_Untouched, 1, 0},
    {"clickable_set_style", F_Untouched, 2, 0},
    {"shop_leave_rating", F_Untouched, 4, 0},
};
const BuiltinRow kBlock3[] = {
    {"Zuvo_OF_StartDashboard", F_Untouched, 0, 0},
    {"Zuvo_OF_AddAchievement", F_Untouched, 2, 0},
    {"Zuvo_OF_AddLeaderboard", F_Untouched, 3, 0},
    {"Zuvo_OF_SendChallenge", F_Untouched, 3, 0},
    {"Zuvo_OF_SendInvite", F_Untouched, 1, 0},
    {"Zuvo_OF_SendSocial", F_Untouched, 3, 0},
    {"Zuvo_OF_SetURL", F_Untouched, 1, 0},
    {"Zuvo_OF_AcceptChallenge", F_EmptyText, 0, 0},
    {"Zuvo_OF_IsOnline", F_Zero, 0, 0},
    {"Zuvo_OF_SendChallengeResult", F_Untouched, 2, 0},
    {"openfeint_start", F_Untouched, 0, 0},
    {"achievement_map_achievement", F_Untouched, 2, 0},
    {"achievement_map_leaderboard", F_Untouched, 3, 0},
    {"openfeint_send_challenge", F_Untouched, 3, 0},
    {"openfeint_send_invite", F_Untouched, 1, 0},
    {"openfeint_send_social", F_Untouched, 3, 0},
    {"openfeint_set_url", F_Untouched, 1, 0},
    {"openfeint_accept_challenge", F_EmptyText, 0, 0},
    {"achievement_login_status", F_Zero, 0, 0},
    {"openfeint_send_result", F_Untouched, 2, 0},
};
const BuiltinRow kBlock4[] = {
    {"facebook_init", F_Zero, 0, 0},
    {"facebook_login", F_Zero, 2, 0},
    {"facebook_status", F_FacebookStatus, 0, 0},
    {"facebook_graph_request", F_Zero, 4, 0},
    {"facebook_dialog", F_Zero, 3, 0},
    {"facebook_logout", F_Zero, 0, 0},
    {"facebook_user_id", F_EmptyText, 0, 0},
    {"facebook_accesstoken", F_EmptyText, 0, 0},
    {"facebook_launch_offerwall", F_Zero, 1, 0},
    {"facebook_post_message", F_Zero, 7, 0},
    {"facebook_send_invite", F_Zero, 5, 0},
    {"facebook_check_permission", F_RealKindOnly, 1, 0},
    {"facebook_request_read_permissions", F_RealKindOnly, 1, 0},
    {"facebook_request_publish_permissions", F_RealKindOnly, 1, 0},
};
const BuiltinRow kBlock5[] = {
    {"analytics_event", F_Untouched, 1, 0},
    {"analytics_event_ext", F_AnalyticsEventExt, -1, 0},
    {"winphone_tile_title", F_TileOneText<kTitle>, 1, 0},
    {"winphone_tile_count", F_TileNotSupported, 1, 0},
    {"winphone_tile_back_title", F_TileOneText<kBackTitle>, 1, 0},
    {"winphone_tile_back_content", F_TileOneText<kBackContent>, 1, 0},
    {"winphone_tile_back_content_wide", F_TileOneText<kBackContentWide>, 1, 0},
    {"winphone_tile_front_image", F_TileOneText<kFrontImage>, 1, 0},
    {"winphone_tile_front_image_small", F_TileOneText<kFrontImageSmall>, 1, 0},
    {"winphone_tile_front_image_wide", F_TileOneText<kFrontImageWide>, 1, 0},
    {"winphone_tile_back_image", F_TileOneText<kBackImage>, 1, 0},
    {"winphone_tile_back_image_wide", F_TileOneText<kBackImageWide>, 1, 0},
    {"winphone_tile_background_color", F_TileNotSupported, 1, 0},
    {"winphone_tile_background_colour", F_TileNotSupported, 1, 0},
    {"winphone_tile_icon_image", F_TileOneText<kIconImage>, 1, 0},
    {"winphone_tile_small_icon_image", F_TileOneText<kSmallIconImage>, 1, 0},
    {"winphone_tile_wide_content", F_TileNotSupportedZero, 2, 0},
    {"winphone_tile_cycle_images", F_TileCycleImages, -1, 0},
    {"winphone_tile_small_background_image", F_TileOneText<kSmallBackgroundImage>, 1, 0},
};

// The console platforms' families: none of those consoles is here, so each
// answers -1 and does nothing else.
const char* const kConsolePlatformNames[] = {
    "ps4_share_screenshot_enable", "ps4_share_video_enable", "xboxone_get_user_count", "xboxone_get_user",
    "xboxone_get_activating_user", "xboxone_user_is_active", "xboxone_user_is_guest", "xboxone_user_is_signed_in",
    "xboxone_user_is_remote", "xboxone_gamedisplayname_for_user", "xboxone_appdisplayname_for_user",
    "xboxone_user_id_for_user", "xboxone_agegroup_for_user", "xboxone_gamerscore_for_user",
    "xboxone_reputation_for_user", "xboxone_user_for_pad", "xboxone_pad_count_for_user", "xboxone_pad_for_user",
    "xboxone_sponsor_for_user", "xboxone_show_account_picker", "xboxone_sprite_add_from_gamerpicture",
    "xboxone_show_profile_card_for_user", "xboxone_generate_player_session_id", "xboxone_set_savedata_user",
    "xboxone_get_savedata_user", "xboxone_get_file_error", "xboxone_was_terminated", "xboxone_is_suspending",
    "xboxone_is_constrained", "xboxone_suspend", "xboxone_show_help", "xboxone_check_privilege",
    "xboxone_fire_event", "xboxone_get_stats_for_user", "xboxone_stats_setup", "xboxone_stats_set_stat_real",
    "xboxone_stats_set_stat_int", "xboxone_stats_set_stat_string", "xboxone_stats_delete_stat",
    "xboxone_stats_get_stat", "xboxone_stats_get_stat_names", "xboxone_stats_add_user", "xboxone_stats_remove_user",
    "xboxone_stats_flush_user", "xboxone_stats_get_leaderboard", "xboxone_stats_get_social_leaderboard",
    "xboxone_achievements_set_progress", "xboxone_set_rich_presence", "xboxone_matchmaking_create",
    "xboxone_matchmaking_find", "xboxone_matchmaking_start", "xboxone_matchmaking_stop",
    "xboxone_matchmaking_session_get_users", "xboxone_matchmaking_session_leave", "xboxone_matchmaking_send_invites",
    "xboxone_matchmaking_set_joinable_session", "xboxone_matchmaking_join_invite",
    "xboxone_matchmaking_join_session", "xboxone_matchmaking_set_find_timeout", "xboxone_chat_add_user_to_channel",
    "xboxone_chat_remove_user_from_channel", "xboxone_chat_set_muted", "xboxone_set_service_configuration_id",
    "xboxone_read_player_leaderboard", "xboxlive_get_user_count", "xboxlive_get_user", "xboxlive_get_activating_user",
    "xboxlive_user_is_active", "xboxlive_user_is_guest", "xboxlive_user_is_signed_in", "xboxlive_user_is_signing_in",
    "xboxlive_user_is_remote", "xboxlive_gamedisplayname_for_user", "xboxlive_appdisplayname_for_user",
    "xboxlive_gamertag_for_user", "xboxlive_user_id_for_user", "xboxlive_agegroup_for_user",
    "xboxlive_gamerscore_for_user", "xboxlive_reputation_for_user", "xboxlive_user_for_pad",
    "xboxlive_pad_count_for_user", "xboxlive_pad_for_user", "xboxlive_sponsor_for_user",
    "xboxlive_show_account_picker", "xboxlive_sprite_add_from_gamerpicture", "xboxlive_show_profile_card_for_user",
    "xboxlive_generate_player_session_id", "xboxlive_read_player_leaderboard", "xboxlive_set_savedata_user",
    "xboxlive_get_savedata_user", "xboxlive_get_file_error", "uwp_was_terminated", "uwp_is_suspending",
    "uwp_is_constrained", "uwp_suspend", "uwp_show_help", "uwp_check_privilege", "xboxlive_fire_event",
    "xboxlive_get_stats_for_user", "xboxlive_stats_setup", "xboxlive_stats_set_stat_real",
    "xboxlive_stats_set_stat_int", "xboxlive_stats_set_stat_string", "xboxlive_stats_delete_stat",
    "xboxlive_stats_get_stat", "xboxlive_stats_get_stat_names", "xboxlive_stats_add_user",
    "xboxlive_stats_remove_user", "xboxlive_stats_flush_user", "xboxlive_stats_get_leaderboard",
    "xboxlive_stats_get_social_leaderboard", "xboxlive_achievements_set_progress", "xboxlive_set_rich_presence",
    "xboxlive_matchmaking_create", "xboxlive_matchmaking_find", "xboxlive_matchmaking_start",
    "xboxlive_matchmaking_stop", "xboxlive_matchmaking_session_get_users", "xboxlive_matchmaking_session_leave",
    "xboxlive_matchmaking_send_invites", "xboxlive_matchmaking_set_joinable_session",
    "xboxlive_matchmaking_join_invite", "xboxlive_matchmaking_join_session", "xboxlive_matchmaking_set_find_timeout",
    "xboxlive_chat_add_user_to_channel", "xboxlive_chat_remove_user_from_channel", "xboxlive_chat_set_muted",
    "xboxlive_set_service_configuration_id", "psn_get_leaderboard_score_range", "psn_default_user_name",
    "psn_name_for_pad", "psn_unlock_trophy", "psn_get_trophy_unlock_state", "psn_init_np_libs", "psn_exit_np_libs",
    "psn_get_leaderboard_score", "psn_post_leaderboard_score", "psn_post_leaderboard_score_comment",
    "psn_check_np_availability", "psn_tick_error_dialog", "psn_get_friends_scores", "psn_name_for_user",
    "psn_default_user", "psn_user_for_pad", "matchmaking_reset_create_params", "matchmaking_add_create_param",
    "matchmaking_session_create", "matchmaking_session_get_users", "matchmaking_session_get_owner",
    "matchmaking_session_set_closed", "matchmaking_session_set_open", "matchmaking_session_set_hidden",
    "matchmaking_reset_find_params", "matchmaking_add_find_param", "matchmaking_session_find",
    "matchmaking_session_join", "matchmaking_session_leave", "matchmaking_session_update", "matchmaking_start",
    "matchmaking_stop", "matchmaking_session_invite_start", "matchmaking_send_invites_no_ui",
    "matchmaking_send_invites", "matchmaking_tick_invites", "matchmaking_join_invite", "psn_set_content_restriction",
    "psn_load_modules", "psn_get_avatar_url", "psn_get_tus_data", "psn_set_tus_data", "psn_get_tus_variable",
    "psn_set_tus_variable", "psn_delete_tus_data", "psn_content_restriction_add", "psn_net_check",
    "psn_setup_trophies", "psn_tick", "psn_init_trophy", "psn_np_status", "psn_show_error_dialog",
    "psn_check_free_space", "video_open", "video_close", "video_draw", "video_set_volume",
    "switch_get_operation_mode", "switch_get_performance_mode", "switch_set_performance_config",
    "switch_get_performance_config", "switch_language_get_desired_language", "switch_set_local_network_mode",
    "switch_controller_vibration_permitted", "switch_controller_show_strap_guide", "switch_controller_support_show",
    "switch_controller_support_set_defaults", "switch_controller_support_set_all",
    "switch_controller_support_set_show_explain_text", "switch_controller_support_set_show_identification_colors",
    "switch_controller_support_set_show_identification_colours", "switch_controller_support_set_left_justify",
    "switch_controller_support_set_permit_joycon_dual", "switch_controller_support_set_singleplayer_only",
    "switch_controller_support_set_maintain_connections", "switch_controller_support_set_player_min",
    "switch_controller_support_set_player_max", "switch_controller_support_set_explain_text",
    "switch_controller_support_get_player_count", "switch_controller_support_get_selected_id",
    "switch_controller_joycon_set_holdtype", "switch_controller_joycon_get_holdtype",
    "switch_controller_joycon_left_connected", "switch_controller_joycon_right_connected",
    "switch_controller_set_supported_styles", "switch_controller_get_supported_styles",
    "switch_controller_vibrate_hd", "switch_controller_acceleration", "switch_controller_angular_velocity",
    "switch_controller_direction", "switch_controller_angle", "switch_controller_set_handheld_activation_mode",
    "switch_controller_get_handheld_activation_mode", "switch_controller_is_at_rest", "switch_screenshot_disable",
    "switch_screenshot_enable", "switch_screenshot_set_orientation", "switch_recording_enable",
    "switch_recording_disable", "switch_save_data_mount", "switch_save_data_commit", "switch_save_data_unmount",
    "switch_theme_set", "switch_add_ssl_certificate", "switch_accounts_get_accounts", "switch_accounts_get_nickname",
    "switch_accounts_open_user", "switch_accounts_close_user", "switch_accounts_login_user",
    "switch_accounts_is_user_open", "switch_accounts_select_account", "switch_irsensor_set_mode",
    "switch_irsensor_get_ambient_noise_level", "switch_irsensor_common_config_set_all",
    "switch_irsensor_common_config_set_exposure_time", "switch_irsensor_common_config_set_light_target",
    "switch_irsensor_common_config_set_gain", "switch_irsensor_common_config_is_negative_image_used",
    "switch_irsensor_cluster_config_set_defaults", "switch_irsensor_cluster_config_set_window_of_interest",
    "switch_irsensor_cluster_config_set_object_pixel_count_min",
    "switch_irsensor_cluster_config_set_object_pixel_count_max",
    "switch_irsensor_cluster_config_set_object_intensity_min",
    "switch_irsensor_cluster_config_set_external_light_filtering", "switch_irsensor_cluster_create_state_buffer",
    "switch_irsensor_moment_config_set_defaults", "switch_irsensor_moment_config_set_window_of_interest",
    "switch_irsensor_moment_config_set_preprocess", "switch_irsensor_moment_config_set_preprocess_intensity_threshold",
    "switch_irsensor_moment_create_state_buffer", "switch_irsensor_image_config_set_defaults",
    "switch_irsensor_image_config_set_format", "switch_irsensor_image_config_set_orig_format",
    "switch_irsensor_image_config_set_trimming_format", "switch_irsensor_image_config_set_trimming_start",
    "switch_irsensor_image_config_set_external_light_filtering", "switch_irsensor_image_create_state_buffers",
    "switch_irsensor_hand_config_set_mode", "switch_irsensor_hand_create_state_buffers", "switch_bnvib_load",
    "switch_bnvib_unload", "switch_bnvib_get_value", "switch_bnvib_is_looping", "switch_bnvib_get_loop_end_position",
    "switch_bnvib_get_loop_interval", "switch_bnvib_get_loop_start_position", "switch_bnvib_get_length",
    "switch_bnvib_get_sampling_rate",
};

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

void ServiceBuiltins_RegisterBlock(int32_t block) {
    switch (block) {
        case 0:
            Achievement_Reset();
            Achievement_LoadCache();
            g_Available = false;
            break;
        case 1:
            Builtin_AddRows(kBlock1);
            break;
        case 2:
            Builtin_AddRows(kBlock2);
            break;
        case 3:
            Builtin_AddRows(kBlock3);
            break;
        case 4:
            Builtin_AddRows(kBlock4);
            break;
        case 5:
            Builtin_AddRows(kBlock5);
            break;
        case 6:
            for (const char* name : kConsolePlatformNames) Builtin_AddFunction(name, F_MinusOne, -1, 1);
            break;
        default:
            break;
    }
}

void Achievement_Reset() {
    std::lock_guard<std::recursive_mutex> lock(g_CacheLock);
    g_Pending.clear();
}

void Achievement_LoadCache() {
    std::lock_guard<std::recursive_mutex> lock(g_CacheLock);
    if (!g_Pending.empty()) return;
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSave(CACHE_NAME, &size);
    if (!bytes) return;
    // Records {u32 type, name, zero, u32 value} while whole ones remain; a
    // record cut short ends the list.
    int32_t at = 0;
    while (at + 4 <= size) {
        uint32_t type, value;
        std::memcpy(&type, bytes + at, 4);
        const char* name = reinterpret_cast<const char*>(bytes + at + 4);
        const size_t n = strnlen(name, static_cast<size_t>(size - at - 4));
        if (at + 4 + static_cast<int64_t>(n) + 1 + 4 > size) break;
        std::memcpy(&value, bytes + at + 4 + n + 1, 4);
        if (g_Pending.size() <= MAX_PENDING)
            g_Pending.push_back({static_cast<int32_t>(type), std::string(name, n), static_cast<int32_t>(value)});
        at += 4 + static_cast<int32_t>(n) + 1 + 4;
    }
    Memory_Free(bytes);
}

void Achievement_Append(int32_t type, const char* name, int32_t value) {
    std::lock_guard<std::recursive_mutex> lock(g_CacheLock);
    if (g_Pending.size() > MAX_PENDING) return;
    g_Pending.push_back({type, name ? name : "", value});
    Achievement_WriteCache();
}

// The posts wait for a service that this platform never has.
void Achievement_Service() {}

void Achievement_WriteCache() {
    std::lock_guard<std::recursive_mutex> lock(g_CacheLock);
    if (g_Pending.empty()) return;
    std::vector<uint8_t> out;
    for (const AchievementPost& p : g_Pending) {
        PutU32(&out, static_cast<uint32_t>(p.type));
        out.insert(out.end(), p.name.begin(), p.name.end());
        out.push_back(0);
        PutU32(&out, static_cast<uint32_t>(p.value));
    }
    File_WriteToSave(CACHE_NAME, out.data(), static_cast<int32_t>(out.size()));
}

const std::vector<AchievementPost>& Achievement_Pending() { return g_Pending; }
