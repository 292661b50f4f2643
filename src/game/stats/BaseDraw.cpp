// The draw event of everything standing on the floor: the motion trail, then
// (when the instance draws itself) a ground shadow and one of three looks: a
// ghostly glow for animated bodies, a sprite cut off at the liquid surface
// for a sunken instance, or the ordinary sprite with its one-pixel shadow
// outline and an optional white highlight. The two one-frame requests
// ShadowColour and GreenButton are cleared at the end of every draw.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"

namespace {
constexpr double WHITE = 16777215;
constexpr double BLACK = 0;
constexpr int32_t TRAIL_LENGTH = 10;

// The instance's drawing state, read once per draw.
struct Look {
    CInstance* self;
    CInstance* other;
    LocalValue sprite;
    double frame, xscale, yscale, angle, blend, alpha, z;

    void Sprite(double x, double y, double colour, double drawAlpha, double subImage) {
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, subImage, x, y, xscale, yscale, angle, colour, drawAlpha);
    }
    void Sprite(double x, double y, double colour, double drawAlpha) { Sprite(x, y, colour, drawAlpha, frame); }
    void Part(double height, double x, double y, double colour, double drawAlpha) {
        const double width = CallBuiltin(self, other, Fn::sprite_get_width, sprite).Real();
        CallBuiltin(self, other, Fn::draw_sprite_part_ext, sprite, frame, 0.0, 0.0, width, height, x, y, xscale, yscale,
                    colour, drawAlpha);
    }
    double SpriteInfo(const BuiltinReference& fn) { return CallBuiltin(self, other, fn, sprite).Real(); }
    void Shader(int32_t shader) { CallBuiltin(self, other, Fn::shader_set, shader); }
    void ShaderReset() { CallBuiltin(self, other, Fn::shader_reset); }
};

void DrawTrail(Look& look) {
    using namespace GameVar;
    CInstance* self = look.self;
    const double trailFrame = SlotReal(self, TrailFrame);
    const double subImage = trailFrame == -1 ? look.frame : trailFrame;
    for (int32_t i = 0; i < TRAIL_LENGTH; ++i) {
        const double scale = (80.0 + 2 * i) / 100;
        CallBuiltin(self, look.other, Fn::draw_sprite_ext, look.sprite, subImage, ElementReal(Slot(self, TrailX), 0, i),
                    ElementReal(Slot(self, TrailY), 0, i), look.xscale * scale, look.yscale * scale,
                    ElementReal(Slot(self, TrailAng), 0, i), SlotReal(self, TrailColour), look.alpha * i / 20);
    }
}

// Bodies glow in the corpse state 3, and in state 2 while animated, not alive
// and with energy left.
bool Glows(Look& look) {
    using namespace GameVar;
    CInstance* self = look.self;
    if (!Game_Descends(self, look.other, self->objectIndex, GameObject::Body)) return false;
    const double corpse = SlotReal(self, Corpse);
    const bool animatedCorpse = corpse >= 2 - GAME_EPSILON && Above(SlotReal(self, Energy), 0) &&
                                std::trunc(SlotReal(self, Animated)) > 0 && !Flag(SlotReal(self, Alive));
    return animatedCorpse || corpse >= 3 - GAME_EPSILON;
}

void Glow(Look& look) {
    using namespace GameVar;
    CInstance* self = look.self;
    const double corpse = SlotReal(self, Corpse);
    const double e = std::clamp(SlotReal(self, Energy) / SlotReal(self, EnergyMax), 0.0, 1.0);
    const double bodyAlpha = 0.5 + e * 0.5;
    const double haloAlpha = Same(corpse, 2) ? e * 0.5 : bodyAlpha * 0.075;
    look.Shader(GameShader::GhostShader);
    // A diamond of eleven copies that lacks its lowest point.
    for (int32_t i = -2; i <= 2; ++i)
        for (int32_t j = -2; j <= 1; ++j)
            if (std::abs(i) + std::abs(j) == 1 || std::abs(i) + std::abs(j) == 2)
                look.Sprite(self->x + i, self->y + j - look.z, WHITE, haloAlpha * look.alpha);
    look.Sprite(self->x, self->y - look.z, look.blend, bodyAlpha * look.alpha);
    look.ShaderReset();
    if (Same(corpse, 2)) look.Sprite(self->x, self->y - look.z, look.blend, look.alpha);
}

// The bottom `Sunken` rows are cut off and the rest lowered by as much; the
// angle is not applied and only the x-offset is scaled.
void Sunk(Look& look, double sunken) {
    CInstance* self = look.self;
    const double height = look.SpriteInfo(Fn::sprite_get_height) - sunken;
    const double ox = look.SpriteInfo(Fn::sprite_get_xoffset), oy = look.SpriteInfo(Fn::sprite_get_yoffset);
    const double top = self->y - oy - look.z + sunken;
    if (Flag(SlotReal(self, GameVar::Shadow)))
        for (int32_t i = -1; i <= 1; ++i)
            look.Part(height, self->x + i - ox * look.xscale, top, SlotReal(self, GameVar::ShadowColour), 0.5);
    look.Part(height, self->x - ox * look.xscale, top, look.blend, look.alpha);
}

void Ordinary(Look& look) {
    using namespace GameVar;
    CInstance* self = look.self;
    if (Flag(SlotReal(self, Shadow)))
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = 0; j <= 1; ++j)
                if (i == 0 || j == 0) look.Sprite(self->x + i, self->y + j - look.z, SlotReal(self, ShadowColour), 0.5);
    if (Flag(SlotReal(self, GreenButton))) {
        look.Shader(GameShader::ButtonBleach);
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 0; ++j)
                if (i == 0 || j == 0) look.Sprite(self->x + i, self->y + j - look.z, WHITE, 1);
        look.ShaderReset();
    }
    look.Sprite(self->x, self->y - look.z, look.blend, look.alpha);
}
}  // namespace

void tsl_Object_DrawParent_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_DrawParent_Draw_0", 1);
    using namespace GameVar;
    Event_Inherited(self, other);
    Look look{self,
              other,
              LocalValue(Slot(self, Sprite)),
              SlotReal(self, Frame),
              BuiltinReal(self, BuiltinVar::image_xscale.id),
              BuiltinReal(self, BuiltinVar::image_yscale.id),
              BuiltinReal(self, BuiltinVar::image_angle.id),
              BuiltinReal(self, BuiltinVar::image_blend.id),
              BuiltinReal(self, BuiltinVar::image_alpha.id),
              SlotReal(self, Z)};

    trace.SetLine(2);
    if (std::trunc(SlotReal(self, GameVar::Trail)) > 0 && !Flag(SlotReal(self, CleanseTrail))) DrawTrail(look);

    trace.SetLine(3);
    if (Flag(SlotReal(self, SelfDraw))) {
        if (Flag(SlotReal(self, CanFall))) {
            CallBuiltin(self, other, Fn::draw_set_colour, BLACK);
            CallBuiltin(self, other, Fn::draw_set_alpha, 0.2);
            CallBuiltin(self, other, Fn::draw_circle, self->x, self->y, 2 + (5 - look.z / 2) / 2, 0.0);
            CallBuiltin(self, other, Fn::draw_set_alpha, 1.0);
        }
        const double sunken = SlotReal(self, Sunken);
        if (Glows(look))
            Glow(look);
        else if (Above(sunken, 0))
            Sunk(look, sunken);
        else
            Ordinary(look);
    }

    trace.SetLine(4);
    SetSlotReal(self, ShadowColour, 0);
    SetSlotReal(self, GreenButton, 0);
}
