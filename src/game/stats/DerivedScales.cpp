// Factors the spell system and the stat formulas multiply by, from a
// creature's passives and equipped items: the casting and energy cost scales
// of a wand expert, the flux scale, the chance and strength factors of time
// incantations, and the effective level. Five of them walk the creature's
// body slots and multiply the positive value of one item field over every
// worn item; the running product is not reset between instances of `who`.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"

namespace {
constexpr int32_t PASSIVE_WAND_EXPERTISE = 125;
constexpr int32_t PASSIVE_HAND_CASTING = 130;
constexpr int32_t PASSIVE_TIME_KEEPING = 206;
constexpr int32_t ITEM_LEGIONNAIRE_HELMET = 79;

double ItemStat(CInstance* self, CInstance* other, const RValue& item, int32_t field) {
    return CallScript(self, other, GameScript::GetItemStat, item, field).Real();
}
double Rank(CInstance* self, CInstance* other, double who, int32_t passive) {
    return CallScript(self, other, GameScript::HasPassive, who, passive).Real();
}

bool Live(CInstance* self, CInstance* other, const RValue& value) {
    return CallBuiltin(self, other, Fn::instance_exists, LocalValue(value)).On();
}

// Multiplies `product` by the value of every item worn by `creature` that
// `value` gives, when positive, keeping each factor in `keep`. Reports
// through `bareCasting` whether a live part with no item is tagged "casting".
template <typename Value>
void WalkEquipment(CInstance* creature, CInstance* other, double* product, int32_t keep, Value value,
                   bool* bareCasting = nullptr) {
    using namespace GameVar;
    for (int32_t i = 0; i < SlotInt(creature, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotInt(creature, BodyHeight); ++j) {
            const LocalValue partId(Element(Slot(creature, BodySlot), i, j));
            if (!Live(creature, other, partId)) continue;
            CInstance* part = Game_First(creature, other, partId);
            const LocalValue item(Slot(part, Equipped));
            if (!Live(creature, other, item)) {
                if (bareCasting &&
                    CallBuiltin(creature, other, Fn::string_count, "casting", LocalValue(Slot(part, Tags))).Real() >
                        GAME_EPSILON)
                    *bareCasting = true;
                continue;
            }
            const double factor = value(item);
            SetSlotReal(creature, keep, factor);
            if (factor > GAME_EPSILON) *product *= factor;
        }
}

// Casting and energy cost: only a wand expert's items count.
double WandScale(CInstance* self, CInstance* other, int32_t who, bool casting) {
    double product = 1;
    CInstance* creature = self;
    CInstance* caller = other;
    for (WithLoop with(creature, caller, who); with.Next();) {
        if (!(Rank(creature, caller, creature->id, PASSIVE_WAND_EXPERTISE) > 0.5)) continue;
        WalkEquipment(creature, caller, &product, GameVar::engScale, [&](const RValue& item) {
            return casting ? ItemStat(creature, caller, item, ItemField::ENG_SCALING) *
                                 ItemStat(creature, caller, item, ItemField::SCALING_MULTIPLIER)
                           : ItemStat(creature, caller, item, ItemField::ENERGY_SCALE);
        });
    }
    return product;
}

// One item field multiplied over every instance of `who`.
double FieldScale(CInstance* self, CInstance* other, int32_t who, int32_t field, int32_t keep, double product,
                  bool* bareCasting = nullptr) {
    CInstance* creature = self;
    CInstance* caller = other;
    for (WithLoop with(creature, caller, who); with.Next();)
        WalkEquipment(creature, caller, &product, keep,
                      [&](const RValue& item) { return ItemStat(creature, caller, item, field); }, bareCasting);
    return product;
}

RValue* Answer(RValue* result, double value) {
    Value_SetReal(result, value);
    return result;
}
}  // namespace

double Stats_EffectiveLevel(CInstance* self, CInstance* other, double who) {
    double level = 0;
    CInstance* creature = self;
    CInstance* caller = other;
    for (WithLoop with(creature, caller, static_cast<int32_t>(who)); with.Next();) {
        level = SlotReal(creature, GameVar::Level);
        if (CallScript(creature, caller, GameScript::HasEquipped, double(creature->id), ITEM_LEGIONNAIRE_HELMET).Real() >
            0.5)
            level += SlotReal(creature, GameVar::CurrentFollowers);
    }
    return level;
}

RValue* tsl_Script_GetCastingScale(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetCastingScale", 1);
    ScriptResult_Begin(result);
    return Answer(result, WandScale(self, other, Value_ToInt32(args[0]), true));
}

RValue* tsl_Script_GetEnergyCostScale(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetEnergyCostScale", 1);
    ScriptResult_Begin(result);
    return Answer(result, WandScale(self, other, Value_ToInt32(args[0]), false));
}

// An empty hand tagged "casting" lets a hand caster cast at a quarter of the flux.
RValue* tsl_Script_GetFluxScale(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetFluxScale", 1);
    ScriptResult_Begin(result);
    bool bareCasting = false;
    double product =
        FieldScale(self, other, Value_ToInt32(args[0]), ItemField::FLUX_SCALE, GameVar::fluxScale, 1, &bareCasting);
    if (Rank(self, other, Value_ToReal(args[0]), PASSIVE_HAND_CASTING) > 0.5 && bareCasting) product *= 0.25;
    return Answer(result, product);
}

// The passive is the caller's own (a tear asks for itself), the items `who`'s.
RValue* tsl_Script_GetTimeTearChance(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetTimeTearChance", 1);
    ScriptResult_Begin(result);
    const double start = 1 - 0.25 * Rank(self, other, self ? double(self->id) : -4, PASSIVE_TIME_KEEPING);
    return Answer(result,
                  FieldScale(self, other, Value_ToInt32(args[0]), ItemField::TIME_FAIL_SCALE, GameVar::tearScale, start));
}

RValue* tsl_Script_GetTimeCastEffect(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetTimeCastEffect", 1);
    ScriptResult_Begin(result);
    return Answer(result,
                  FieldScale(self, other, Value_ToInt32(args[0]), ItemField::TIME_SCALE, GameVar::TimeEffectScale, 1));
}

RValue* tsl_Script_GetLVL(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetLVL", 1);
    ScriptResult_Begin(result);
    return Answer(result, Stats_EffectiveLevel(self, other, Value_ToReal(args[0])));
}
