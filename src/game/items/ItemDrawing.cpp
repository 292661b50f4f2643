// Drawing items: DrawItem (the interface's, the world's and the weapon
// displays' one way to draw an item: its sprite and frame by its state,
// centred on the point, with outline, binding glints, flames, spell icons
// and the curse puff, and the hovered item noted for the interface), its
// bare twin DrawItemGlow, the two outline scripts, and the draw event of an
// item lying in the world.
#include <cmath>
#include <cstdlib>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixList.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double WHITE = 16777215, GREY = 8421504, GREEN = 32768, RED = 255;
constexpr double BINDING = 34, ANIMATED = 29, SHEET = 192;
constexpr int32_t ALT_KEY = 18;

double DirX(double length, double dir) { return Math_LengthDirX(float(length), float(dir)); }
double DirY(double length, double dir) { return Math_LengthDirY(float(length), float(dir)); }

struct Drawer {
    CInstance* self;
    CInstance* other;
    void Ext(double sprite, double image, double x, double y, double xs, double ys, double angle, double colour,
             double alpha) const {
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, image, x, y, xs, ys, angle, colour, alpha);
    }
    double Builtin(const BuiltinReference& fn, double a) const { return CallBuiltin(self, other, fn, a).Real(); }
};

// The point at which a sprite drawn with its origin there has its box
// centred on (x, y).
void Centre(const Drawer& d, double sprite, double x, double y, double xs, double ys, double angle, double& cx,
            double& cy) {
    const double w = d.Builtin(Fn::sprite_get_width, sprite), h = d.Builtin(Fn::sprite_get_height, sprite);
    const double ox = d.Builtin(Fn::sprite_get_xoffset, sprite), oy = d.Builtin(Fn::sprite_get_yoffset, sprite);
    const double dir = CallBuiltin(d.self, d.other, Fn::point_direction, w / 2 * xs, h / 2 * ys, ox * xs, oy * ys).Real();
    const double dist = CallBuiltin(d.self, d.other, Fn::point_distance, w / 2 * xs, h / 2 * ys, ox * xs, oy * ys).Real();
    cx = x + DirX(dist, angle + dir);
    cy = y + DirY(dist, angle + dir);
}

// An "Animated" item in the hands of a creature of another team shakes.
double Shaken(const Drawer& d, CInstance* item, double angle) {
    if (!(Prefix_Has(d.self, d.other, ANIMATED, item->id) > 0.5)) return angle;
    CInstance* owner = Item_Linked(d.self, d.other, Slot(item, Owner));
    RValue a = Slot(item, Team);
    if (owner && Value_Compare(&a, &Slot(owner, Team), g_MathEpsilon) != 0) return angle + GameRandom::IRandom(20) - 10;
    return angle;
}

double Row(int32_t row, int32_t id) { return ElementReal(ItemData(), row, id); }

// The hover of the interface: the item under the mouse becomes its
// target's hovered item (an item in the world only with Alt held or a
// scroll cursor waiting).
bool HoveredNow(const Drawer& d, CInstance* item, double x, double y, double mode) {
    const double mx = BuiltinReal(d.self, BuiltinVar::mouse_x.id), my = BuiltinReal(d.self, BuiltinVar::mouse_y.id);
    if (!(mx > x - 12 && mx < x + 12 && my > y - 12 && my < y + 12)) return false;
    bool hovered = false;
    CInstance *self = d.self, *other = d.other;
    for (WithLoop hud(self, other, GameObject::HUD); hud.Next();) {
        CInstance* target = Game_First(self, other, Slot(self, Target));
        if (!target || !item || !(!Item_Linked(self, other, Slot(item, Owner)) || mode >= 2)) continue;
        bool waits = false;
        CInstance *cursor = self, *by = other;
        for (WithLoop scroll(cursor, by, GameObject::ScrollCastingCursor); scroll.Next();)
            if (WorldGrid::Equals(Slot(cursor, Instruction), 3)) {
                CallBuiltin(cursor, by, Fn::draw_sprite, GameSprite::scroll_inv_cursor_spr, 0, x, y);
                waits = true;
            }
        if (CallBuiltin(self, other, Fn::keyboard_check, ALT_KEY).On() || mode >= 2 || waits) {
            SetSlotReal(target, HoverItem, item->id);
            hovered = true;
        }
    }
    return hovered;
}

double Spin(CInstance* self, CInstance* other) {
    CInstance* hud = Game_First(self, other, GameObject::HUD);
    return hud ? SlotReal(hud, ColourRainbowLoop) / 256 * 360 : 0;
}

void AbilityIcon(const Drawer& d, double ability, double cx, double cy) {
    RValue& abilities = Global(Ability_Data);
    CallScript(d.self, d.other, GameScript::DrawSpriteOutline, Element(abilities, 8, static_cast<int32_t>(ability)),
               Element(abilities, 9, static_cast<int32_t>(ability)), cx, cy);
}
}  // namespace

// (holder, item, x, y, mode, angle, xscale, yscale, alpha, colour)
RValue* tsl_Script_DrawItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawItem", 1);
    ScriptResult_Begin(result);
    const Drawer d{self, other};
    double x = Value_ToReal(args[2]), y = Value_ToReal(args[3]);
    const double mode = Value_ToReal(args[4]);
    double xs = Value_ToReal(args[6]);
    const double ys = Value_ToReal(args[7]), alpha = Value_ToReal(args[8]), colour = Value_ToReal(args[9]);
    CInstance* item = Item_Linked(self, other, *args[1]);
    const double spin = Spin(self, other);
    const bool hovered = HoveredNow(d, item, x, y, mode);
    if (!item) return result;

    trace.SetLine(3);
    const int32_t id = SlotInt(item, ItemID);
    const double category = Row(ItemRow::ItemType, id);
    double sprite = Row(ItemRow::Sprite, id);
    double image = SlotReal(item, CurrentFrame);
    if (mode < 2) sprite = Row(ItemRow::StackSprite, id);
    const double limit = Row(ItemRow::MaxStack, id);
    if (limit > 1) {
        const double q = SlotReal(item, Quantity);
        if (WorldGrid::Equals(limit, 999)) {
            static const double BOUNDS[] = {10, 50, 100, 200, 300, 400, 500};
            for (int32_t k = 0; k < 7; ++k)
                if (q >= BOUNDS[k]) image = k + 1;
        } else if (WorldGrid::Equals(limit, 10)) {
            image = std::floor(q / 2);
        }
    }
    if (!(SlotReal(item, Identified) > 0.5) && Row(ItemRow::NeedsIdentify, id) > 0.5) {
        sprite = Row(ItemRow::UnidentifiedSprite, id);
        image = Row(ItemRow::UnidentifiedImageIndex, id);
    }
    const double lit = Prefix_FlameLevel(self, other, item->id);
    if (lit >= 1 || Prefix_Has(self, other, Row(ItemRow::SmotherPrefix, id), item->id) > 0.5)
        image = Row(ItemRow::FlameSize, id);
    if (WorldGrid::Equals(category, 5) || WorldGrid::Equals(category, 9) || id == SHEET) xs = std::fabs(xs);
    if (WorldGrid::Equals(category, 5) && mode >= 3) {
        sprite = GameSprite::open_book_spr;
        if (SlotReal(item, Switch) > 15) image = 1;
    }

    trace.SetLine(4);
    double angle = Shaken(d, item, Value_ToReal(args[5]));
    if (Prefix_Has(self, other, ANIMATED, item->id) > 0.5 && mode >= 2) y -= SlotReal(item, Hover) - 2;
    double cx, cy;
    Centre(d, sprite, x, y, xs, ys, angle, cx, cy);

    trace.SetLine(6);
    if (mode >= 1) {
        double outline = 0;
        if (hovered) outline = GREY;
        if (mode >= 2) outline = GREY;
        if (SlotReal(item, GreenButton) > 0.5) outline = GREEN;
        if (Prefix_Has(self, other, BINDING, item->id) > 0.5 && SlotReal(item, Identified) > 0.5) {
            const double g = WorldGrid::Equals(mode, 1) ? 2 : 0;
            d.Ext(GameSprite::cursed_spr, g + 1, x, y, 1, 1, spin, WHITE, 0.25);
            for (int32_t k = 0; k < 8; ++k) {
                if (GameRandom::IRandom(75) == 0) {
                    const double sx = Math_Random(1) + 0.5, sy = Math_Random(1) + 0.5;
                    d.Ext(GameSprite::cursed_spr, g, x, y, sx, sy, k * 45 + spin + Math_Random(90), WHITE, 0.5);
                }
                d.Ext(GameSprite::cursed_spr, g, x, y, 1, 1, k * 45 + spin, WHITE, 1);
            }
            outline = RED;
        }
        CallScript(self, other, GameScript::DrawItemOutline, sprite, image, cx, cy, xs, ys, angle, outline, alpha);
    }

    trace.SetLine(7);
    const bool melee = WorldGrid::Equals(category, 1) || WorldGrid::Equals(category, 3);
    const double flame = lit >= 1 ? ElementReal(Global(LargeFlameSprite), 0, static_cast<int32_t>(lit)) : 0;
    const double f = SlotReal(item, FlameFrame);
    if (mode >= 2 && lit >= 1 && !melee && !WorldGrid::Equals(category, 4) && !WorldGrid::Equals(category, 17)) {
        const double a = angle * xs;
        d.Ext(flame, f, x - 1 + DirX(6, a + 200) * xs, y + DirY(6, a + 200) * ys, xs, ys, 0, WHITE, alpha);
        d.Ext(flame, f + 16, x - 1 + DirX(6, a - 20) * xs, y + DirY(6, a - 20) * ys, xs, ys, 0, WHITE, alpha);
        d.Ext(flame, f + 32, x - 1 + DirX(3, a + 90) * xs, y + DirY(3, a + 90) * ys, xs, ys, 0, WHITE, alpha);
    }

    trace.SetLine(8);
    d.Ext(sprite, image, cx, cy, xs, ys, angle, colour, alpha);
    const double full = Row(ItemRow::ChargeTime, id);
    if (full > 0 && SlotReal(item, ChargeUp) > 0)
        d.Ext(sprite, Row(ItemRow::ShowChargeBar, id), cx, cy, xs, ys, angle, colour, SlotReal(item, ChargeUp) / full);
    if (WorldGrid::Equals(category, 9) && SlotReal(item, Identified) > 0.5)
        AbilityIcon(d, Row(ItemRow::Incantation, id), cx, cy);
    if (id == SHEET && SlotReal(item, ExtraSpells) > 0) AbilityIcon(d, ElementReal(Slot(item, ExtraSpell), 0, 0), cx, cy);

    trace.SetLine(12);
    if (WorldGrid::Equals(category, 5) && mode >= 3 && WorldGrid::Equals(image, 0)) {
        const double a = CallScript(self, other, GameScript::GetItemSpell, double(item->id), Slot(item, CurrentSpell)).Real();
        RValue& abilities = Global(Ability_Data);
        const double s = ElementReal(abilities, 8, static_cast<int32_t>(a));
        const double fr = ElementReal(abilities, 9, static_cast<int32_t>(a));
        const double dy = SlotReal(item, Switch) / 3;
        for (int32_t i = -2; i <= 2; ++i)
            for (int32_t j = -2; j <= 2; ++j)
                if (std::abs(i) + std::abs(j) < 4)
                    d.Ext(s, fr, cx + i, cy + j + dy, xs, ys, angle, colour, (1 - 0.125 * (std::abs(i) + std::abs(j))) * alpha);
        const double rim = CallBuiltin(self, other, Fn::make_colour_rgb, 21, 21, 21).Real();
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j) d.Ext(s, fr, cx + i, cy + j + dy, xs, ys, angle, rim, alpha);
        d.Ext(s, fr, cx, cy + dy, xs, ys, angle, colour, alpha);
    }

    trace.SetLine(13);
    if (mode >= 2 && lit >= 1) {
        if (WorldGrid::Equals(category, 10) || WorldGrid::Equals(category, 17))
            d.Ext(flame, f, cx, cy, xs, ys, 0, WHITE, alpha);
        else if (melee)
            d.Ext(flame, f, x + DirX(5, angle * xs + 45) * xs, y + DirY(5, angle * xs + 45) * ys, xs, ys, 0, WHITE, alpha);
    }

    trace.SetLine(14);
    if (SlotReal(item, PuffCurseParticles) > 0.5) {
        for (int32_t k = 0; k < 20; ++k) {
            const double px = x + GameRandom::IRandom(16) - 8;
            const double py = y + GameRandom::IRandom(16) - 8;
            CallScript(self, other, GameScript::CreateHUDParticles, double(GameObject::HUDRedFlame), px, py);
        }
        SetSlotReal(item, PuffCurseParticles, 0);
    }
    return result;
}

// (holder, item, x, y, mode, angle, xscale, yscale, alpha, colour): the bare
// interface sprite, placed and shaken as DrawItem places it.
RValue* tsl_Script_DrawItemGlow(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawItemGlow", 1);
    ScriptResult_Begin(result);
    CInstance* item = Item_Linked(self, other, *args[1]);
    if (!item) return result;
    const Drawer d{self, other};
    const double sprite = Row(ItemRow::Sprite, SlotInt(item, ItemID));
    const double xs = Value_ToReal(args[6]), ys = Value_ToReal(args[7]);
    const double angle = Shaken(d, item, Value_ToReal(args[5]));
    double cx, cy;
    Centre(d, sprite, Value_ToReal(args[2]), Value_ToReal(args[3]), xs, ys, angle, cx, cy);
    d.Ext(sprite, SlotReal(item, CurrentFrame), cx, cy, xs, ys, angle, Value_ToReal(args[9]), Value_ToReal(args[8]));
    return result;
}

// (sprite, subimage, x, y): four soft black copies half a pixel off each
// diagonal, then the sprite.
RValue* tsl_Script_DrawSpriteOutline(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawSpriteOutline", 1);
    ScriptResult_Begin(result);
    const Drawer d{self, other};
    const double x = Value_ToReal(args[2]), y = Value_ToReal(args[3]);
    const double offsets[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}};
    for (const auto& o : offsets) {
        const double half = CallBuiltin(self, other, Fn::draw_get_alpha).Real() * 0.5;
        d.Ext(Value_ToReal(args[0]), Value_ToReal(args[1]), x + o[0], y + o[1], 1, 1, 0, 0, half);
    }
    CallBuiltin(self, other, Fn::draw_sprite, *args[0], *args[1], x, y);
    return result;
}

// (sprite, subimage, x, y, xscale, yscale, angle, colour, alpha): only the
// outline, one scaled pixel wide; white, green and three greys are flat
// shader colours, any other colour tinted copies left, below and right.
RValue* tsl_Script_DrawItemOutline(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawItemOutline", 1);
    ScriptResult_Begin(result);
    const Drawer d{self, other};
    const double sprite = Value_ToReal(args[0]), image = Value_ToReal(args[1]);
    const double x = Value_ToReal(args[2]), y = Value_ToReal(args[3]);
    const double xs = Value_ToReal(args[4]), ys = Value_ToReal(args[5]), angle = Value_ToReal(args[6]);
    const double colour = Value_ToReal(args[7]), alpha = Value_ToReal(args[8]);
    int32_t shader = -1;
    if (colour == WHITE) shader = GameShader::Bleach;
    if (colour == GREEN) shader = GameShader::ButtonBleach;
    if (colour == GREY || colour == 4210752 || colour == 12632256) shader = GameShader::GreyBleach;
    if (shader >= 0) {
        CallBuiltin(self, other, Fn::shader_set, shader);
        d.Ext(sprite, image, x - xs, y, xs, ys, angle, WHITE, alpha);
        d.Ext(sprite, image, x, y + ys, xs, ys, angle, WHITE, alpha);
        d.Ext(sprite, image, x, y - ys, xs, ys, angle, WHITE, alpha);
        d.Ext(sprite, image, x + xs, y, xs, ys, angle, WHITE, alpha);
        CallBuiltin(self, other, Fn::shader_reset);
        return result;
    }
    d.Ext(sprite, image, x - xs, y, xs, ys, angle, colour, 0.4 * alpha);
    d.Ext(sprite, image, x, y + ys, xs, ys, angle, colour, 0.6 * alpha);
    d.Ext(sprite, image, x + xs, y, xs, ys, angle, colour, 0.4 * alpha);
    return result;
}

// An item lying in the world (or carried by an animated item's creature):
// a shadow under a hovering item, flames behind or in front of a burning
// one, and the item itself.
void tsl_Object_ItemObject_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemObject_Draw_0", 1);
    CInstance* owner = Item_Linked(self, other, Slot(self, Owner));
    if (owner && owner->objectIndex != GameObject::AnimatedItem) return;
    const Drawer d{self, other};
    const double z = SlotReal(self, Z);
    trace.SetLine(2);
    if (std::trunc(SlotReal(self, IsAnimated)) > 0 ||
        CallScript(self, other, GameScript::GetItemStat, double(self->id), double(ItemRow::Highlighted)).Real() > 0.5) {
        CallBuiltin(self, other, Fn::draw_set_colour, 0);
        CallBuiltin(self, other, Fn::draw_set_alpha, 0.2);
        CallBuiltin(self, other, Fn::draw_circle, double(self->x) - 2, double(self->y), 2 + (4 - SlotReal(self, Hover)), 0);
        CallBuiltin(self, other, Fn::draw_set_alpha, 1);
    }
    trace.SetLine(3);
    const double lit = std::trunc(Prefix_FlameLevel(self, other, self->id));
    const double type = ElementReal(ItemData(), ItemRow::ItemType, SlotInt(self, ItemID));
    const bool melee = WorldGrid::Equals(type, 1) || WorldGrid::Equals(type, 3);
    const bool headwear = WorldGrid::Equals(type, 17);
    const double flame = lit > 0 ? ElementReal(Global(FlameSprite), 0, static_cast<int32_t>(lit)) : 0;
    const double f = SlotReal(self, FlameFrame);
    const double angle = BuiltinReal(self, BuiltinVar::image_angle.id);
    auto flameAt = [&](double length, double a, double shift) {
        CallBuiltin(self, other, Fn::draw_sprite, flame, f, self->x + DirX(length, a) + shift,
                    self->y - z + DirY(length, a));
    };
    if (lit > 0 && !melee && !headwear)
        for (double a : {angle + 180, angle, angle + 90}) flameAt(4, a, -0.5);
    CallScript(self, other, GameScript::DrawItem, Slot(self, Owner), double(self->id), double(self->x),
               double(self->y) - z, 1.0, angle, BuiltinReal(self, BuiltinVar::image_xscale.id),
               BuiltinReal(self, BuiltinVar::image_yscale.id), BuiltinReal(self, BuiltinVar::image_alpha.id), WHITE);
    if (lit > 0 && melee) flameAt(4, angle + 45, -0.5);
    if (lit > 0 && headwear) flameAt(4.5, angle + 90, 0);
}
