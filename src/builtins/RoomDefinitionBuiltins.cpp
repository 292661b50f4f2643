// The room definition built-ins: a stored room's size, caption,
// persistence, creation code, background colour, its eight background and
// view slots, stored instances and tiles, and cameras. Changes take effect
// when the room is next entered. A room that does not exist, or a slot
// outside 0..7, gives the missing result and changes nothing.
#include <algorithm>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/BackgroundTable.h"
#include "resources/ResourceChunks.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

CRoom* RoomArg(const RValue* a, int32_t argc) { return Room_GetByIndex(ArgInt(a, argc, 0)); }

int32_t SlotArg(const RValue* a, int32_t argc) {
    const int32_t slot = ArgInt(a, argc, 1);
    return slot >= 0 && slot < ROOM_VIEW_COUNT ? slot : -1;
}

void ReplaceText(char** field, const char* text) {
    Memory_Free(*field);
    *field = String_Duplicate(text);
}

void F_RoomGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Room_GetName(ArgInt(a, argc, 0)));
}

void F_RoomExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Room_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

#define ROOM_SET(fn, expr)                                              \
    void fn(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {    \
        if (CRoom* room = RoomArg(a, argc)) expr;                       \
    }
ROOM_SET(F_RoomSetWidth, room->width = ArgInt(a, argc, 1))
ROOM_SET(F_RoomSetHeight, room->height = ArgInt(a, argc, 1))
ROOM_SET(F_RoomSetPersistent, room->persistent = ArgBool(a, argc, 1))
ROOM_SET(F_RoomSetViewEnabled, room->viewsEnabled = ArgBool(a, argc, 1))
#undef ROOM_SET

void F_RoomSetCaption(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText text(a, argc, 1);
    if (CRoom* room = RoomArg(a, argc)) ReplaceText(&room->caption, text.Get());
}

void F_RoomSetCode(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText text(a, argc, 1);
    if (CRoom* room = RoomArg(a, argc)) ReplaceText(&room->creationCodeText, text.Get());
}

void F_RoomSetBackgroundColour(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    if (!room) return;
    room->colour = ArgInt(a, argc, 1);
    room->showColour = ArgBool(a, argc, 2);
}

void F_RoomSetBackground(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    if (!room || slot < 0) return;
    RoomBackground& b = room->backgrounds[slot];
    b.visible = ArgBool(a, argc, 2);
    b.foreground = ArgBool(a, argc, 3);
    b.index = ArgInt(a, argc, 4);
    b.x = ArgFloat(a, argc, 5);
    b.y = ArgFloat(a, argc, 6);
    b.htiled = ArgBool(a, argc, 7);
    b.vtiled = ArgBool(a, argc, 8);
    b.hspeed = ArgFloat(a, argc, 9);
    b.vspeed = ArgFloat(a, argc, 10);
    b.alpha = ArgFloat(a, argc, 11);
    b.xscale = b.yscale = 1.0f;
}

// The port rectangle from four arguments starting at `first`.
void SetPort(RoomView& v, const RValue* a, int32_t argc, int first) {
    v.xport = ArgInt(a, argc, first);
    v.yport = ArgInt(a, argc, first + 1);
    v.wport = ArgInt(a, argc, first + 2);
    v.hport = ArgInt(a, argc, first + 3);
}

void F_RoomSetView(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    if (!room || slot < 0) return;
    RoomView& v = room->views[slot];
    v.visible = ArgBool(a, argc, 2);
    v.xview = ArgFloat(a, argc, 3);
    v.yview = ArgFloat(a, argc, 4);
    v.wview = ArgFloat(a, argc, 5);
    v.hview = ArgFloat(a, argc, 6);
    SetPort(v, a, argc, 7);
    v.hborder = ArgInt(a, argc, 11);
    v.vborder = ArgInt(a, argc, 12);
    v.hspeed = ArgInt(a, argc, 13);
    v.vspeed = ArgInt(a, argc, 14);
    v.object = ArgInt(a, argc, 15);
}

void F_RoomSetViewport(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    if (!room || slot < 0) return;
    RoomView& v = room->views[slot];
    v.visible = ArgBool(a, argc, 2);
    SetPort(v, a, argc, 3);
}

void F_RoomGetViewport(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    double values[5] = {0, 0, 0, 0, 0};
    if (room && slot >= 0) {
        const RoomView& v = room->views[slot];
        values[0] = v.visible ? 1 : 0;
        values[1] = v.xport;
        values[2] = v.yport;
        values[3] = v.wport;
        values[4] = v.hport;
    }
    Value_MakeRealArray(r, 5, values);
}

void F_RoomGetCamera(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    Result_Real(r, room && slot >= 0 ? room->views[slot].cameraId : -1);
}

void F_RoomSetCamera(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    const int32_t slot = SlotArg(a, argc);
    if (room && slot >= 0) room->views[slot].cameraId = ArgInt(a, argc, 2);
}

void F_RoomAdd(RValue* r, CInstance*, CInstance*, int32_t, Args) { Result_Real(r, Room_Add()); }

void F_RoomDuplicate(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Room_Duplicate(ArgInt(a, argc, 0)));
}

void F_RoomAssign(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (!Room_Assign(ArgInt(a, argc, 0), ArgInt(a, argc, 1))) Vm_ReportError("Error assigning a room.", false);
}

void F_RoomInstanceAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    CRoom* room = RoomArg(a, argc);
    Result_Real(r, room ? Room_AddStoredInstance(room, ArgFloat(a, argc, 1), ArgFloat(a, argc, 2), ArgInt(a, argc, 3))
                        : -1);
}

// Leaves the stored instances in place, as this built-in always has; games
// that add instances to a room rely on them staying.
void F_RoomInstanceClear(RValue*, CInstance*, CInstance*, int32_t, Args) {}

void TileAdd(RValue* r, const RValue* a, int32_t argc, float xscale, float yscale, uint32_t blend) {
    CRoom* room = RoomArg(a, argc);
    if (!room) {
        Result_Real(r, -1);
        return;
    }
    const int32_t background = ArgInt(a, argc, 1);
    if (!Background_Exists(background)) {
        Vm_ReportError("Background does not exist.", false);
        Result_Real(r, -1);
        return;
    }
    Result_Real(r, Room_AddStoredTile(room, background, ArgInt(a, argc, 2), ArgInt(a, argc, 3), ArgInt(a, argc, 4),
                                      ArgInt(a, argc, 5), ArgInt(a, argc, 6), ArgInt(a, argc, 7), ArgInt(a, argc, 8),
                                      xscale, yscale, blend));
}

void F_RoomTileAdd(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) { TileAdd(r, a, argc, 1, 1, 0xFFFFFFFF); }

void F_RoomTileAddExt(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    float alpha = ArgFloat(a, argc, 11);
    alpha = alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f;  // NaN counts as 0
    const uint32_t blend = static_cast<uint32_t>(alpha * 255) << 24 | 0xFFFFFF;
    TileAdd(r, a, argc, ArgFloat(a, argc, 9), ArgFloat(a, argc, 10), blend);
}

void F_RoomTileClear(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (CRoom* room = RoomArg(a, argc)) Room_ClearStoredTiles(room);
}
}  // namespace

void RoomDefinitionBuiltins_Register() {
    const bool v2 = Resources_Version2();
    const GfxBuiltin rows[] = {
        {"room_name", F_RoomGetName, 1, 0},
        {"room_get_name", F_RoomGetName, 1, 0},
        {"room_exists", F_RoomExists, 1, 0},
        {"room_set_width", F_RoomSetWidth, 2, 1},
        {"room_set_height", F_RoomSetHeight, 2, 1},
        {"room_set_caption", F_RoomSetCaption, 2, 1},
        {"room_set_persistent", F_RoomSetPersistent, 2, 1},
        {"room_set_code", F_RoomSetCode, 2, 1},
        {"room_set_background_color", F_RoomSetBackgroundColour, 3, 1},
        {"room_set_background_colour", F_RoomSetBackgroundColour, 3, 1},
        {"room_set_background", F_RoomSetBackground, 12, 1},
        {v2 ? nullptr : "room_set_view", F_RoomSetView, 16, 1},
        {v2 ? "room_set_viewport" : nullptr, F_RoomSetViewport, 7, 1},
        {v2 ? "room_get_viewport" : nullptr, F_RoomGetViewport, 2, 1},
        {"room_set_view_enabled", F_RoomSetViewEnabled, 2, 1},
        {"room_add", F_RoomAdd, 0, 1},
        {"room_duplicate", F_RoomDuplicate, 1, 1},
        {"room_assign", F_RoomAssign, 2, 1},
        {"room_instance_add", F_RoomInstanceAdd, 4, 1},
        {"room_instance_clear", F_RoomInstanceClear, 1, 1},
        {"room_tile_add", F_RoomTileAdd, 9, 1},
        {"room_tile_add_ext", F_RoomTileAddExt, 12, 1},
        {"room_tile_clear", F_RoomTileClear, 1, 1},
        {v2 ? "room_get_camera" : nullptr, F_RoomGetCamera, 2, 1},
        {v2 ? "room_set_camera" : nullptr, F_RoomSetCamera, 3, 1},
    };
    for (const GfxBuiltin& b : rows)
        if (b.name) Gfx_AddBuiltins(&b, 1);
}
