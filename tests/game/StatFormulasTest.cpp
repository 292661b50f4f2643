// The stat formulas, the lookup by id and the derived scales, on creatures
// made inside the running game: the worked values and edge cases of the
// formulas, with the shares they leave in the globals.
#include <gtest/gtest.h>

#include "StatScene.h"
#include "game/stats/StatIds.h"

namespace {
double Shares(int32_t which) {
    const int32_t slots[] = {GameVar::ATTRFromEquipment, GameVar::ATTRFromBuffs, GameVar::ATTRFromPassives};
    return GlobalReal(slots[which]);
}

constexpr int32_t ITEM_A = 200, ITEM_B = 201;

TEST(StatFormulas, PipelineCacheAndShares) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        // Base 10, a worn item of flat CON 5, a buff doubling CON: 30 = 5 + 15.
        CInstance* c = s.Creature();
        SetSlotReal(c, GameVar::CON, 10);
        s.ItemFieldSet(ITEM_A, 53, 5);
        s.Wear(s.Part(c, 0, 1), ITEM_A);
        SetSlotReal(s.Buff(c, GameObject::Buff_Wet), GameVar::MultiCON, 2);
        EXPECT_EQ(s.Stat(STAT_CON, c), 30);
        EXPECT_EQ(Shares(0), 5);
        EXPECT_EQ(Shares(1), 15);
        EXPECT_EQ(Shares(2), 0);
        EXPECT_EQ(SlotReal(c, GameVar::CONCache), 30);

        // The cache holds until it goes stale; a recompute sees the change and leaves the cache.
        SetSlotReal(c, GameVar::CON, 20);
        EXPECT_EQ(s.Stat(STAT_CON, c), 30);
        EXPECT_EQ(s.Stat(STAT_CON, c, 1), 50);
        EXPECT_EQ(SlotReal(c, GameVar::CONCache), 30);
        SetSlotReal(c, GameVar::CONCache, STAT_CACHE_STALE);
        EXPECT_EQ(s.Stat(STAT_CON, c), 50);

        // No live creature: 0, and the shares become 0.
        EXPECT_EQ(s.Stat(STAT_CON, nullptr), 0);
        EXPECT_EQ(Shares(0), 0);
        EXPECT_EQ(Shares(1), 0);

        // Halves round to even.
        CInstance* plain = s.Make(GameObject::Stats);
        SetSlotReal(plain, GameVar::STR, 2.5);
        SetSlotReal(plain, GameVar::INT, 3.5);
        EXPECT_EQ(s.Stat(STAT_STR, plain), 2);
        EXPECT_EQ(s.Stat(STAT_INT, plain), 4);
    }));
}

TEST(StatFormulas, PerLevelBonusIsCappedByTheBase) {
    struct Case {
        double base, perLevel, level, expect;
    } cases[] = {{5, 2, 4, 5 + 5}, {-3, 1, 10, -3 + 3}, {10, -1, 10, 10 - 10}, {10, 0.25, 3, 10 + 1}};
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        for (const Case& k : cases) {
            CInstance* c = s.Creature();
            SetSlotReal(c, GameVar::Level, k.level);
            SetSlotReal(c, GameVar::CON, k.base);
            s.ItemFieldSet(ITEM_A, 61, k.perLevel);
            s.Wear(s.Part(c, 1, 1), ITEM_A);
            EXPECT_EQ(s.Stat(STAT_CON, c, 1), k.expect) << k.base << " " << k.perLevel << " " << k.level;
        }
    }));
}

TEST(StatFormulas, PassiveRulesAndDeathToll) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        CInstance* c = s.Creature();
        SetSlotReal(c, STR, 5);
        SetSlotReal(c, DEX, 7);
        s.Passive(c, 1);  // Grave Shock: STR doubled, DEX halved (3.5 rounds to 4)
        EXPECT_EQ(s.Stat(STAT_STR, c, 1), 10);
        EXPECT_EQ(s.Stat(STAT_DEX, c, 1), 4);
        s.Passive(c, 1, 0);
        // Two death tolls quadruple STR; DEX doubles only for ranks of 2 and up.
        s.Buff(c, GameObject::Buff_DeathToll, 1, 1);
        s.Buff(c, GameObject::Buff_DeathToll, 1, 2);
        EXPECT_EQ(s.Stat(STAT_STR, c, 1), 20);
        EXPECT_EQ(s.Stat(STAT_DEX, c, 1), 14);

        // Weak Fingers pins CON and DEF to 1 whatever else applies.
        CInstance* weak = s.Creature();
        SetSlotReal(weak, CON, 9);
        SetSlotReal(weak, DEF, 4);
        SetSlotReal(weak, CON2DEF, 1);
        s.Passive(weak, 80);
        EXPECT_EQ(s.Stat(STAT_CON, weak), 1);
        EXPECT_EQ(s.Stat(STAT_DEF, weak), 1);

        // River Soul doubles a wet creature's INT before Big Stupid takes its STR.
        CInstance* wet = s.Creature();
        SetSlotReal(wet, INT, 6);
        SetSlotReal(wet, STR, 4);
        s.Passive(wet, 92);
        s.Passive(wet, 63);
        s.Buff(wet, GameObject::Buff_Wet);
        EXPECT_EQ(s.Stat(STAT_INT, wet), 12 * 1 - 8);  // STR is doubled too
        s.Buff(wet, GameObject::Buff_Dominate);
        SetSlotReal(wet, INTCache, STAT_CACHE_STALE);
        EXPECT_EQ(s.Stat(STAT_INT, wet), 0);
    }));
}

TEST(StatFormulas, ItemScalingRule) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        CInstance* c = s.Creature();
        SetSlotReal(c, DEF, 0);
        SetSlotReal(c, STR, 12);
        SetSlotReal(c, DEX, 5);
        s.ItemFieldSet(ITEM_A, 69, STAT_STR);
        s.ItemFieldSet(ITEM_A, 70, STAT_DEF);
        s.ItemFieldSet(ITEM_A, 71, 2);
        s.ItemFieldSet(ITEM_A, 72, STAT_DEX);
        s.ItemFieldSet(ITEM_A, 80, 1.5);
        s.Wear(s.Part(c, 1, 1), ITEM_A);
        EXPECT_EQ(s.Stat(STAT_DEF, c), 21);
        EXPECT_EQ(s.Stat(STAT_DEF, c, 1), 0);
        SetSlotReal(c, DEFCache, STAT_CACHE_STALE);
        SetSlotReal(c, DEX, 20);  // the feeding stat below the subtracted one gives nothing
        EXPECT_EQ(s.Stat(STAT_DEF, c), 0);
    }));
}

TEST(StatFormulas, SpeedRules) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        // Snail Foot gives all speed to DEF; flag 3 asks the speed it gives.
        CInstance* snail = s.Creature();
        SetSlotReal(snail, SPD, 12);
        SetSlotReal(snail, DEF, 0);
        s.Passive(snail, 69);
        EXPECT_EQ(s.Stat(STAT_SPD, snail), 0);
        EXPECT_EQ(s.Stat(STAT_SPD, snail, 1), 0);
        EXPECT_EQ(s.Stat(STAT_SPD, snail, 3), 12);
        EXPECT_EQ(SlotReal(snail, SPDCache), 12);
        EXPECT_EQ(s.Stat(STAT_DEF, snail), 12);

        // Armour penalties scale with ArmourSpeedPenaltyScale; bonuses never.
        struct Case {
            double flat, scale, expect;
        } cases[] = {{-4, 0.5, 8}, {-4, 0, 10}, {-4, 1, 6}, {1.5, 0, 11.5}};
        for (const Case& k : cases) {
            CInstance* c = s.Creature();
            SetSlotReal(c, SPD, 10);
            SetSlotReal(c, ArmourSpeedPenaltyScale, k.scale);
            s.ItemFieldSet(ITEM_B, 58, k.flat);
            s.Wear(s.Part(c, 1, 2), ITEM_B);
            EXPECT_EQ(s.Stat(STAT_SPD, c, 1), GameRound(k.expect)) << k.flat << " " << k.scale;
        }

        // Stacks of speed buffs, DEX conversion, sprint before River Soul.
        CInstance* c = s.Creature();
        SetSlotReal(c, SPD, 100);
        s.Buff(c, GameObject::Buff_UncannySpeed, 3);
        EXPECT_EQ(s.Stat(STAT_SPD, c, 1), 130);
        s.Buff(c, GameObject::Buff_LeapingSteps, 5);
        EXPECT_EQ(s.Stat(STAT_SPD, c, 1), GameRound(130 * 1.05));
        CInstance* d = s.Creature();
        SetSlotReal(d, SPD, 0);
        SetSlotReal(d, DEX, 9);
        SetSlotReal(d, DEX2SPD, 0.5);
        EXPECT_EQ(s.Stat(STAT_SPD, d), 4);  // 4.5 rounds to even
        EXPECT_EQ(s.Stat(STAT_SPD, d, 1), 0);
        CInstance* r = s.Creature();
        SetSlotReal(r, SPD, 0);
        SetSlotReal(r, Sprinting, 1);
        s.Passive(r, 92);
        s.Buff(r, GameObject::Buff_Wet);
        EXPECT_EQ(s.Stat(STAT_SPD, r, 1), 20);
    }));
}

TEST(StatFormulas, CharmRules) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        const int32_t PRETTY_BOW = 70, SKULL_TOKEN = 96, CULTIST_MASK = 84;
        struct Case {
            double flat, expectWithBow;
        } cases[] = {{3, 5}, {-3, -1}};
        for (const Case& k : cases) {
            CInstance* c = s.Creature();
            SetSlotReal(c, CHM, 0);
            s.ItemFieldSet(ITEM_A, 60, k.flat);
            s.Wear(s.Part(c, 0, 1), ITEM_A);
            EXPECT_EQ(s.Stat(STAT_CHM, c, 1), k.flat);
            s.Wear(s.Part(c, 1, 0), PRETTY_BOW);
            EXPECT_EQ(s.Stat(STAT_CHM, c, 1), k.expectWithBow);
        }
        // Uncovered naked parts cost 20 once; ethereal or covered ones nothing.
        CInstance* n = s.Creature();
        SetSlotReal(n, CHM, 30);
        s.Part(n, 0, 0, "naked");
        s.Part(n, 1, 0, "naked");
        s.Part(n, 2, 0, "naked, ethereal");
        EXPECT_EQ(s.Stat(STAT_CHM, n), 10);
        EXPECT_EQ(Shares(0), 0);  // the penalty lands in no share
        // Intimidation counts per Skull Token worn; a Cultist Mask inverts the result and the cache.
        CInstance* m = s.Creature();
        SetSlotReal(m, CHM, 2);
        SetSlotReal(s.Buff(m, GameObject::Buff_Intimidation), AddCHM, 5);
        EXPECT_EQ(s.Stat(STAT_CHM, m, 1), 2);
        s.Wear(s.Part(m, 0, 1), SKULL_TOKEN);
        s.Wear(s.Part(m, 2, 1), SKULL_TOKEN);
        EXPECT_EQ(s.Stat(STAT_CHM, m, 1), 12);
        s.Wear(s.Part(m, 1, 0), CULTIST_MASK);
        EXPECT_EQ(s.Stat(STAT_CHM, m), -12);
        EXPECT_EQ(SlotReal(m, CHMCache), -12);
        EXPECT_EQ(Shares(2), 0);
        // Grave Shock caps charm at 0 from above only.
        CInstance* g = s.Creature();
        SetSlotReal(g, CHM, 8);
        s.Passive(g, 1);
        EXPECT_EQ(s.Stat(STAT_CHM, g, 1), 0);
        SetSlotReal(g, CHM, -3);
        EXPECT_EQ(s.Stat(STAT_CHM, g, 1), -3);
    }));
}

TEST(StatLookup, IdsTruncateAndOutsideAnswerZero) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        CInstance* c = s.Creature();
        SetSlotReal(c, CON, 4);
        SetSlotReal(c, ENG, 6);
        SetSlotReal(c, DEF, 3);
        s.ItemFieldSet(ITEM_A, 54, 10);
        s.Wear(s.Part(c, 1, 1), ITEM_A);
        const double id = c->id;
        EXPECT_EQ(s.Script(GameScript::GetSTAT, {2.9, id}), 6);
        EXPECT_EQ(s.Script(GameScript::GetSTAT, {-0.5, id}), 4);
        EXPECT_EQ(s.Script(GameScript::GetSTAT, {8, id}), 0);
        EXPECT_EQ(s.Script(GameScript::GetSTAT, {-1, id}), 0);
        EXPECT_EQ(s.Script(GameScript::GetSTAT, {1, id}), 13);
        EXPECT_EQ(s.Script(GameScript::GetSTATPure, {1, id}), 3);
        SetSlotReal(c, DEF, 5);
        EXPECT_EQ(s.Script(GameScript::GetSTATChecker, {1, id, 1}), 15);
        EXPECT_EQ(SlotReal(c, DEFCache), 13);
    }));
}

TEST(DerivedScales, WandsHandsTimeAndLevel) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        const int32_t WAND = 202, LEGIONNAIRE_HELMET = 79;
        s.ItemFieldSet(WAND, 84, 1.5);
        s.ItemFieldSet(WAND, 100, 0);
        CInstance* c = s.Creature();
        CInstance* hand = s.Part(c, 0, 1, "grasp, throw, casting");
        s.Wear(hand, WAND);
        const double id = c->id;
        EXPECT_EQ(s.Script(GameScript::GetCastingScale, {id}), 1);  // no Wand Expertise
        s.Passive(c, 125);
        EXPECT_EQ(s.Script(GameScript::GetCastingScale, {id}), 1.5);
        s.Wear(s.Part(c, 2, 1, "grasp, throw, casting"), WAND);
        EXPECT_EQ(s.Script(GameScript::GetCastingScale, {id}), 2.25);
        // Hand Casting quarters the flux with an empty casting hand.
        s.Passive(c, 130);
        EXPECT_EQ(s.Script(GameScript::GetFluxScale, {id}), 1);
        s.Part(c, 1, 0, "casting");
        EXPECT_EQ(s.Script(GameScript::GetFluxScale, {id}), 0.25);
        // Time Keeping is the caller's own passive.
        s.ItemFieldSet(WAND, 101, 0.5);
        EXPECT_EQ(s.Script(GameScript::GetTimeTearChance, {id}), 0.25);
        // Effective level: followers count with a Legionnaire Helmet.
        SetSlotReal(c, Level, 5);
        SetSlotReal(c, CurrentFollowers, 3);
        EXPECT_EQ(s.Script(GameScript::GetLVL, {id}), 5);
        s.Wear(s.Part(c, 1, 1), LEGIONNAIRE_HELMET);
        EXPECT_EQ(s.Script(GameScript::GetLVL, {id}), 8);
        EXPECT_EQ(s.Script(GameScript::GetLVL, {-4}), 0);
    }));
}
}  // namespace
