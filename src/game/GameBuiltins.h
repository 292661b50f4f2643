// The built-ins the game's code calls through the built-in table, one
// reference each, bound by name when the game is loaded:
// CallBuiltin(self, other, Fn::ini_open, "settings.ini").
//
// Add a name here when game code first calls it. A name the runtime does not
// register (a service this build lacks, such as the Steam client) stays
// unbound and answers real 0; tests list which names may stay unbound.
#pragma once

#include "vm/GameLink.h"

#define GAME_BUILTIN_TABLE(X)                                                                            \
    X(ds_map_create) X(ds_map_clear) X(ds_map_destroy) X(ds_list_create) X(ds_list_clear) X(ds_exists)   \
    X(ini_open) X(ini_read_real) X(ini_write_real) X(ini_close)                                           \
    X(instance_activate_all) X(instance_activate_region) X(random_set_seed) X(instance_deactivate_object)                    \
    X(keyboard_check) X(keyboard_check_pressed) X(mouse_check_button) X(mouse_check_button_pressed)                                  \
    X(mouse_check_button_released) X(max) X(min) X(floor) X(point_direction)                 \
    X(object_is_ancestor) X(sprite_get_width) X(sprite_get_height) X(sprite_get_number) X(sprite_get_name) \
    X(array_height_2d) X(array_length_2d) X(string) X(make_colour_rgb)                                    \
    X(draw_set_colour) X(draw_rectangle) X(draw_clear_alpha) X(draw_sprite) X(draw_sprite_part)           \
    X(surface_create) X(surface_set_target) X(surface_reset_target) X(surface_free) X(surface_getpixel)   \
    X(display_set_windows_vertex_buffer_method) X(display_reset) X(code_is_compiled)                     \
    X(steam_initialised) X(steam_is_user_logged_on) X(steam_is_overlay_activated)                       \
    X(irandom) X(random) X(instance_exists) X(instance_destroy) X(instance_create) X(point_distance)     \
    X(string_count) X(sprite_get_xoffset) X(sprite_get_yoffset) X(draw_set_alpha) X(draw_circle)        \
    X(draw_sprite_ext) X(draw_sprite_part_ext) X(shader_set) X(shader_reset) X(mp_grid_create)           \
    X(mp_grid_add_cell) X(mp_grid_destroy) X(surface_exists) X(draw_surface) X(draw_surface_ext)         \
    X(draw_self) X(draw_enable_alphablend) X(room_goto) X(instance_find) X(round) X(shader_get_uniform)   \
    X(shader_set_uniform_f) X(window_set_fullscreen) X(window_mouse_get_x) X(window_mouse_get_y)         \
    X(window_get_width) X(window_get_height) X(instance_nearest) X(lengthdir_x) X(lengthdir_y) X(clamp) \
    X(path_exists) X(path_delete) X(show_debug_message) X(instance_activate_object) X(instance_number)   \
    X(audio_play_sound) X(audio_stop_sound) X(audio_is_playing) X(audio_sound_get_track_position)         \
    X(audio_sound_gain) X(environment_get_variable) X(http_get) X(get_timer) X(steam_download_scores)     \
    X(steam_upload_score) X(draw_set_font) X(draw_set_halign) X(draw_set_valign) X(draw_text)             \
    X(merge_colour) X(sprite_exists) X(mouse_wheel_up) X(mouse_wheel_down) X(draw_set_blend_mode) \
    X(string_width) X(string_height) X(string_height_ext) X(draw_text_ext) X(draw_text_transformed)   \
    X(draw_get_alpha) X(draw_get_colour) X(draw_primitive_begin) X(draw_vertex) X(draw_primitive_end)    \
    X(make_colour_hsv) X(string_upper) X(string_copy) X(string_length) X(string_char_at) X(chr) X(frac)  \
    X(audio_sound_get_gain) X(audio_exists) X(instance_deactivate_all) X(sign) \
    X(angle_difference) X(path_add) X(mp_grid_path) X(mp_grid_get_cell) X(path_get_point_x)              \
    X(path_get_point_y) X(ds_map_exists) X(ds_map_add) X(ds_map_size) X(keyboard_check_released)          \
    X(ceil) X(choose) X(draw_arrow) X(draw_line)

namespace Fn {
#define GAME_BUILTIN_DECLARE(name) extern BuiltinReference name;
GAME_BUILTIN_TABLE(GAME_BUILTIN_DECLARE)
#undef GAME_BUILTIN_DECLARE
}  // namespace Fn

// The built-in variables the game's code reads and writes by id:
// BuiltinReal(self, BuiltinVar::depth.id), SetBuiltinReal(self, BuiltinVar::view_xview.id, x, 0).
#define GAME_BUILTIN_VARIABLE_TABLE(X) \
    X(depth) X(image_angle) X(visible) X(sprite_index) X(room_height) X(mouse_x) X(mouse_y) X(view_xview) X(view_yview) X(view_wview) X(view_hview) \
    X(room_width) X(image_xscale) X(image_yscale) X(image_blend) X(image_alpha) X(image_speed) X(persistent) X(image_index) \
    X(keyboard_lastkey) X(fps_real) X(xstart) X(ystart) \
    X(alarm)

namespace BuiltinVar {
#define GAME_BUILTIN_VARIABLE_DECLARE(name) extern VariableRecord name;
GAME_BUILTIN_VARIABLE_TABLE(GAME_BUILTIN_VARIABLE_DECLARE)
#undef GAME_BUILTIN_VARIABLE_DECLARE
#define GAME_BUILTIN_VARIABLE_ONE(name) +1
inline constexpr int32_t COUNT = 0 GAME_BUILTIN_VARIABLE_TABLE(GAME_BUILTIN_VARIABLE_ONE);
#undef GAME_BUILTIN_VARIABLE_ONE
}  // namespace BuiltinVar

// The references in table order, null-terminated, for the game's link.
BuiltinReference** GameBuiltins_References();
// The built-in variable records, in table order.
VariableRecord* GameBuiltins_Variable(int32_t k);
