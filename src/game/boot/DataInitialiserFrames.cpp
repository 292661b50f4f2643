// The data initialiser's events after its create event: the begin step (the
// cursor, the lunar icon, the debug level, the loading stages and the menu
// entry, the eat key), the step (score time and the particle cull), the draw
// end (the debug view of the pixel caches), the F2 key (the vertex buffer
// method) and the game end (the settings and the rich presence).
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/abilities/AbilityTable.h"
#include "game/classes/ClassTable.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
// The template sprite cached at each loading stage; -1 caches nothing.
constexpr int32_t LOADING_STAGES[] = {
    -1,
    GameSprite::four_way_room,
    -1,
    GameSprite::three_way_horizontal_room,
    GameSprite::three_way_vertical_room,
    GameSprite::two_way_corner_room,
    GameSprite::start_rooms,
    GameSprite::start_extra_rooms,
    GameSprite::lever_rooms,
    GameSprite::castle_rooms,
    GameSprite::forge_room,
    GameSprite::forge_start_room,
    GameSprite::forge_lever_room,
    GameSprite::cavern_start_room,
    GameSprite::cavern_levers_room,
    GameSprite::waterworks_rooms,
    GameSprite::sewer_rooms,
    GameSprite::sewer_start_room,
    GameSprite::power_lab_rooms,
};
constexpr int32_t LOADING_STAGE_COUNT = sizeof(LOADING_STAGES) / sizeof(LOADING_STAGES[0]);
constexpr int32_t ROOM_TYPES_LOADED = 20;
// Only entries 0 to 32 of the class table are looked at for race sprites.
constexpr int32_t RACE_CACHE_END = 33;
constexpr int32_t KEY_Q = 81;
constexpr int32_t KEY_F3 = 114;
constexpr int32_t PARTICLE_CULL_ABOVE = 200;

constexpr const char* VERTEX_BUFFER_ANNOUNCEMENTS[] = {
    "Set vertex_buffer_method to vbm_fast (default)",
    "Set vertex_buffer_method to vbm_compatible",
    "Set vertex_buffer_method to vbm_most_compatible",
};

// Draws every element of a cache as one pixel at (x + i, y + j); returns one
// more than the largest j drawn.
int32_t DrawCache(CInstance* self, CInstance* other, RValue& cache, double x, double y) {
    int32_t extent = 0;
    const int32_t rows = CallBuiltin(self, other, Fn::array_height_2d, cache).Int();
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t length = CallBuiltin(self, other, Fn::array_length_2d, cache, i).Int();
        for (int32_t j = 0; j < length; ++j) {
            CallBuiltin(self, other, Fn::draw_set_colour, Element(cache, i, j));
            CallBuiltin(self, other, Fn::draw_rectangle, x + i, y + j, x + i, y + j, 0);
            if (j >= extent) extent = j + 1;
        }
    }
    return extent;
}
}  // namespace

void tsl_Object_DataInitialiser_Step_1(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DataInitialiser_Step_1", 1);
    SetGlobal(CursorPriority, -1);
    SetGlobal(mouse_sprite, GameSprite::cursor_spr);
    CallScript(self, other, GameScript::SetCursor, GameSprite::cursor_spr, 0);

    trace.SetLine(2);
    SetAbilityData(AbilityRow::IconSprite, 237, GameSprite::moon_phases_spr);
    SetAbilityData(AbilityRow::IconFrame, 237, Global(LunarPhase));

    trace.SetLine(3);
    SetBuiltinReal(self, BuiltinVar::depth.id, BuiltinReal(self, BuiltinVar::room_height.id) * -10);

    trace.SetLine(4);
    if (CallBuiltin(self, other, Fn::keyboard_check_pressed, KEY_F3).On()) {
        SetGlobal(DebugMode, GlobalReal(DebugMode) + 1);
        if (GlobalReal(DebugMode) >= 4) SetGlobal(DebugMode, 0);
    }

    trace.SetLine(5);
    const double progress = SlotReal(self, RoomLoadProgress);
    for (int32_t stage = 0; stage < LOADING_STAGE_COUNT; ++stage)
        if (LOADING_STAGES[stage] >= 0 && progress == stage)
            CallScript(self, other, GameScript::GetRoomPixel, LOADING_STAGES[stage], 0, 0, 0);
    SetSlotReal(self, RoomLoadProgress, progress + 1);
    SetSlotReal(self, RoomTypes, ROOM_TYPES_LOADED);

    trace.SetLine(6);
    if (SlotReal(self, RoomLoadProgress) >= SlotReal(self, RoomTypes) &&
        SlotReal(self, RaceCacheCounter) < RACE_CACHE_END) {
        const int32_t entry = SlotInt(self, RaceCacheCounter);
        if (ElementReal(ClassData(), ClassRow::IsRace, entry) > 0.5)
            CallScript(self, other, GameScript::Get16x16Pixel, Element(ClassData(), ClassRow::Sprite, entry), 0, 0,
                       0, 1);
        SetSlotReal(self, RaceCacheCounter, SlotReal(self, RaceCacheCounter) + 1);
    }

    trace.SetLine(7);
    if (SlotReal(self, RaceCacheCounter) >= RACE_CACHE_END && !(SlotReal(self, StartedGame) > 0.5)) {
        CallScript(self, other, GameScript::MenuStart);
        SetSlotReal(self, StartedGame, 1);
    }

    trace.SetLine(8);
    if (GlobalReal(EATKEY) == KEY_Q) return;
    if (CallBuiltin(self, other, Fn::steam_is_user_logged_on).On()) SetGlobal(EATKEY, KEY_Q);
    CallScript(self, other, GameScript::SaveSettings);
}

void tsl_Object_DataInitialiser_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DataInitialiser_Step_0", 1);
    if (Instance_Exists(self, other, GameObject::HUD) && !Instance_Exists(self, other, GameObject::Menu))
        SetGlobal(ScoreboardTimer, GlobalReal(ScoreboardTimer) + 1);

    // The shadow counter follows the timer; a timer found below it was
    // lowered from outside the game and is put back.
    trace.SetLine(2);
    if (GlobalReal(ScoreboardTimer) < GlobalReal(ScoreboardCheck)) SetGlobal(ScoreboardTimer, Global(ScoreboardCheck));
    SetGlobal(ScoreboardCheck, Global(ScoreboardTimer));

    trace.SetLine(3);
    if (Instance_Number(self, other, GameObject::ParticleParent) > PARTICLE_CULL_ABOVE)
        for (WithLoop with(self, other, GameObject::ParticleParent); with.Next();)
            if (Math_IRandom(1) == 1) Instance_DestroyArgs(self, other, 0, nullptr);
}

void tsl_Object_DataInitialiser_Draw_73(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DataInitialiser_Draw_73", 1);
    if (GlobalReal(DebugMode) < 3) return;
    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0);
    const double vy = BuiltinReal(self, BuiltinVar::view_yview.id, 0);
    const int32_t w = DrawCache(self, other, Slot(self, RoomData), vx, vy);
    trace.SetLine(2);
    DrawCache(self, other, Slot(self, SpriteCache), vx, vy + w);
}

void tsl_Object_DataInitialiser_KeyPress_113(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DataInitialiser_KeyPress_113", 1);
    SetGlobal(VertexBuffer, std::fmod(GlobalReal(VertexBuffer) + 1, 3));
    CallBuiltin(self, other, Fn::display_set_windows_vertex_buffer_method, Global(VertexBuffer));
    const double method = GlobalReal(VertexBuffer);
    for (int32_t m = 0; m < 3; ++m)
        if (method == m) CallScript(self, other, GameScript::CreateAnouncement, VERTEX_BUFFER_ANNOUNCEMENTS[m]);
    CallBuiltin(self, other, Fn::display_reset, 0, 0);
    CallBuiltin(self, other, Fn::ini_open, "settings.ini");
    CallBuiltin(self, other, Fn::ini_write_real, "graphics", "vertex_buffer", Global(VertexBuffer));
    CallBuiltin(self, other, Fn::ini_close);
}

void tsl_Object_DataInitialiser_Other_3(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_DataInitialiser_Other_3", 1);
    CallScript(self, other, GameScript::SaveSettings);
    CallScript(self, other, GameScript::discord_free_app);
    CallScript(self, other, GameScript::discord_free_dll);
}
