// Small status bars under every character in the world that is not whole:
// health (the player's side in its own colour), energy, armour, and for an
// animated character below zero health the bar of its remaining undeath.
#include <algorithm>
#include <cmath>

#include "game/ui/UiCommon.h"

namespace {
constexpr double STEPS = 20, BELOW = 4;

void Bar(CInstance* self, CInstance* other, CInstance* c, int32_t sprite, double frame) {
    Ui::DrawSprite(self, other, sprite, std::trunc(frame), c->x, c->y + BELOW);
}
}  // namespace

void tsl_Object_FloatingHealthbars_Draw_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_FloatingHealthbars_Draw_0", 1);
    SetBuiltinReal(self, BuiltinVar::depth.id, -BuiltinReal(self, BuiltinVar::room_height.id));
    CInstance* bars = self;

    trace.SetLine(2);
    for (WithLoop with(self, other, GameObject::Character); with.Next();) {
        CInstance* c = self;
        if (Object_IsAncestor(c->objectIndex, GameObject::Boss)) continue;
        if (CallScript(self, other, GameScript::CutsceneRunning).On()) continue;
        const double healthMax = SlotReal(c, HealthMax);
        const double hp = std::min(std::max(SlotReal(c, Health), -healthMax), healthMax);
        if (!(SlotReal(c, Spirit) > 0.5)) continue;
        const double energy = SlotReal(c, Energy), energyMax = SlotReal(c, EnergyMax);
        const double armour = SlotReal(c, ArmourValue), armourMax = SlotReal(c, ArmourValueMax);
        if (armour >= armourMax && hp >= healthMax && energy >= energyMax) continue;

        if (SlotReal(c, EnergyAsHealth) > 0.5) {
            Bar(bars, other, c, GameSprite::mini_status_bar_spr, 2);
            if (energy > 0 && energyMax > 0)
                Bar(bars, other, c, GameSprite::mini_energy_bar_spr, STEPS * energy / energyMax);
        } else {
            Bar(bars, other, c, GameSprite::mini_status_bar_spr, energy < energyMax ? 1 : 0);
            if (hp > 0 && healthMax > 0)
                Bar(bars, other, c,
                    Ui::IsNumberEqual(Slot(c, Team), 0) ? GameSprite::mini_ally_bar_spr
                                                        : GameSprite::mini_health_bar_spr,
                    STEPS * hp / healthMax);
            if (SlotReal(c, Animated) > 0.5 && hp < 0 && healthMax > 0)
                Bar(bars, other, c, GameSprite::mini_dead_bar_spr, STEPS * (1 - std::fabs(hp) / healthMax));
            if (energy > 0 && energyMax > 0 && energy < energyMax)
                Bar(bars, other, c, GameSprite::tiny_energy_bar_spr, STEPS * energy / energyMax);
        }
        if (armour > 0 && armourMax > 0)
            Bar(bars, other, c, GameSprite::mini_armour_bar_spr, STEPS * armour / armourMax);
    }
}
