// The Stats object's create, begin step and step, and experience and
// level-ups, on instances made inside the running game.
#include <gtest/gtest.h>

#include "StatScene.h"
#include "game/stats/StatIds.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
void Step(CInstance* c, int32_t sub) { Event_PerformObject(c, c, GameObject::Stats, EVENT_STEP, sub); }

TEST(StatsObject, CreateBeginStepAndDeath) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        CInstance* c = s.Make(GameObject::Stats);
        EXPECT_EQ(SlotReal(c, Health), 10);
        EXPECT_EQ(SlotReal(c, EnergyMaxOld), 10);
        EXPECT_EQ(SlotReal(c, Invinciblity), 30);
        EXPECT_EQ(SlotReal(c, MeleeKnockbackScale), 0.5);
        EXPECT_EQ(SlotReal(c, CONCache), STAT_CACHE_STALE);
        const double start = SlotReal(c, AttributeRefreshCache);
        EXPECT_TRUE(start >= 0 && start <= 120);

        // The rotation: counter 1..8 marks CON ... CHM stale in turn; 120 wraps to 0.
        SetSlotReal(c, AttributeRefreshCache, 0);
        for (int32_t slot : {CONCache, DEFCache, STRCache, ENGCache, DEXCache, SPDCache, INTCache, CHMCache})
            SetSlotReal(c, slot, 7);
        Step(c, 1);
        EXPECT_EQ(SlotReal(c, CONCache), STAT_CACHE_STALE);
        EXPECT_EQ(SlotReal(c, DEFCache), 7);
        Step(c, 1);
        EXPECT_EQ(SlotReal(c, DEFCache), STAT_CACHE_STALE);
        EXPECT_EQ(SlotReal(c, Invinciblity), 28);
        SetSlotReal(c, AttributeRefreshCache, 119);
        Step(c, 1);
        EXPECT_EQ(SlotReal(c, AttributeRefreshCache), 0);

        // Not a soul: HealthMax from the raw CON; a creature lives on down to minus its maximum.
        SetSlotReal(c, CON, 2);
        SetSlotReal(c, Health, -5);
        Step(c, 0);
        EXPECT_EQ(SlotReal(c, HealthMax), 20);
        EXPECT_FALSE(c->marked);
        SetSlotReal(c, Health, -20);
        Step(c, 0);
        EXPECT_TRUE(c->marked);

        // Burning: the whole timer now, the fraction kept.
        CInstance* b = s.Make(GameObject::Stats);
        SetSlotReal(b, BurnTimer, 2.4);
        Step(b, 0);
        EXPECT_NEAR(SlotReal(b, BurnTimer), 0.4, 1e-9);
        SetSlotReal(b, BurnTimer, 0.9);
        Step(b, 0);
        EXPECT_NEAR(SlotReal(b, BurnTimer), 0.9, 1e-9);

        // Living on energy: one CON into ENG a step.
        SetSlotReal(b, EnergyAsHealth, 1);
        SetSlotReal(b, CON, 3);
        SetSlotReal(b, ENG, 1);
        for (int k = 0; k < 4; ++k) Step(b, 0);
        EXPECT_EQ(SlotReal(b, CON), 0);
        EXPECT_EQ(SlotReal(b, ENG), 4);
        EXPECT_EQ(SlotReal(b, CanLvlCON), 0);

        // Natural armour: 240 counts refill the whole armour.
        CInstance* a = s.Make(GameObject::Stats);
        SetSlotReal(a, NaturalArmourMax, 4);
        for (int k = 0; k < 59; ++k) Step(a, 0);
        EXPECT_EQ(SlotReal(a, NaturalArmour), 0);
        Step(a, 0);
        EXPECT_EQ(SlotReal(a, NaturalArmour), 1);
    }));
}

TEST(StatsObject, SoulMaxima) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        // Health follows its maximum in proportion: 7 of 10 becomes 10 of 15 (10.5 to even).
        CInstance* c = s.Creature();
        SetSlotReal(c, CON, 1.5);
        SetSlotReal(c, Health, 7);
        Step(c, 0);
        EXPECT_EQ(SlotReal(c, HealthMax), 20);  // CON rounds to 2
        SetSlotReal(c, OldHealthMax, 10);
        SetSlotReal(c, Health, 7);
        SetSlotReal(c, CONCache, 1.5);
        Step(c, 0);
        EXPECT_EQ(SlotReal(c, HealthMax), 15);
        EXPECT_EQ(SlotReal(c, Health), 10);
        EXPECT_EQ(SlotReal(c, Percentage), 1.5);
        // Punching Dirt: the triangular number of CON; Cold Stare wins over it.
        CInstance* p = s.Creature();
        SetSlotReal(p, CON, 5);
        s.Passive(p, 106);
        Step(p, 0);
        EXPECT_EQ(SlotReal(p, HealthMax), 15);
        SetSlotReal(p, DEF, 2);
        s.Passive(p, 7);
        Step(p, 0);
        EXPECT_EQ(SlotReal(p, HealthMax), 20);
    }));
}

TEST(Experience, RequirementsAndLevelUps) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        struct Need {
            double level, blue, green;
        } needs[] = {{1, 1, 1}, {0, 1, 1}, {-3, 1, 1}, {2, 2, 1}, {7, 4, 2}, {42, 14, 7},
                     {43, 16, 8}, {48, 16, 8}, {49, 18, 9}};
        for (const Need& n : needs) {
            EXPECT_EQ(s.Script(GameScript::CalculateBlueExpNeeded, {n.level}), n.blue) << n.level;
            EXPECT_EQ(s.Script(GameScript::CalculateGreenExpNeeded, {n.level}), n.green) << n.level;
        }
        SetGlobal(FinalLevel, 1.0);
        SetGlobal(CoinsCollected, 0.0);
        SetGlobal(Advanced_Mode, 0.0);
        // The player in the simple mode: one point to CON at once, a token every third level.
        CInstance* p = s.Creature();
        SetSlotReal(p, AI, 1);
        SetSlotReal(p, LvlSTR, 2);
        for (int k = 0; k < 8; ++k) s.Script(GameScript::LevelUp, {double(p->id)});
        EXPECT_EQ(SlotReal(p, Level), 9);
        EXPECT_EQ(GlobalReal(FinalLevel), 9);
        EXPECT_EQ(GlobalReal(CoinsCollected), 3);
        EXPECT_EQ(SlotReal(p, AttributePoints), 8);
        EXPECT_EQ(SlotReal(p, CON), 9);
        EXPECT_EQ(SlotReal(p, STR), 17);
        EXPECT_EQ(SlotReal(p, SkillPoints), 8);
        // A Useless Body loses the plain points at odd levels; Master of Undeath grants 3.
        CInstance* u = s.Creature();
        SetSlotReal(u, AI, 0);
        s.Passive(u, 79);
        s.Passive(u, 14);
        s.Script(GameScript::LevelUp, {double(u->id)});  // level 2
        EXPECT_EQ(SlotReal(u, AttributePoints), 3);
        s.Script(GameScript::LevelUp, {double(u->id)});  // level 3
        EXPECT_EQ(SlotReal(u, AttributePoints), 4);
        EXPECT_EQ(GlobalReal(CoinsCollected), 3);  // enemies earn no tokens
        // Half Living: 1 point below rank 3, 3 from rank 3.
        CInstance* h = s.Creature();
        SetSlotReal(h, AI, 0);
        s.Passive(h, 4, 2);
        s.Script(GameScript::LevelUp, {double(h->id)});
        EXPECT_EQ(SlotReal(h, AttributePoints), 1);
        s.Passive(h, 4, 3);
        s.Script(GameScript::LevelUp, {double(h->id)});
        EXPECT_EQ(SlotReal(h, AttributePoints), 4);
    }));
}
}  // namespace
