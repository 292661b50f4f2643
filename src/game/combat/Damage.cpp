// Every blow of the game: the caller's offer, the entry checks and the hit
// key that lets one attack strike a creature once, the stages that passives,
// defences and afflictions add (in their fixed order), the absorbed number,
// the change of health with its particles and the player's feedback, the
// damage number coloured by type, the self-heals of being hit, and what the
// blow did.
#include <string>

#include "game/combat/CombatCalls.h"
#include "game/combat/DamageStages.h"
#include "game/stats/StatFormulas.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr double WHITE = 16777215, RED = 255, BLACK = 0, SILVER = 12632256, ORANGE = 4235519, GREEN = 32768,
                 BLUE = 16711680, YELLOW = 65535;
constexpr double TYPE_FIRE = 2, TYPE_ACID = 3, TYPE_PERFECT_AIM = 1, TYPE_ELECTRIC = 8, TYPE_LIGHT = 5,
                 TYPE_CHARM = 6, TYPE_HYBRID = 7;
constexpr int32_t PASSIVE_TWISTING_FLESH = 54, PASSIVE_GRINDING_FLESH = 114;

bool TypeIs(DamageBlow& b, double type) { return Game_NumberIs(b.damageType, type); }
bool PlayerControlled(CInstance* c, bool orCutscene) {
    return Descends(c, GameObject::Soul) && (Game_IsAI(c, 1) || (orCutscene && Game_IsAI(c, 3)));
}
double Merge(DamageBlow& b, double a, double c, double f) {
    return CallBuiltin(b.self, b.other, Fn::merge_colour, a, c, f).Real();
}
double PaleGold(DamageBlow& b) { return CallBuiltin(b.self, b.other, Fn::make_colour_rgb, 255, 230, 180).Real(); }
std::string Text(DamageBlow& b, const char* open, double n, const char* close) {
    LocalValue s = CallBuiltin(b.self, b.other, Fn::string, n);
    return std::string(open) + Value_GetStringText(&s) + close;
}

bool EntryChecks(CInstance* self, CInstance* other, DamageBlow& b, CInstance** struck) {
    CInstance* t = Find(self, other, b.target);
    if (!t || !Descends(t, GameObject::Stats)) return false;
    if (Game_NumberIs(Slot(t, Team), -2)) return false;
    if (!Above(b.amount, 0)) return false;
    if (Above(Get(t, Invinciblity), 0)) return false;
    *struck = t;
    return true;
}

bool KeyUsed(DamageBlow& b) {
    const char* text = Value_Kind(&b.hitKey) == VALUE_STRING ? Value_GetStringText(&b.hitKey) : nullptr;
    const bool empty = Value_Kind(&b.hitKey) == VALUE_STRING && (!text || text[0] == '\0');
    if (empty) return false;
    RValue& hitters = Slot(b.self, Hitters);
    if (CallBuiltin(b.self, b.other, Fn::ds_map_exists, hitters, b.hitKey).On()) return true;
    CallBuiltin(b.self, b.other, Fn::ds_map_add, hitters, b.hitKey, 1);
    return false;
}

// The part that defences swallowed, shown in silver when the player strikes
// or is struck.
void AbsorbedNumber(DamageBlow& b) {
    if (!Above(b.absorbed, 0)) return;
    bool show = PlayerControlled(b.self, false);
    CInstance* attacker = Find(b.self, b.other, b.attacker);
    if (attacker && PlayerControlled(attacker, false)) show = true;
    if (!show || !On(b.self, Spirit)) return;
    const double x = b.self->x + 16.0, y = b.self->y;
    if (TypeIs(b, TYPE_CHARM) || TypeIs(b, TYPE_LIGHT) || TypeIs(b, TYPE_HYBRID))
        CallScript(b.self, b.other, GameScript::CreateDamageNumber, 0, x, y, Text(b, "{", b.absorbed, "}").c_str(),
                   SILVER, BLACK, 1);
    else if (b.shieldBlocked)
        CallScript(b.self, b.other, GameScript::CreateDamageNumber, 0, x, y, Text(b, "[", b.absorbed, "]").c_str(),
                   SILVER, BLACK, 1);
    else
        CallScript(b.self, b.other, GameScript::CreateDamageNumber, b.absorbed, x, y, "", SILVER, BLACK, 1);
}

// Health (or energy) lowered by the rounded rest, flesh spilled, the killer
// remembered; the player feels the blow. Answers the number's colour.
double HealthChange(DamageBlow& b) {
    CInstance* c = b.self;
    b.amount = GameRound(b.amount);
    if (On(c, EnergyAsHealth)) Set(c, GameVar::Energy, Get(c, GameVar::Energy) - b.amount);
    else Set(c, Health, Get(c, Health) - b.amount);
    if (!TypeIs(b, TYPE_FIRE)) {
        const double most = Get(c, HealthMax);
        // A creature without health to measure against spills the most.
        const double count = most > 0 ? Clamp(std::min(b.amount, most) / most * 20, 1, 20) : 20;
        CallScript(c, b.other, GameScript::MakeParticleForCharacter, double(c->id), count, -1, 0.5);
    }
    Set(c, Killer, b.attacker);
    double colour = WHITE;
    if (PlayerControlled(c, true)) {
        if (!Below(b.amount, 5)) CallScript(c, b.other, GameScript::AddTimeStutter, 0.8);
        else if (!Below(b.amount, 2)) CallScript(c, b.other, GameScript::AddTimeStutter, 0.9);
        if (!Below(b.amount, 20)) CallScript(c, b.other, GameScript::ScreenShake, 4, 6);
        if (!Below(b.amount, 10)) CallScript(c, b.other, GameScript::ScreenShake, 3, 6);
        else if (!Below(b.amount, 5)) CallScript(c, b.other, GameScript::ScreenShake, 2, 6);
        else if (!Below(b.amount, 2)) CallScript(c, b.other, GameScript::ScreenShake, 1, 6);
        colour = RED;
        const double amount = b.amount;
        CInstance *s = c, *o = b.other;
        for (WithLoop with(s, o, GameObject::HUD); with.Next();) {
            // The HUD's copy of the health, before its first begin step
            // has taken one, counts as none.
            RValue& shown = Slot(s, Health);
            const double health = IsNumber(shown) ? Value_ToReal(&shown) : 0;
            Set(s, BloodFlash, Above(health, 0) ? Clamp(amount / health * 2, 0, 1) : 1);
        }
    }
    return colour;
}

// The damage dealt, coloured by its type, when the player or a boss is in it.
void DamageNumber(DamageBlow& b, double colour) {
    double outline = BLACK;
    if (TypeIs(b, TYPE_FIRE)) {
        outline = Merge(b, outline, ORANGE, 0.25);
        colour = Merge(b, colour, ORANGE, 0.5);
    }
    if (TypeIs(b, TYPE_ACID)) {
        outline = Merge(b, outline, GREEN, 0.5);
        colour = Merge(b, colour, GREEN, 0.5);
    }
    if (TypeIs(b, TYPE_PERFECT_AIM)) colour = Merge(b, colour, BLUE, 0.5);
    if (TypeIs(b, TYPE_ELECTRIC)) colour = Merge(b, colour, YELLOW, 0.5);
    if (TypeIs(b, TYPE_CHARM) || TypeIs(b, TYPE_HYBRID)) {
        colour = Merge(b, colour, PaleGold(b), 0.5);
        outline = Merge(b, outline, PaleGold(b), 0.5);
    }
    bool show = PlayerControlled(b.self, true) || Descends(b.self, GameObject::Boss);
    if (CInstance* attacker = Find(b.self, b.other, b.attacker))
        show = Descends(attacker, GameObject::Soul) ? show || Game_IsAI(attacker, 1) || Game_IsAI(attacker, 3) : false;
    if (!show || !On(b.self, Spirit)) return;
    LocalValue number = CallScript(b.self, b.other, GameScript::CreateDamageNumber, b.amount, double(b.self->x),
                                   double(b.self->y), b.numberText, colour, outline);
    CInstance* made = FindMade(b.self, b.other, number);
    if (!made) return;
    if (TypeIs(b, TYPE_ELECTRIC)) Set(made, Effect, 1);
    if (TypeIs(b, TYPE_ACID)) Set(made, Effect, 2);
    if (TypeIs(b, TYPE_LIGHT) || TypeIs(b, TYPE_HYBRID)) Set(made, Effect, 3);
}

void SelfHeal(DamageBlow& b, int32_t passive, int32_t stat) {
    CInstance* c = b.self;
    if (!CallScript(c, b.other, GameScript::CheckAbilityCD, b.target, passive).On()) return;
    if (!(Passive(c, b.other, b.target, passive) > 0.5)) return;
    CallScript(c, b.other, GameScript::Heal, b.target, b.target, Stat_Value(c, b.other, stat, b.target));
    CallScript(c, b.other, GameScript::PutAbilityOnCD, b.target, passive);
}

double Resolve(DamageBlow& b) {
#define DAMAGE_STAGE_RUN(name)              \
    if (DamageStage stage = name) {         \
        stage(b);                           \
        if (b.ended) return b.result;       \
    }
    DAMAGE_STAGES(DAMAGE_STAGE_RUN)
    AbsorbedNumber(b);
    if (!Above(b.amount, 0)) return Above(b.absorbed, 0) ? -b.absorbed : 0;
    DAMAGE_STAGES_AFTER_ABSORBED(DAMAGE_STAGE_RUN)
#undef DAMAGE_STAGE_RUN
    if (!Above(b.amount, 0)) return 0;
    const double colour = HealthChange(b);
    DamageNumber(b, colour);
    SelfHeal(b, PASSIVE_TWISTING_FLESH, STAT_DEX);
    SelfHeal(b, PASSIVE_GRINDING_FLESH, STAT_STR);
    ClearBuff(b.self, b.other, b.target, GameObject::Buff_Focused);
    return b.amount;
}
}  // namespace

// (attacker, target, amount, damageType, hitKey, direction, numberText)
RValue* tsl_Script_Damage(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_Damage", 1);
    ScriptResult_Begin(result);
    DamageBlow b{nullptr, nullptr, NOONE, NOONE, 0, LocalValue(0.0), LocalValue(""), LocalValue(0.0),
                 LocalValue(""), false, 0, false, false, 0};
    if (argc > 0) b.attacker = Value_ToReal(args[0]);
    if (argc > 1) b.target = Value_ToReal(args[1]);
    if (argc > 2) b.amount = std::ceil(Value_ToReal(args[2]));
    if (argc > 3) b.damageType = LocalValue(*args[3]);
    if (argc > 4) b.hitKey = LocalValue(*args[4]);
    if (argc > 5) b.direction = LocalValue(*args[5]);
    if (argc > 6) b.numberText = LocalValue(*args[6]);
    b.undirected = Game_NumberIs(b.direction, -1);
    trace.SetLine(2);
    CInstance* struck = nullptr;
    if (!EntryChecks(self, other, b, &struck)) return result;
    trace.SetLine(3);
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, struck->id); with.Next();) {
        b.self = s;
        b.other = o;
        if (KeyUsed(b)) return result;
        Set(s, Resting, 0);
        b.absorbed = 0;
        trace.SetLine(4);
        Value_SetReal(result, Resolve(b));
    }
    return result;
}
