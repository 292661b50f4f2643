// The two sprite pixel readers: room templates (27 x 13 frames) and 16 x 16
// body sprites. Reading a pixel needs the frame drawn and read back, so each
// reader draws every frame of a sprite once, on its first read, into a
// surface cleared to opaque black and copies every pixel's colour into a
// two-dimensional array on the DataInitialiser instance: block n of the
// array's first index (`width` rows) belongs to the n-th sprite cached, and
// frame f takes `height` elements of each of those rows from f * height.
// Every later read is two array indexings. Entries are never removed.
#include <cmath>
#include <string>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
struct PixelCache {
    int32_t width, height;
    int32_t list, count, data;  // the instance variables of the cache
    const char* warnX;
    const char* warnY;
    double missing;  // the answer when a pixel cannot be found
};

constexpr PixelCache ROOM_CACHE = {27, 13, GameVar::RoomSpriteList, GameVar::RoomSpriteListCount, GameVar::RoomData,
                                   "Warning, tried to access a room pixel larger than X27",
                                   "Warning, tried to access a room pixel larger than Y13", 16777215};
constexpr PixelCache BODY_CACHE = {16, 16, GameVar::SpriteCacheList, GameVar::SpriteCacheListCount,
                                   GameVar::SpriteCache, "Warning, tried to access a room pixel larger than X16",
                                   "Warning, tried to access a room pixel larger than Y16", 0};

void Message(const std::string& text) {
    LocalValue v(text.c_str());
    Debug_ShowMessage(&v);
}
std::string Text(CInstance* self, CInstance* other, const RValue& v) {
    LocalValue text = CallBuiltin(self, other, Fn::string, v);
    return Value_GetStringText(&text);
}

// Draws every frame of the sprite into one surface and stores its pixels as
// the next block of the cache; with `skipBelow` frames below it are stored
// as 0 without being read.
void CacheSprite(CInstance* self, CInstance* other, const PixelCache& c, int32_t sprite, bool partOnly,
                 int32_t skipBelow) {
    const int32_t n = SlotInt(self, c.count);
    SetElement(Slot(self, c.list), 0, n, sprite);
    LocalValue surface = CallBuiltin(self, other, Fn::surface_create, c.width, c.height);
    CallBuiltin(self, other, Fn::surface_set_target, surface);
    const int32_t frames = CallBuiltin(self, other, Fn::sprite_get_number, sprite).Int();
    for (int32_t f = 0; f < frames; ++f) {
        CallBuiltin(self, other, Fn::draw_clear_alpha, 0, 1);
        if (partOnly)
            CallBuiltin(self, other, Fn::draw_sprite_part, sprite, f, 0, 0, c.width, c.height, 0, 0);
        else
            CallBuiltin(self, other, Fn::draw_sprite, sprite, f, 0, 0);
        for (int32_t px = 0; px < c.width; ++px)
            for (int32_t py = 0; py < c.height; ++py) {
                const double colour =
                    f < skipBelow ? 0 : CallBuiltin(self, other, Fn::surface_getpixel, surface, px, py).Real();
                SetElement(Slot(self, c.data), n * c.width + px, f * c.height + py, colour);
            }
    }
    CallBuiltin(self, other, Fn::surface_reset_target);
    CallBuiltin(self, other, Fn::surface_free, surface);
}

double ReadPixel(CInstance* self, CInstance* other, const PixelCache& c, RValue** args, bool partOnly,
                 int32_t skipBelow) {
    const int32_t sprite = Value_ToInt32(args[0]);
    const double frame =
        std::fmod(Value_ToReal(args[1]), CallBuiltin(self, other, Fn::sprite_get_number, sprite).Real());
    const double px = Value_ToReal(args[2]), py = Value_ToReal(args[3]);
    if (px >= c.width) Message(c.warnX);
    if (py >= c.height) Message(c.warnY);

    for (WithLoop with(self, other, GameObject::DataInitialiser); with.Next();) {
        double start = -1;
        bool found = false;
        const int32_t count = SlotInt(self, c.count);
        for (int32_t n = 0; n < count; ++n)
            if (std::abs(ElementReal(Slot(self, c.list), 0, n) - sprite) <= 1e-10) {
                found = true;
                start = n * c.width;
            }
        if (!found) {
            CacheSprite(self, other, c, sprite, partOnly, skipBelow);
            start = count * c.width;
            SetSlotReal(self, c.count, count + 1);
        }
        if (start < 0) continue;
        const double rowOffset = CallBuiltin(self, other, Fn::sprite_get_height, sprite).Real() * frame;
        RValue& data = Slot(self, c.data);
        // A negative frame or coordinate (or a frame count of 0) finds nothing.
        if (start + px >= 0 && rowOffset + py >= 0 &&
            CallBuiltin(self, other, Fn::array_height_2d, data).Real() > start + px &&
            CallBuiltin(self, other, Fn::array_length_2d, data, static_cast<int32_t>(start + px)).Real() >
                rowOffset + py)
            return ElementReal(data, static_cast<int32_t>(start + px), static_cast<int32_t>(rowOffset + py));
        const LocalValue name = CallBuiltin(self, other, Fn::sprite_get_name, sprite);
        Message("Invalid pixel check: " + std::string(Value_GetStringText(&name)) + ":" +
                Text(self, other, LocalValue(frame)));
        Message("StartXY: " + Text(self, other, LocalValue(start)) + "," + Text(self, other, LocalValue(rowOffset)));
        Message("SXY: " + Text(self, other, LocalValue(px)) + "," + Text(self, other, LocalValue(py)));
        return c.missing;
    }
    return c.missing;
}
}  // namespace

// (sprite, frame, x, y): the colour of a pixel of a room template.
RValue* tsl_Script_GetRoomPixel(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetRoomPixel", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, ReadPixel(self, other, ROOM_CACHE, args, false, 0));
    return result;
}

// (sprite, frame, x, y [, skip]): the colour of a pixel of a 16 x 16 sprite;
// with skip, a sprite read for the first time keeps 0 in frames 0 to 11.
RValue* tsl_Script_Get16x16Pixel(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_Get16x16Pixel", 1);
    ScriptResult_Begin(result);
    const bool skip = argc >= 5 && Value_ToReal(args[4]) > 0.5;
    Value_SetReal(result, ReadPixel(self, other, BODY_CACHE, args, true, skip ? 12 : 0));
    return result;
}
