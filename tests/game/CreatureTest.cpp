// The full creature inside the running game: the layers of the player
// character from the mind to the character (their creates, begin steps and
// steps, each running its parent's first), the race body and its limbs,
// the player's set-up and class kits spawned as the run start spawns them,
// and the player walking a corridor by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CorridorFloor.h"
#include "GameBoot.h"
#include "StatScene.h"
#include "game/GameCode.h"
#include "game/classes/ClassTable.h"
#include "game/creatures/BodyVitals.h"
#include "game/stats/StatIds.h"
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
using CorridorFloor::CELL;

double Row(int32_t row, int32_t id) { return ElementReal(ClassData(), row, id); }
CInstance* At(CInstance* who, int32_t slot) {
    const int32_t id = Value_ToInt32(&Slot(who, slot));
    return id < 0 ? nullptr : Instance_FindById(id);
}
CInstance* Limb(CInstance* c, int32_t x, int32_t y) {
    RValue& cell = Element(Slot(c, BodySlot), x, y);
    return Value_ToReal(&cell) < 0 ? nullptr : Instance_FindById(Value_ToInt32(&cell));
}
std::string Text(CInstance* who, int32_t slot) {
    RValue& v = Slot(who, slot);
    return Value_Kind(&v) == VALUE_STRING ? std::string(Value_GetStringText(&v)) : "<not a text>";
}

// The player character as the run start makes it: a Character on team 0,
// its race's body set-up, the player's set-up, then its class's kit.
CInstance* SpawnPlayer(StatScene& s, double race, double cls, double x = 100, double y = 100) {
    CInstance* ch = Instance_FindById(CallBuiltin(s.host, s.host, Fn::instance_create, x, y, GameObject::Character).Int());
    SetSlotReal(ch, Team, 0);
    if (race > 0) CallScript(s.host, s.host, static_cast<int32_t>(Row(ClassRow::SetUpScript, int32_t(race))), double(ch->id), race);
    CallScript(s.host, s.host, GameScript::SetUp_Player, double(ch->id));
    if (cls > 0) CallScript(s.host, s.host, static_cast<int32_t>(Row(ClassRow::SetUpScript, int32_t(cls))), double(ch->id));
    return ch;
}

// What an equipped limb holds: item id and prefix list, "-" for nothing.
std::string Held(CInstance* limb) {
    if (!limb) return "no limb";
    CInstance* item = At(limb, Equipped);
    if (!item) return "-";
    std::string out = std::to_string(int32_t(SlotReal(item, ItemID)));
    for (int32_t k = 0; k < SlotReal(item, Prefixes); ++k)
        out += "/" + std::to_string(int32_t(ElementReal(Slot(item, Prefix), 0, k)));
    EXPECT_EQ(SlotReal(item, Equipped), 1);
    return out;
}
// The inventory's items, "id x total quantity" per item id in the order of
// their first cells (row by row): how the stacks split is the item table's.
std::string Carried(CInstance* c) {
    std::vector<std::pair<int32_t, int32_t>> totals;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 5; ++i) {
            RValue& cell = Element(Slot(c, InventorySlot), i, j);
            if (Value_ToReal(&cell) < 0) continue;
            CInstance* item = Instance_FindById(Value_ToInt32(&cell));
            if (!item) continue;
            const int32_t id = int32_t(SlotReal(item, ItemID)), n = int32_t(SlotReal(item, Quantity));
            auto it = std::find_if(totals.begin(), totals.end(), [&](auto& t) { return t.first == id; });
            if (it == totals.end()) totals.emplace_back(id, n);
            else it->second += n;
        }
    std::string out;
    for (auto [id, n] : totals) out += (out.empty() ? "" : " ") + std::to_string(id) + "x" + std::to_string(n);
    return out;
}

TEST(Creature, NewCharacterLayers) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        CorridorFloor::Lay();
        CInstance* c = Instance_FindById(CallBuiltin(s.host, s.host, Fn::instance_create, 60.0, 56.0, GameObject::Character).Int());
        // Mover, mind, body, classes, inventory, character: each create ran.
        EXPECT_EQ(SlotReal(c, MovementHitBoxSize), 6);
        EXPECT_EQ(SlotReal(c, AI), 2);
        EXPECT_EQ(SlotReal(c, TargetX), 60);
        EXPECT_EQ(SlotReal(c, PathTargY), 56);
        const double search = SlotReal(c, EnemySearchTimer);
        EXPECT_TRUE(search >= 0 && search <= 60 && search == std::floor(search));
        EXPECT_EQ(Text(c, ExpRaceName), "");
        EXPECT_EQ(SlotReal(c, Spirit), 1);
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 4; ++y) {
                EXPECT_EQ(ElementReal(Slot(c, BodySlot), x, y), -4);
                EXPECT_EQ(ElementReal(Slot(c, BodyAbilityKey), x, y), -1);
            }
        EXPECT_EQ(SlotReal(c, Hunger), 100);
        EXPECT_EQ(SlotReal(c, HungerMax), 100);
        EXPECT_EQ(SlotReal(c, ArmourValue), 0);
        EXPECT_EQ(SlotReal(c, CanInteract), 1);  // the body's, over the mover's 0
        EXPECT_EQ(SlotReal(c, ClassCount), 1);
        EXPECT_EQ(ElementReal(Slot(c, Class), 1, 3), 0);
        EXPECT_EQ(ElementReal(Slot(c, ClassAbilityKey), 19, 2), -1);
        EXPECT_EQ(ElementReal(Slot(c, HasPassiveCache), 0, 280), 0);
        EXPECT_EQ(SlotReal(c, UseAbilityTimerMax), 60);
        const double archetype = SlotReal(c, AIClass);
        EXPECT_TRUE(archetype >= 0 && archetype <= 9);
        for (int32_t i = 0; i < 5; ++i)
            for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(ElementReal(Slot(c, InventorySlot), i, j), -4);
        EXPECT_EQ(SlotReal(c, MouseItem), -4);
        const double update = SlotReal(c, UpdateTimer);
        EXPECT_TRUE(update >= 0 && update <= 60);
        EXPECT_EQ(SlotReal(c, Button), 0);
        EXPECT_EQ(SlotReal(c, CanSink), 1);

        // The begin step makes the player's stats fresh, not another's.
        SetSlotReal(c, CONCache, 7);
        SetSlotReal(c, AttributeRefreshCache, 50);  // the stale-cache rotation kept away
        Event_PerformObject(c, c, GameObject::Character, EVENT_STEP, 1);
        EXPECT_EQ(SlotReal(c, CONCache), 7);
        // The player's caches go stale and the body's begin step, asking for
        // CON, fills that one afresh from the attribute.
        SetSlotReal(c, AI, 1);
        SetSlotReal(c, CON, 3);
        SetSlotReal(c, AttributeRefreshCache, 50);
        Event_PerformObject(c, c, GameObject::Character, EVENT_STEP, 1);
        EXPECT_EQ(SlotReal(c, CONCache), 3);
        EXPECT_EQ(SlotReal(c, DEFCache), STAT_CACHE_STALE);
        EXPECT_EQ(SlotReal(c, MentalState), 1);

        // The pose: each later rule overrides; undead offsets; dead is grey.
        struct Pose {
            double backward, still, mental, alive, animated, corpse, frame, blend;
        } poses[] = {
            {0, 0, 1, 1, 0, 0, 0, 16777215}, {1, 0, 1, 1, 0, 0, 1, 16777215}, {1, 1, 1, 1, 0, 0, 2, 16777215},
            {1, 1, 0, 1, 0, 0, 3, 16777215}, {0, 0, 1, 0, 0, 0, 3, 12632256}, {0, 0, 1, 0, 0, 1, 7, 12632256},
            {0, 0, 1, 0, 0, 2, 11, 12632256}, {1, 0, 1, 0, 1, 3, 1, 16777215}, {0, 0, 1, 0, 1, 1, 4, 16777215},
        };
        SetSlotReal(c, AI, 2);
        for (const Pose& p : poses) {
            SetSlotReal(c, Backward, p.backward);
            SetSlotReal(c, Alive, p.alive);
            SetSlotReal(c, Animated, p.animated);
            SetSlotReal(c, Corpse, p.corpse);
            Event_PerformObject(c, c, GameObject::Character, EVENT_STEP, 1);
            SetSlotReal(c, ForceStandStill, p.still);
            SetSlotReal(c, MentalState, p.mental);
            Event_PerformObject(c, c, GameObject::Character, EVENT_STEP, 0);
            EXPECT_EQ(SlotReal(c, Frame), p.frame) << p.corpse << " " << p.alive;
            EXPECT_EQ(BuiltinReal(c, BuiltinVar::image_blend.id), p.blend);
        }
        // A ghost does not push; a living creature does.
        EXPECT_EQ(SlotReal(c, Pushes), 1);
        SetSlotReal(c, Corpse, 3);
        Event_PerformObject(c, c, GameObject::Character, EVENT_STEP, 0);
        EXPECT_EQ(SlotReal(c, Pushes), 0);
        SetSlotReal(c, Corpse, 0);
        SetSlotReal(c, Alive, 1);
        SetSlotReal(c, Animated, 0);
    }));
}

TEST(Creature, FoodAndEnergy) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        CorridorFloor::Lay();
        auto make = [&] {
            CInstance* c = Instance_FindById(CallBuiltin(s.host, s.host, Fn::instance_create, 60.0, 56.0, GameObject::Character).Int());
            SetSlotReal(c, Diet, 1);
            return c;
        };
        // The body's begin step, then its food and energy stage, with the
        // stats held in their caches (the whole step would also rescale the
        // energy with its maximum).
        auto frame = [](CInstance* c, double con, double eng) {
            SetSlotReal(c, AttributeRefreshCache, 50);
            SetSlotReal(c, SPDCache, 0);  // time at its normal pace
            SetSlotReal(c, CONCache, con);
            SetSlotReal(c, ENGCache, eng);
            Event_PerformObject(c, c, GameObject::Body, EVENT_STEP, 1);
            SetSlotReal(c, CONCache, con);
            SetSlotReal(c, ENGCache, eng);
            Body_FoodAndEnergy(c, c);
        };
        CInstance* c = make();
        SetSlotReal(c, Energy, 5);
        SetSlotReal(c, EnergyMax, 10);
        frame(c, 5, 6);
        EXPECT_EQ(SlotReal(c, HungerMax), 100);  // CON 5: the floor of 100
        EXPECT_NEAR(SlotReal(c, EnergyAdd), 0.1, 1e-12);
        EXPECT_NEAR(SlotReal(c, Energy), 5.1, 1e-12);
        EXPECT_NEAR(SlotReal(c, EnergyFromHungerCounter), 0.01, 1e-12);
        frame(c, 12, 6);
        EXPECT_EQ(SlotReal(c, HungerMax), 120);
        // Topped up to the maximum; the counter grows by the whole add.
        SetSlotReal(c, Energy, 9.95);
        SetSlotReal(c, EnergyFromHungerCounter, 0);
        frame(c, 12, 6);
        EXPECT_EQ(SlotReal(c, Energy), 10);
        EXPECT_NEAR(SlotReal(c, EnergyFromHungerCounter), 0.01, 1e-12);
        // A whole unit of food paid at the next step.
        SetSlotReal(c, EnergyFromHungerCounter, 1.5);
        SetSlotReal(c, Hunger, 50);
        frame(c, 12, 6);
        EXPECT_EQ(SlotReal(c, Hunger), 49);
        EXPECT_NEAR(SlotReal(c, EnergyFromHungerCounter), 0.5, 1e-12);
        // Overfed by 60 over 100: one unit wastes every 100 steps.
        SetSlotReal(c, Hunger, 160);
        SetSlotReal(c, HungerTimer, 0);
        SetSlotReal(c, EnergyFromHungerCounter, 0);
        for (int k = 0; k < 99; ++k) frame(c, 5, 0);
        EXPECT_EQ(SlotReal(c, Hunger), 160);
        frame(c, 5, 0);
        EXPECT_EQ(SlotReal(c, Hunger), 159);
        // Without food no energy; a skipped step; no diet: half rate, no food.
        SetSlotReal(c, Energy, 5);
        SetSlotReal(c, Hunger, 0.5);
        frame(c, 5, 6);
        EXPECT_EQ(SlotReal(c, Energy), 5);
        SetSlotReal(c, Hunger, 50);
        SetSlotReal(c, EnergyRegenDisabled, 1);
        frame(c, 5, 6);
        EXPECT_EQ(SlotReal(c, Energy), 5);
        EXPECT_EQ(SlotReal(c, EnergyRegenDisabled), 0);
        SetSlotReal(c, Diet, 0);
        frame(c, 5, 6);
        EXPECT_EQ(SlotReal(c, Hunger), 0);
        EXPECT_EQ(SlotReal(c, HungerMax), 0);
        EXPECT_NEAR(SlotReal(c, Energy), 5.05, 1e-12);
        // A risen skeleton without energy falls still.
        CInstance* k = make();
        SetSlotReal(k, Alive, 0);
        SetSlotReal(k, Animated, 1);
        SetSlotReal(k, Corpse, 2);
        SetSlotReal(k, Energy, 0.5);
        frame(k, 5, 6);
        EXPECT_EQ(SlotReal(k, Animated), 0);
    }));
}

// Every playable race with every basic class, spawned as the run start
// spawns the player: the player's control and side, its race's body (a
// sprite that exists and live limbs, all its own), the race's attributes with
// the first level's points in CON and the class's bonuses, the class slot and
// the kit's learned ability and key (the limbs' items are checked below).
TEST(Creature, EveryRaceAndClassSpawns) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        CorridorFloor::Lay();
        struct KitValues {
            double cls;
            std::map<int32_t, double> bonus;
            double learned, key;
        };
        const KitValues kits[] = {{92, {{STR, 3}}, 1, 50},          {93, {{DEX, 3}}, 1, 50},
                                  {94, {{INT, 1}, {ENG, 2}}, 1, -1}, {95, {{INT, 2}, {ENG, 1}}, 1, 50},
                                  {96, {{CON, 3}}, 1, -1},           {97, {{CHM, 3}}, 1, 50},
                                  {98, {{CHM, 3}}, 1, 50},           {99, {{SPD, 3}}, 0, -1},
                                  {100, {{DEF, 3}}, 0, -1}};
        const std::pair<int32_t, int32_t> rows[] = {{CON, ClassRow::BaseCON}, {DEF, ClassRow::BaseDEF},
                                                    {STR, ClassRow::BaseSTR}, {ENG, ClassRow::BaseENG},
                                                    {DEX, ClassRow::BaseDEX}, {SPD, ClassRow::BaseSPD},
                                                    {INT, ClassRow::BaseINT}, {CHM, ClassRow::BaseCHM}};
        std::vector<int32_t> races;
        for (int32_t race = 1; race <= 35; ++race)
            if (Row(ClassRow::IsRace, race) > 0.5 && race != 33) races.push_back(race);
        ASSERT_EQ(races.size(), 34u);
        for (int32_t race : races) {
            for (const KitValues& kit : kits) {
                SCOPED_TRACE("race " + std::to_string(race) + " class " + std::to_string(int32_t(kit.cls)));
                CInstance* ch = SpawnPlayer(s, race, kit.cls);
                EXPECT_EQ(SlotReal(ch, AI), 1);
                EXPECT_EQ(SlotReal(ch, Team), 0);
                EXPECT_TRUE(CallBuiltin(s.host, s.host, Fn::sprite_exists, Slot(ch, Sprite)).On());
                int32_t limbs = 0;
                for (int32_t x = 0; x < 3; ++x)
                    for (int32_t y = 0; y < 4; ++y)
                        if (CInstance* limb = Limb(ch, x, y)) {
                            ++limbs;
                            EXPECT_EQ(SlotReal(limb, Owner), ch->id);
                        }
                EXPECT_GE(limbs, 1);
                // The attributes come from the race in class slot 0 (a
                // Slimegirl's is the slime race it grows on).
                const int32_t column = static_cast<int32_t>(ElementReal(Slot(ch, Class), 0, 0));
                EXPECT_EQ(column, race == 34 ? 30 : race);
                const int32_t r = race == 34 ? 2 : 1;  // the kit's slot
                for (auto [stat, base] : rows) {
                    double expected = Row(base, column) + Row(base + 8, column);
                    if (stat == CON && SlotReal(ch, CanLvlCON) > 0.5) expected += Row(ClassRow::AttributePointsPerLevel, column);
                    if (kit.bonus.count(stat)) expected += kit.bonus.at(stat);
                    EXPECT_EQ(SlotReal(ch, stat), expected) << "attribute row " << base;
                }
                // A race that cannot raise CON (Thimble, Skulltist) keeps the points to spend.
                EXPECT_EQ(SlotReal(ch, AttributePoints),
                          SlotReal(ch, CanLvlCON) > 0.5 ? 0 : SlotReal(ch, AttributePointsPerLevel));
                EXPECT_EQ(SlotReal(ch, ClassCount), r + 1);
                EXPECT_EQ(ElementReal(Slot(ch, Class), r, 0), kit.cls);
                EXPECT_EQ(ElementReal(Slot(ch, Class), r, 1), kit.learned);
                EXPECT_EQ(ElementReal(Slot(ch, ClassAbilityKey), r, 0), kit.key);
                EXPECT_EQ(SlotReal(ch, SkillPoints), 0);
                CallBuiltin(s.host, s.host, Fn::instance_destroy, double(ch->id));
            }
        }
    }));
}

TEST(Creature, HumanBodyAndKits) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        CorridorFloor::Lay();
        CInstance* h = SpawnPlayer(s, 1, 0);
        // The five parts in their cells, keyed and paired.
        struct Cell {
            int32_t x, y;
            const char* name;
            double frame, key, side;
            const char* tags;
        } cells[] = {
            {0, 1, "Right Hand", 4, -2, 1, "grasp, throw, casting"}, {2, 1, "Left Hand", 0, -3, -1, "grasp, throw, casting"},
            {1, 0, "Head", 1, -1, NAN, "helmet, hat, mask"},          {1, 1, "Torso", 3, -1, NAN, "armour, naked"},
            {1, 2, "Feet", 2, -1, NAN, "footwear"},
        };
        for (const Cell& cell : cells) {
            CInstance* limb = Limb(h, cell.x, cell.y);
            ASSERT_NE(limb, nullptr) << cell.name;
            EXPECT_EQ(Text(limb, Name), cell.name);
            EXPECT_EQ(Text(limb, Tags), cell.tags);
            EXPECT_EQ(BuiltinReal(limb, BuiltinVar::image_index.id), cell.frame) << cell.name;
            EXPECT_EQ(ElementReal(Slot(h, BodyAbilityKey), cell.x, cell.y), cell.key) << cell.name;
            EXPECT_EQ(SlotReal(limb, Owner), h->id);
            if (!std::isnan(cell.side)) EXPECT_EQ(SlotReal(limb, Side), cell.side) << cell.name;
        }
        EXPECT_EQ(SlotReal(Limb(h, 0, 1), LinkedPart), Limb(h, 2, 1)->id);
        EXPECT_EQ(SlotReal(Limb(h, 2, 1), LinkedPart), Limb(h, 0, 1)->id);
        EXPECT_EQ(SlotReal(Limb(h, 1, 0), LinkedPart), -4);
        for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}})
            EXPECT_EQ(ElementReal(Slot(h, BodySlot), x, y), -4);
        EXPECT_EQ(ElementReal(Slot(h, ClassAbilityKey), 0, 0), 160);
        EXPECT_EQ(ElementReal(Slot(h, ClassAbilityKey), 0, 1), 49);
        EXPECT_EQ(ElementReal(Slot(h, ClassAbilityKey), 0, 2), -1);
        EXPECT_EQ(SlotReal(h, Sprite), Row(ClassRow::Sprite, 1));
        EXPECT_EQ(SlotReal(h, ButcheryProduct), 211);

        // The three kits on a human body, normal and advanced: right hand,
        // left hand, torso, then the inventory.
        struct KitRow {
            double cls, advanced;
            const char *right, *left, *torso, *carried;
            double skillPoints;
        } kits[] = {
            {92, 0, "100/22/1", "105/8", "32/22", "", 0},
            {93, 0, "148/22/1", "105/8", "32/22", "", 0},
            {95, 0, "105/8", "-", "40/20", "4x1", 0},
            {92, 1, "105/8", "-", "31/22", "4x2", 1},
            {95, 1, "105/8", "-", "31/22", "4x2", 1},
            {94, 0, "160/22", "179", "31/22", "", 0},
            {97, 0, "100/22/1", "86/22", "31", "", 0},
            {98, 0, "100/22/1", "86/22", "31", "", 0},
            {96, 0, "100/22/1", "105/8", "31/22", "12x2 14x2", 0},
            {100, 0, "146/22", "105/8", "32/22", "", 0},
            {99, 0, "146/22", "105/8", "32/22", "", 0},
            {94, 1, "105/8", "-", "31/22", "4x2", 1},
            {97, 1, "105/8", "-", "31", "4x2", 1},
            {96, 1, "105/8", "-", "31/22", "4x1 12x2 14x2", 1},
            {99, 1, "105/8", "-", "31/22", "4x2", 1},
        };
        for (const KitRow& k : kits) {
            SCOPED_TRACE(std::to_string(int32_t(k.cls)) + (k.advanced ? " advanced" : " normal"));
            SetGlobal(Advanced_Mode, k.advanced);
            CInstance* ch = SpawnPlayer(s, 1, k.cls);
            EXPECT_EQ(Held(Limb(ch, 0, 1)), k.right);
            EXPECT_EQ(Held(Limb(ch, 2, 1)), k.left);
            EXPECT_EQ(Held(Limb(ch, 1, 1)), k.torso);
            EXPECT_EQ(Held(Limb(ch, 1, 0)), "-");
            EXPECT_EQ(Carried(ch), k.carried);
            EXPECT_EQ(SlotReal(ch, SkillPoints), k.skillPoints);
            EXPECT_EQ(ElementReal(Slot(ch, Class), 1, 1), k.advanced || k.cls == 99 || k.cls == 100 ? 0 : 1);
            if (k.advanced) EXPECT_EQ(SlotReal(ch, AttributePoints), SlotReal(ch, AttributePointsPerLevel));
            CallBuiltin(s.host, s.host, Fn::instance_destroy, double(ch->id));
        }
        SetGlobal(Advanced_Mode, 0.0);

        // The kits on bodies of other shapes: a Crabman's two claws and no
        // armour limb, a Slime's armoured torso and nothing to grasp with, a
        // Gardule's one grasping mouth. Each live limb in scan order with
        // what it holds, then the inventory.
        struct ShapeRow {
            double race, cls, advanced;
            const char *limbs, *carried;
        } shapes[] = {
            {14, 94, 0, "0,1:160/22 2,1:179", ""},
            {14, 97, 0, "0,1:100/22/1 2,1:86/22", ""},
            {14, 96, 0, "0,1:100/22/1 2,1:105/8", "31x1 12x2 14x2"},
            {14, 100, 0, "0,1:146/22 2,1:105/8", "4x1"},
            {30, 94, 0, "1,1:31/22", "4x1 179x1"},
            {30, 97, 0, "1,1:31", "4x2"},
            {30, 96, 0, "1,1:31/22", "4x1 12x2 14x2"},
            {30, 99, 0, "1,1:32/22", "4x1"},
            {30, 95, 0, "1,1:40/20", "4x1"},
            {30, 96, 1, "1,1:31/22", "4x1 12x2 14x2"},
            {29, 94, 0, "1,0:- 1,1:160/22 1,2:-", "179x1"},
            {29, 98, 0, "1,0:- 1,1:100/22/1 1,2:-", "4x1"},
            {29, 92, 0, "1,0:- 1,1:100/22/1 1,2:-", "4x1"},
            {29, 93, 0, "1,0:- 1,1:148/22/1 1,2:-", "4x1"},
        };
        for (const ShapeRow& k : shapes) {
            SCOPED_TRACE("race " + std::to_string(int32_t(k.race)) + " class " + std::to_string(int32_t(k.cls)) +
                         (k.advanced ? " advanced" : " normal"));
            SetGlobal(Advanced_Mode, k.advanced);
            CInstance* ch = SpawnPlayer(s, k.race, k.cls);
            std::string limbs;
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t y = 0; y < 4; ++y)
                    if (CInstance* limb = Limb(ch, x, y))
                        limbs += (limbs.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y) + ":" + Held(limb);
            EXPECT_EQ(limbs, k.limbs);
            EXPECT_EQ(Carried(ch), k.carried);
            CallBuiltin(s.host, s.host, Fn::instance_destroy, double(ch->id));
        }
        SetGlobal(Advanced_Mode, 0.0);

        // Destroying the creature destroys its limbs and their items, except
        // an item that cannot get lost, which is dropped where it stood.
        CInstance* d = SpawnPlayer(s, 1, 92);
        CInstance* club = At(Limb(d, 0, 1), Equipped);
        CInstance* torch = At(Limb(d, 2, 1), Equipped);
        SetSlotReal(torch, CannotGetLost, 1);
        SetSlotReal(club, CannotGetLost, 0);
        const int32_t clubId = club->id, torchId = torch->id, handId = Limb(d, 0, 1)->id;
        d->SetPosition(120, 90);
        CallBuiltin(s.host, s.host, Fn::instance_destroy, double(d->id));
        EXPECT_FALSE(CallBuiltin(s.host, s.host, Fn::instance_exists, double(clubId)).On());
        EXPECT_FALSE(CallBuiltin(s.host, s.host, Fn::instance_exists, double(handId)).On());
        ASSERT_TRUE(CallBuiltin(s.host, s.host, Fn::instance_exists, double(torchId)).On());
        CInstance* kept = Instance_FindById(torchId);
        EXPECT_EQ(kept->x, 120);
        EXPECT_EQ(SlotReal(kept, Owner), -4);
        EXPECT_EQ(SlotReal(kept, PickUpTimer), 60);
    }));
}

// The player's creature walks right along the corridor while D is held:
// the keys read in one step walk it in the next, each step's distance in
// 0.1-pixel sub-steps.
TEST(Creature, PlayerWalksByKeys) {
    std::vector<float> xs;
    CInstance* player = nullptr;
    double speed = 0, timeScale = 0;
    int frame = 0;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* self) {
        ++frame;
        if (frame == 1) {
            SetGlobal(WorldSpeed, 1.0);
            CorridorFloor::Lay();
            StatScene s(self);
            player = SpawnPlayer(s, 1, 92, 40.5, 3 * CELL + 8);
            Input_OnKeyDown(static_cast<int>(GlobalReal(RIGHTKEY)), false);
        }
        if (frame == 44) Run_RequestGameEnd();
    };
    after["tsl_Object_Character_Step_0"] = [&](CInstance* self) {
        if (self != player) return;
        xs.push_back(self->x);
        speed = SlotReal(self, Speed);
        timeScale = SlotReal(self, PersonalTimeFactor);
    };
    GameBoot::Run(after, 50);
    Input_OnKeyUp(68);
    ASSERT_GT(xs.size(), 40u);
    // Standing until the first keys were read, then walking every step.
    size_t first = 0;
    while (first < xs.size() && xs[first] == 40.5f) ++first;
    ASSERT_GE(first, 1u);
    ASSERT_LT(first, 3u);
    EXPECT_GT(speed, 0.5);
    // From the last standing position, every step to the sub-pixel.
    const size_t walked = xs.size() - first;
    ASSERT_GT(walked, 30u);
    EXPECT_EQ(xs[first - 1 + 10], CorridorFloor::WalkedX(40.5f, speed, timeScale, 10));
    EXPECT_EQ(xs.back(), CorridorFloor::WalkedX(40.5f, speed, timeScale, int(walked)));
}
}  // namespace
