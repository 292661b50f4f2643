// The classes layer of every full creature: its race and classes with the
// ranks learned in their abilities, the keys bound to those abilities,
// experience and levels. The begin step rebuilds the creature's rank in each
// ability from its rows and runs its passives; the step keeps the race id in
// step with the race row.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/abilities/AbilityTable.h"
#include "game/classes/ClassTable.h"
#include "game/stats/StatIds.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr int32_t KEYED_ROWS = 20;
constexpr int32_t ABILITY_SLOTS = 3;
constexpr int32_t ABILITY_UNCANNY_MASTERY = 25;
// Sword, Bow, Incantations, Hand Casting, Craft, Jogging, Shield, Command.
constexpr int32_t MASTERIES[] = {121, 124, 127, 130, 137, 143, 140, 136};

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
double Get(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
double Ability(int32_t row, int32_t ability) { return ElementReal(Global(Ability_Data), row, ability); }

void ClassRowZero(CInstance* self, int32_t row) {
    for (int32_t col = 0; col <= ABILITY_SLOTS; ++col) SetElement(Slot(self, Class), row, col, 0.0);
}
}  // namespace

void tsl_Object_Classes_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Classes_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, ClassCount, 0);
    ClassRowZero(self, 0);
    Set(self, ClassCount, 1);
    ClassRowZero(self, 1);
    Set(self, LastKilledMonster, 0);
    Set(self, EvolvePoint, 0);
    Set(self, SkillPoints, 0);
    Set(self, CastingBar, 0);
    for (int32_t a = 0; a < ABILITY_COUNT; ++a) SetElement(Slot(self, HasPassiveCache), 0, a, 0.0);
    for (int32_t r = 0; r < KEYED_ROWS; ++r)
        for (int32_t s = 0; s < ABILITY_SLOTS; ++s) {
            SetElement(Slot(self, ClassAbilityKey), r, s, -1.0);
            SetElement(Slot(self, ClassAbilityState), r, s, -1.0);
        }
    trace.SetLine(3);
    Set(self, BlueExperience, 0);
    Set(self, GreenExperience, 0);
    Set(self, BlueExperienceMax, CallScript(self, other, GameScript::CalculateBlueExpNeeded, Get(self, Level)).Real());
    Set(self, GreenExperienceNeeded,
        CallScript(self, other, GameScript::CalculateGreenExpNeeded, Get(self, Level)).Real());
    Set(self, LevelUping, 0);
    Set(self, UseAbilityClass, -1);
    Set(self, UseAbilityNum, -1);
    Set(self, UseAbilityTimer, 0);
    Set(self, UseAbilityTimerMax, 60);
    Set(self, AIClass, CallBuiltin(self, other, Fn::irandom, 9).Real());
    for (int32_t slot : {LevelSTR, LevelDEF, LevelCON, LevelENG, LevelDEX, LevelSPD, LevelCHM, LevelINT}) Set(self, slot, 0);
    for (int32_t slot : {AISTR, AIDEF, AICON, AIENG, AIDEX, AISPD, AICHM, AIINT}) Set(self, slot, 0);
    Set(self, AILevels, 1);
}

// Every row's abilities into the rank cache; the passives among them run
// with their rank while the creature is not too far gone for them.
void tsl_Object_Classes_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Classes_Step_1", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    for (int32_t r = 0; r < Get(self, ClassCount); ++r) {
        for (int32_t s = 0; s < ABILITY_SLOTS; ++s) {
            const int32_t cls = static_cast<int32_t>(ElementReal(Slot(self, Class), r, 0));
            Set(self, abil, ElementReal(ClassData(), ClassRow::Ability1 + s, cls));
            Set(self, rank, ElementReal(Slot(self, Class), r, s + 1) +
                                ElementReal(ClassData(), ClassRow::AbilityFreeRank1 + s, cls));
            const int32_t ability = static_cast<int32_t>(Get(self, abil));
            SetElement(Slot(self, HasPassiveCache), 0, ability, Get(self, rank));
            if (ability == ABILITY_UNCANNY_MASTERY)
                for (int32_t mastery : MASTERIES) SetElement(Slot(self, HasPassiveCache), 0, mastery, 1.0);
            if (!Above(Get(self, Corpse), Ability(AbilityRow::MaxCorpseStage, ability))) {
                if (Ability(AbilityRow::IsPassive, ability) > 0.5 && Above(Get(self, rank), 0))
                    CallScript(self, other, static_cast<int32_t>(Ability(AbilityRow::UseScript, ability)),
                               double(self->id), Get(self, rank));
            } else {
                SetElement(Slot(self, HasPassiveCache), 0, ability, 0.0);
            }
        }
    }
}

void tsl_Object_Classes_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Classes_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(3);
    // The computer mind's stat growth catches up by levels; anyone else is
    // counted as grown to its level.
    if (!Game_IsAI(self, 2)) Set(self, AILevels, Get(self, Level));
    trace.SetLine(6);
    if (std::fabs(Get(self, RaceID)) <= GAME_EPSILON) Set(self, RaceID, ElementReal(Slot(self, Class), 0, 0));
}
