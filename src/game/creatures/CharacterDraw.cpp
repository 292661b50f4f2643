// How a character is drawn: the attack warnings that belong to it under it
// (a scroll aimed at the mouse, a charge about to be released), the
// creature itself, and, when the pointer rests on a creature other than the
// player's, its stat sheet as the tooltip. Over everything, the
// interaction prompt above the player's creature: a green disc with the
// interaction key's picture.
#include <cmath>
#include <string>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/classes/ClassTable.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double WHITE = 16777215, HEALTH_RED = 128, LEVEL_GREY = 12632256;
constexpr double KEY_E = 69;
constexpr double PROMPT_RISE = 24;
constexpr double CHARGE_FULL = 30, CHARGE_REACH = 48;

double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
bool IsPlayer(CInstance* self) { return Game_IsAI(self, 1); }
double Mouse(CInstance* self, const VariableRecord& var) { return BuiltinReal(self, var.id); }
double Rgb(CInstance* self, CInstance* other, double r, double g, double b) {
    return CallBuiltin(self, other, Fn::make_colour_rgb, r, g, b).Real();
}
std::string Text(CInstance* self, CInstance* other, const RValue& v) {
    const LocalValue s = CallBuiltin(self, other, Fn::string, LocalValue(v));
    RValue copy = s;
    return Value_Kind(&copy) == VALUE_STRING ? Value_GetStringText(&copy) : "";
}
std::string Text(CInstance* self, CInstance* other, double n) { return Text(self, other, LocalValue(n)); }

void Warnings(CInstance* self, CInstance* other) {
    const double me = self->id, x = self->x, y = self->y, team = Get(self, Team);
    CInstance* creature = self;
    for (WithLoop with(self, other, GameObject::ScrollCastingCursor); with.Next();) {
        if (std::fabs(Get(self, Caster) - me) > GAME_EPSILON || std::fabs(Get(self, Instruction) - 1) > GAME_EPSILON)
            continue;
        const double mx = Mouse(creature, BuiltinVar::mouse_x), my = Mouse(creature, BuiltinVar::mouse_y) + 6;
        const double d = CallBuiltin(creature, other, Fn::point_direction, x, y, mx, my).Real();
        const double r = CallBuiltin(creature, other, Fn::point_distance, x, y, mx, my).Real();
        CallScript(creature, other, GameScript::DrawWarningTriangle, x, y, 0.5, -1.0, d, r, 1.0);
    }
    for (WithLoop with(self, other, GameObject::QuickMovement); with.Next();) {
        if (!Above(Get(self, AIChargeUp), 0) || std::fabs(Get(self, Owner) - me) > GAME_EPSILON) continue;
        CallScript(self, other, GameScript::DrawWarningTriangle, x, y, 1 - Get(self, AIChargeUp) / CHARGE_FULL, team,
                   Get(self, Direction), CHARGE_REACH, 1.0);
    }
}

void StatTooltip(CInstance* self, CInstance* other) {
    if (CallBuiltin(self, other, Fn::instance_number, GameObject::Menu).Real() > 0) return;
    const double mx = Mouse(self, BuiltinVar::mouse_x), my = Mouse(self, BuiltinVar::mouse_y);
    const double x = self->x, y = self->y;
    if (!(!Below(mx, x - 8) && !Below(my, y - 16) && !Above(mx, x + 8) && Below(my, y))) return;
    if (IsPlayer(self)) return;
    double hudTarget = -4;
    CInstance* creature = self;
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) hudTarget = Get(self, Target);
    const int32_t race = Value_ToInt32(&Slot(creature, RaceID));
    std::string tip = Text(creature, other, Element(ClassData(), ClassRow::Description, race)) + "##";
    const std::pair<const char*, int32_t> stats[] = {
        {" CON: ", GameScript::GetCON}, {" ENG: ", GameScript::GetENG}, {" STR: ", GameScript::GetSTR},
        {" DEF: ", GameScript::GetDEF}, {" DEX: ", GameScript::GetDEX}, {" SPD: ", GameScript::GetSPD},
        {" INT: ", GameScript::GetINT}, {" CHM: ", GameScript::GetCHM}};
    for (const auto& [label, script] : stats)
        tip += std::string(label) + Text(creature, other, CallScript(creature, other, script, double(creature->id))) + "#";
    if (Game_First(creature, other, int32_t(hudTarget))) {
        const double kills = CallScript(creature, other, GameScript::GetKillCount, hudTarget, double(race)).Real();
        if (kills > 0)
            tip += "##Times you've killed " + Text(creature, other, Slot(creature, ExpRaceName)) + "s: " +
                   Text(creature, other, kills);
    }
    const std::string name =
        Text(creature, other, Slot(creature, ExpRaceName)) + " " + Text(creature, other, Slot(creature, ExpClassName));
    const std::string health = "Health: " + Text(creature, other, Slot(creature, Health)) + "/" +
                               Text(creature, other, Slot(creature, HealthMax));
    const std::string level = "Level: " + Text(creature, other, Slot(creature, Level));
    const std::string energy =
        "Energy: " + Text(creature, other, CallBuiltin(creature, other, Fn::round, Get(creature, Energy))) + "/" +
        Text(creature, other, Slot(creature, EnergyMax));
    CallScript(creature, other, GameScript::TooltipZone, tip.c_str(), x - 8, y - 16, 16.0, 16.0, name.c_str(), WHITE,
               health.c_str(), HEALTH_RED, level.c_str(), LEVEL_GREY, energy.c_str(),
               Rgb(creature, other, 253, 235, 130));
}
}  // namespace

void tsl_Object_Character_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Draw_0", 1);
    Warnings(self, other);
    trace.SetLine(3);
    Event_Inherited(self, other);
    trace.SetLine(4);
    StatTooltip(self, other);
}

void tsl_Object_Character_Draw_73(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Character_Draw_73", 1);
    Event_Inherited(self, other);
    if (!IsPlayer(self) || !(std::trunc(Get(self, Button)) > 0)) return;
    trace.SetLine(2);
    const double x = self->x - 1, y = self->y - PROMPT_RISE, grow = Get(self, ButtonCircle) * 8;
    CallBuiltin(self, other, Fn::draw_set_colour, Rgb(self, other, 55, 109, 3));
    CallBuiltin(self, other, Fn::draw_circle, x, y, 6 + grow, 0.0);
    CallBuiltin(self, other, Fn::draw_set_colour, Rgb(self, other, 106, 180, 23));
    CallBuiltin(self, other, Fn::draw_circle, x, y, 5 + grow, 0.0);
    SetSlotReal(self, ButtonFrame, std::fmod(Get(self, ButtonFrame) + GameSpeed_Get(self, other) * 0.05, 2));
    const bool letter = std::fabs(GlobalReal(INTERACTKEY) - KEY_E) <= GAME_EPSILON;
    CallBuiltin(self, other, Fn::draw_sprite, letter ? GameSprite::letter_spr : GameSprite::letter_blank_spr,
                std::trunc(Get(self, ButtonFrame)), double(self->x), self->y - PROMPT_RISE);
}
