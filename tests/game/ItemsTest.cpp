// Items inside the running game: instances and their prefix lists, the
// inventory grid, item statistics and damage, the equipment rules, loot
// draws, a thrown item's flight, and the player's creature picking up coins
// and items on a hand-made floor by scripted keys.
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
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
using CorridorFloor::CELL;

// A live instance: destroyed ones wait for the end of the step marked.
CInstance* Inst(double id) {
    CInstance* inst = id < 100000 ? nullptr : Instance_FindById(static_cast<int32_t>(id));
    return inst && !inst->marked ? inst : nullptr;
}
double Item(StatScene& s, double id, double quantity = 1, double x = 0, double y = 0) {
    return s.Script(GameScript::CreateItem, {id, quantity, x, y});
}
// An item's prefix list as "id:amount" entries.
std::string PrefixList(double item) {
    CInstance* it = Inst(item);
    if (!it) return "gone";
    std::string out;
    for (int32_t k = 0; k < SlotReal(it, Prefixes); ++k)
        out += (out.empty() ? "" : " ") + std::to_string(int32_t(ElementReal(Slot(it, Prefix), 0, k))) + ":" +
               std::to_string(int32_t(ElementReal(Slot(it, PrefixAmount), 0, k)));
    return out;
}
// A holder's grid, row by row: "id x quantity" per occupied cell, "." per
// free one, rows parted by "|".
std::string Grid(CInstance* holder) {
    std::string out;
    for (int32_t j = 0; j < SlotReal(holder, InventoryHeight); ++j) {
        if (j) out += "|";
        for (int32_t i = 0; i < SlotReal(holder, InventoryWidth); ++i) {
            CInstance* item = Inst(ElementReal(Slot(holder, InventorySlot), i, j));
            out += (i ? " " : "") + (item ? std::to_string(int32_t(SlotReal(item, ItemID))) + "x" +
                                                std::to_string(int32_t(SlotReal(item, Quantity)))
                                          : std::string("."));
        }
    }
    return out;
}
int32_t Count(int32_t object) {
    CInstance *s = nullptr, *o = nullptr;
    int32_t n = 0;
    for (WithLoop with(s, o, object); with.Next();) ++n;
    return n;
}

TEST(Items, CreateItemGivesDefaultAndNamedPrefixesInOrder) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        // A new item: unowned, one unit, no prefixes though the placeholders
        // sit in the arrays; a phylactery only for the number 23.
        const double plain = Item(s, 107);
        CInstance* it = Inst(plain);
        ASSERT_TRUE(it);
        EXPECT_EQ(it->objectIndex, GameObject::ItemObject);
        EXPECT_EQ(SlotReal(it, Owner), -4);
        EXPECT_EQ(SlotReal(it, AnimatedTime), -1);
        EXPECT_TRUE(SlotReal(it, AngleSpeed) == 3 || SlotReal(it, AngleSpeed) == -3);
        EXPECT_EQ(PrefixList(plain), "");
        EXPECT_EQ(s.Script(GameScript::HasPrefix, {18, plain}), 0);
        EXPECT_EQ(Inst(Item(s, 23))->objectIndex, GameObject::ItemPhylactery);
        LocalValue text("23");
        EXPECT_EQ(Inst(CallScript(s.host, s.host, GameScript::CreateItem, text, 1.0, 0.0, 0.0).Real())->objectIndex,
                  GameObject::ItemObject);

        struct Case {
            double id;
            std::vector<double> extra;
            const char* prefixes;
        } cases[] = {
            {107, {}, ""},
            {100, {}, "22:1 1:1"},          // the Club: "Poor", then "Two-Handed"
            {100, {22, 3}, "22:2 1:1 3:1"},  // named after the defaults; a repeat stacks
            {148, {}, "22:1 1:1"},
            {115, {0, 19}, "1:1 19:1"},  // prefix 0 adds nothing
        };
        for (const Case& c : cases) {
            std::vector<double> args = {c.id, 1, 0, 0};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            std::vector<LocalValue> values(args.begin(), args.end());
            std::vector<RValue*> argv;
            for (LocalValue& v : values) argv.push_back(&v);
            LocalValue made;
            Script_ExecuteByIndex(s.host, s.host, &made, int32_t(argv.size()), GameScript::CreateItem, argv.data());
            EXPECT_EQ(PrefixList(made.Real()), c.prefixes) << c.id;
        }

        // The scribe's notebook carries five extra spells.
        CInstance* book = Inst(Item(s, 188));
        EXPECT_GE(SlotReal(book, ExtraSpells), 3);
        EXPECT_LE(SlotReal(book, ExtraSpells), 5);
        EXPECT_GT(ElementReal(Slot(book, ExtraSpell), 0, 4), 100);

        // GetItemName makes and destroys one instance of the object.
        const int32_t before = Count(GameObject::ItemObject);
        LocalValue name = CallScript(s.host, s.host, GameScript::GetItemName, double(GameObject::ItemObject));
        EXPECT_STREQ(Value_GetStringText(&name), "Uninitialised Item Name");
        EXPECT_EQ(Count(GameObject::ItemObject), before);
    }));
}

TEST(Items, PrefixListOperations) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        const double item = Item(s, 107);
        auto op = [&](int32_t script, std::initializer_list<double> args) { s.Script(script, args); };
        using namespace GameScript;
        // Each step and the list it leaves.
        struct Step {
            int32_t script;
            std::vector<double> args;  // prefix, then the amount when given
            const char* after;
        } steps[] = {
            {AddPrefix, {5}, "5:1"},
            {AddPrefix, {5}, "5:2"},
            {AddPrefix, {5, 3}, "5:5"},
            {AddPrefix, {6, 0.5}, "5:5"},
            {AddPrefix, {6, -1}, "5:5"},
            {AddPrefix, {0}, "5:5"},
            {GivePrefix, {5}, "5:5"},
            {GivePrefix, {7}, "5:5 7:1"},
            {GivePrefix, {7}, "5:5 7:1"},
            {GivePrefix, {8}, "5:5 7:1 8:1"},
            {RemovePrefix, {5}, "7:1 8:1"},
            {RemovePrefix, {30}, "7:1 8:1"},
            {AddPrefix, {9}, "7:1 8:1 9:1"},
        };
        for (const Step& st : steps) {
            std::vector<double> args = {st.args[0], item};
            if (st.args.size() > 1) args.push_back(st.args[1]);
            std::vector<LocalValue> values(args.begin(), args.end());
            std::vector<RValue*> argv;
            for (LocalValue& v : values) argv.push_back(&v);
            LocalValue r;
            Script_ExecuteByIndex(s.host, s.host, &r, int32_t(argv.size()), st.script, argv.data());
            EXPECT_EQ(PrefixList(item), st.after);
        }
        EXPECT_EQ(s.Script(HasPrefix, {7, item}), 1);
        EXPECT_EQ(s.Script(HasPrefix, {5, item}), 0);
        EXPECT_EQ(s.Script(HasPrefix, {7, -4}), 0);
        // Flames: the highest level among the prefixes; smothering leaves
        // the burnt mark, a searing flame cannot be put out.
        EXPECT_EQ(s.Script(IsItemLit, {item}), 2);
        op(SmotherItem, {item});
        EXPECT_EQ(PrefixList(item), "7:1 11:1");
        op(LightItem, {item, 3});
        EXPECT_EQ(PrefixList(item), "7:1 11:1 10:1");
        op(SmotherItem, {item});
        EXPECT_EQ(PrefixList(item), "7:1 11:1 10:1");
        // A body sums the prefix over its equipped items.
        CInstance* c = s.Creature();
        for (int32_t k = 0; k < 2; ++k) {
            CInstance* part = s.Part(c, k, 0);
            const double held = Item(s, 107);
            s.Script(AddPrefix, {29, held, k + 1.0});
            SetSlotReal(part, Equipped, held);
        }
        EXPECT_EQ(s.Script(HasPrefix, {29, double(c->id)}), 3);
        for (double cat : {1, 3}) EXPECT_EQ(s.Script(ItemIsMelee, {cat}), 1);
        for (double cat : {0, 2, 4}) EXPECT_EQ(s.Script(ItemIsMelee, {cat}), 0);
    }));
}

TEST(Items, InventoryGridStacksFillsAndDrops) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameScript;
        CInstance* h = s.Make(GameObject::Character, 200, 120);
        const double id = h->id;
        // Coins: a full stack of 999 then the rest in the next cell, row by
        // row; the last instance answers.
        const double second = s.Script(AddItemIDToInventory, {id, 1, 1500});
        EXPECT_EQ(Grid(h), "1x999 1x501 . . .|. . . . .|. . . . .|. . . . .");
        EXPECT_EQ(second, ElementReal(Slot(h, InventorySlot), 1, 0));
        EXPECT_EQ(SlotReal(Inst(second), Owner), id);
        EXPECT_EQ(s.Script(AddItemIDToInventory, {id, 1, 0}), -4);
        EXPECT_EQ(s.Script(AddItemIDToInventory, {-4, 1, 5}), -4);
        // Topping up: 5 keys onto a stack of 47 (limit 50) fill it and start
        // a new stack of 2 in the first free cell.
        s.Script(AddItemIDToInventory, {id, 6, 47});
        const double topped = s.Script(AddItemIDToInventory, {id, 6, 5});
        EXPECT_EQ(Grid(h), "1x999 1x501 6x50 6x2 .|. . . . .|. . . . .|. . . . .");
        EXPECT_EQ(SlotReal(Inst(topped), Quantity), 2);
        EXPECT_EQ(s.Script(CountInInventory, {id, 6}), 52);
        EXPECT_EQ(s.Script(CountInInventory, {id, 7}), 0);
        // Taking goes column by column and is all or nothing.
        EXPECT_EQ(s.Script(TakeFromInventory, {id, 6, 53}), 0);
        EXPECT_EQ(s.Script(CountInInventory, {id, 6}), 52);
        EXPECT_EQ(s.Script(TakeFromInventory, {id, 6, 51}), 1);
        EXPECT_EQ(Grid(h), "1x999 1x501 . 6x1 .|. . . . .|. . . . .|. . . . .");
        // An existing instance goes to the first free cell without merging.
        const double sword = Item(s, 107);
        EXPECT_EQ(s.Script(AddObjectToInventory, {id, sword}), sword);
        EXPECT_EQ(Grid(h), "1x999 1x501 107x1 6x1 .|. . . . .|. . . . .|. . . . .");
        s.Script(RemoveSpecificItemFromInventory, {id, sword});
        EXPECT_EQ(Grid(h), "1x999 1x501 . 6x1 .|. . . . .|. . . . .|. . . . .");
        EXPECT_TRUE(Inst(sword));
        // A full grid leaves what does not fit at the holder's feet, with
        // the pick-up delay; nothing is lost.
        for (int32_t k = 0; k < 17; ++k) s.Script(AddItemIDToInventory, {id, 107, 1});
        const double dropped = s.Script(AddItemIDToInventory, {id, 108, 1});
        CInstance* d = Inst(dropped);
        ASSERT_TRUE(d);
        EXPECT_EQ(SlotReal(d, Owner), -4);
        EXPECT_EQ(SlotReal(d, PickUpTimer), 60);
        EXPECT_EQ(d->x, h->x);
        EXPECT_EQ(d->y, h->y);
        EXPECT_EQ(s.Script(AddObjectToInventory, {id, sword}), sword);
        EXPECT_EQ(SlotReal(Inst(sword), Owner), -4);
        EXPECT_EQ(SlotReal(Inst(sword), PickUpTimer), 60);
        // At death only what cannot get lost stays in the world.
        CInstance* kept = Inst(ElementReal(Slot(h, InventorySlot), 0, 1));
        SetSlotReal(kept, CannotGetLost, 1);
        const double lost = ElementReal(Slot(h, InventorySlot), 1, 1);
        s.Script(DropInvForDeath, {id});
        EXPECT_EQ(Grid(h), ". . . . .|. . . . .|. . . . .|. . . . .");
        EXPECT_EQ(SlotReal(kept, Owner), -4);
        EXPECT_FALSE(Inst(lost));
        CInstance* plain = s.Make(GameObject::Stats);
        s.Script(DropInvForDeath, {double(plain->id)});
    }));
}

TEST(Items, StatisticsFoldPrefixesAndDamageComesFromTheItem) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameScript;
        auto stat = [&](double item, double row, double hide = 0) { return s.Script(GetItemStat, {item, row, hide}); };
        // Names: plural above one unit; prefixes never change a name.
        const double coins = Item(s, 1, 3);
        LocalValue name = CallScript(s.host, s.host, GetItemStat, coins, 0.0);
        EXPECT_STREQ(Value_GetStringText(&name), "Bronze Coins");
        // Multiplied rows: two prefixes of 1.5 and 2 on 0.5 give 1.5; flags
        // are set by any prefix; capacity stays 0 without the item's own.
        const double serrated = Item(s, 113);
        EXPECT_EQ(stat(serrated, 80), 0.5);
        s.Script(GivePrefix, {19, serrated});  // 1.5
        s.Script(GivePrefix, {17, serrated});  // 2
        EXPECT_EQ(stat(serrated, 80), 1.5);
        EXPECT_EQ(stat(serrated, 77), 0);
        s.Script(GivePrefix, {1, serrated});
        EXPECT_EQ(stat(serrated, 77), 1);
        EXPECT_EQ(stat(Item(s, 1), 115), 0);
        const double blade = Item(s, 115);
        s.Script(GivePrefix, {26, blade});
        EXPECT_EQ(stat(blade, 115), 4);
        // A hidden prefix counts only once the item is known.
        s.Script(GivePrefix, {31, blade});
        EXPECT_EQ(stat(blade, 99, 1), 1);
        EXPECT_EQ(stat(blade, 99), 0.5);
        s.Script(IdentifyItem, {blade});
        EXPECT_EQ(stat(blade, 99, 1), 0.5);
        EXPECT_EQ(stat(-4, 34), 1);

        // Damage from the wielder's statistics times the item's scaling.
        struct Case {
            double item, str, eng, dex, physical, energy;
        } cases[] = {
            {113, 12, 0, 0, 6, 0},    // Serrated Sword: STR 1, x 0.5
            {114, 10, 5, 0, 20, 10},  // Empowered Sword: STR 1 and ENG 1, x 2
            {120, 10, 0, 6, 8, 0},    // Rapier: STR 1 and DEX 1, x 0.5
            {107, 9, 3, 0, 9, 0},     // Broad Sword: STR 1
        };
        for (const Case& c : cases) {
            CInstance* who = s.Make(GameObject::Stats);
            SetSlotReal(who, STR, c.str);
            SetSlotReal(who, ENG, c.eng);
            SetSlotReal(who, DEX, c.dex);
            const double item = Item(s, c.item);
            EXPECT_EQ(s.Script(GetItemPhysicalDamage, {double(who->id), item}), c.physical) << c.item;
            EXPECT_EQ(s.Script(GetItemEnergyDamage, {double(who->id), item}), c.energy) << c.item;
            EXPECT_EQ(s.Script(GetItemTotalDamage, {double(who->id), item}), c.physical + c.energy) << c.item;
        }
        EXPECT_EQ(s.Script(GetItemTotalDamage, {-4, Item(s, 107)}), 0);
    }));
}

TEST(Items, EquipItemsDressesEveryMatchingPartAndHasEquippedCounts) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameScript;
        struct Part {
            int32_t i, j;
            const char* tags;
            double expect;  // the item id the part ends with, 0 for none
        } parts[] = {
            {0, 0, "helmet", 77},   {0, 1, "grasp", 107},        {2, 1, "grasp", 147},
            {1, 1, "armour", 33},   {0, 3, "footwear", 48},       {2, 3, "footwear", 48},
            {1, 0, "tail", 0},      {1, 2, "grasp armour", 33},
        };
        CInstance* c = s.Creature();
        std::vector<CInstance*> made;
        for (const Part& p : parts) made.push_back(s.Part(c, p.i, p.j, p.tags));
        s.Script(EquipItems, {double(c->id), 77, 33, 48, 107, 147});
        for (size_t k = 0; k < made.size(); ++k) {
            CInstance* item = Inst(SlotReal(made[k], Equipped));
            SCOPED_TRACE(parts[k].tags);
            if (parts[k].expect == 0) {
                EXPECT_FALSE(item);
                continue;
            }
            ASSERT_TRUE(item);
            if (parts[k].i == 1 && parts[k].j == 2) {  // both words: a new item for each, the last stays
                EXPECT_EQ(SlotReal(item, ItemID), 147);
                continue;
            }
            EXPECT_EQ(SlotReal(item, ItemID), parts[k].expect);
            EXPECT_EQ(SlotReal(item, Equipped), 1);
            EXPECT_EQ(SlotReal(item, Owner), c->id);
        }
        // By id and by category (1 melee weapons, 2 bows).
        struct Ask {
            double what, count;
        } asks[] = {{48, 2}, {107, 1}, {147, 2}, {1, 1}, {2, 2}, {99, 0}};
        for (const Ask& a : asks) EXPECT_EQ(s.Script(HasEquipped, {double(c->id), a.what}), a.count) << a.what;
        EXPECT_EQ(s.Script(HasEquipped, {-4, 48}), 0);
        EXPECT_EQ(s.Script(HasEquipped, {double(s.Make(GameObject::Stats)->id), 48}), 0);
        // Unequipped: the part lets go; a destroyed item no longer counts.
        SetSlotReal(made[4], Equipped, -4);
        EXPECT_EQ(s.Script(HasEquipped, {double(c->id), 48}), 1);
        CallBuiltin(s.host, s.host, Fn::instance_destroy, SlotReal(made[5], Equipped));
        EXPECT_EQ(s.Script(HasEquipped, {double(c->id), 48}), 0);
        const int32_t before = Count(GameObject::ItemObject);
        s.Script(EquipItems, {double(c->id), 0, 0, 0, 0, 0});
        EXPECT_EQ(Count(GameObject::ItemObject), before);
    }));
}

TEST(Items, LootDrawsStayInTheirListsAndRandomPrefixesFollowTheLevel) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameScript;
        CallBuiltin(s.host, s.host, Fn::random_set_seed, 40);
        struct Picker {
            int32_t script;
            double floor;
            std::vector<double> allowed;
        } pickers[] = {
            {GetRandomMeleeWeapon, 1, {107, 123, 128, 134}},
            {GetRandomRangeWeapon, 1, {147}},
            {GetRandomKnife, 4, {123, 124, 125, 126, 127}},
            {GetRandomWatch, 3, {99, 97}},
            {GetRandomKey, 1, {6, 7, 8}},
            {GetRandomCrateLoot, 1, {}},
        };
        for (const Picker& p : pickers) {
            SetGlobal(Floor, p.floor);
            for (int32_t k = 0; k < 60; ++k) {
                const double id = s.Script(p.script, {});
                EXPECT_TRUE(id >= 1 && id <= 246) << id;
                if (!p.allowed.empty())
                    EXPECT_NE(std::find(p.allowed.begin(), p.allowed.end(), id), p.allowed.end()) << p.script << " " << id;
            }
        }
        // Potions and scrolls get no random prefixes; level -1 gives no good
        // quality; level 3 always "Masterwork" on a weapon and no curse.
        SetElement(Global(Item_Data), 33, 241, 8.0);
        const double potion = Item(s, 241);
        EXPECT_EQ(s.Script(GiveRandomPrefixes, {potion, 3}), potion);
        EXPECT_EQ(PrefixList(potion), "");
        for (int32_t k = 0; k < 40; ++k) {
            const double low = Item(s, 107), high = Item(s, 107);
            s.Script(GiveRandomPrefixes, {low, -1});
            s.Script(GiveRandomPrefixes, {high, 3});
            for (double good : {18, 19, 25, 26}) EXPECT_EQ(s.Script(HasPrefix, {good, low}), 0);
            EXPECT_EQ(s.Script(HasPrefix, {18, high}), 1);
            for (double curse : {34, 35, 36, 37}) EXPECT_EQ(s.Script(HasPrefix, {curse, high}), 0);
        }
        EXPECT_EQ(s.Script(GetRandomGoodFantasyPrefix, {9}), 0);
        EXPECT_EQ(s.Script(GiveRandomPrefixes, {-4, 2}), -4);
    }));
}

// A thrown item's flight on the hand-made floor, step by step.
TEST(Items, ThrownItemsFlyStrikeAndReturn) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameScript;
        CorridorFloor::Lay();
        SetElement(Global(World_Data), 1, 3, 2.0);  // a high wall: sight stops there
        auto step = [](CInstance* item) { Event_PerformObject(item, item, GameObject::ItemObject, EVENT_STEP, 0); };
        CInstance* thrower = s.Make(GameObject::Stats, 3 * CELL + 8, 3 * CELL + 8);
        SetSlotReal(thrower, STR, 5);
        struct Case {
            const char* what;
            double x, y, direction, slide;
            std::vector<double> xs;  // x after each step
            double shatter, ethereal;
        } cases[] = {
            // Open floor to the right: 9/4, 8/4, ... 0/4 pixels a step.
            {"open", 3 * CELL + 8, 3 * CELL + 8, 0, 10,
             {58.25, 60.25, 62, 63.5, 64.75, 65.75, 66.5, 67, 67.25, 67.25, 67.25}, 0, 0},
            // Into the wall on the left: stopped where it was.
            {"wall", 2 * CELL + 2, 3 * CELL + 8, 180, 40, {34, 34}, 1, 0},
            // A negative slide ends at once.
            {"negative", 3 * CELL + 8, 3 * CELL + 8, 0, -5, {56}, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            thrower->SetPosition(float(c.x), float(c.y));
            const double id = Item(s, 107);
            s.Script(ThrowItem, {id, double(thrower->id), 999, 999, c.direction, c.slide});
            CInstance* item = Inst(id);
            EXPECT_EQ(item->x, float(c.x));
            EXPECT_EQ(SlotReal(item, PickUpTimer), 60);
            EXPECT_EQ(SlotReal(item, Thrower), thrower->id);
            for (size_t k = 0; k < c.xs.size(); ++k) {
                step(item);
                EXPECT_NEAR(item->x, c.xs[k], 1e-4) << k;
            }
            EXPECT_EQ(SlotReal(item, Slide), 0);
            EXPECT_EQ(SlotReal(item, Shatter), c.shatter);
            EXPECT_EQ(SlotReal(item, EtherealSlide), c.ethereal);
        }
        // Thrown from inside a wall, it flies through walls.
        thrower->SetPosition(8, 8);
        const double ghost = Item(s, 107);
        s.Script(ThrowItem, {ghost, double(thrower->id), 0, 0, 0, 10});
        EXPECT_EQ(SlotReal(Inst(ghost), EtherealSlide), 1);
        // A boomerang 200 pixels off comes back 1 pixel a step, pickable.
        thrower->SetPosition(3 * CELL + 8, 3 * CELL + 8);
        const double back = Item(s, 107);
        CInstance* b = Inst(back);
        b->SetPosition(thrower->x + 200, thrower->y - 6);
        SetSlotReal(b, Thrower, thrower->id);
        SetSlotReal(b, ThrowBoomerang, 1);
        SetSlotReal(b, PickUpTimer, 30);
        step(b);
        EXPECT_NEAR(b->x, thrower->x + 199, 1e-4);
        EXPECT_EQ(SlotReal(b, PickUpTimer), 0);
        // Bagged items are parked at the origin; the depth follows y.
        CInstance* parked = Inst(Item(s, 107, 1, 10, 10));
        step(parked);
        EXPECT_EQ(parked->x, 0);
        CInstance* lying = Inst(Item(s, 107, 1, 10, 300));
        step(lying);
        EXPECT_EQ(lying->x, 10);
        EXPECT_EQ(BuiltinReal(lying, BuiltinVar::depth.id), -300);
    }));
}

// The player's creature on the hand-made floor: an enemy carrying a sword
// the player once owned dies and drops it; a silver coin at its feet is
// banked, a key is taken on touch, the sword (its pick-up delay running)
// only with the interact key; a bow out of reach stays where it lies.
TEST(Items, PlayerPicksUpCoinsAndADeadEnemysDrop) {
    CInstance* player = nullptr;
    double sword = -4, key = -4, bow = -4;
    std::vector<double> pile;
    std::map<std::string, double> seen;
    int frame = 0;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* self) {
        ++frame;
        if (frame == 1) {
            CallBuiltin(self, self, Fn::random_set_seed, 7);
            SetGlobal(WorldSpeed, 1.0);
            CorridorFloor::Lay();
            StatScene s(self);
            const double y = 3 * CELL + 8;
            player = Instance_FindById(CallBuiltin(self, self, Fn::instance_create, 60.0, y, GameObject::Character).Int());
            SetSlotReal(player, Team, 0);
            CallScript(self, self, static_cast<int32_t>(ElementReal(ClassData(), ClassRow::SetUpScript, 1)),
                       double(player->id), 1.0);
            CallScript(self, self, GameScript::SetUp_Player, double(player->id));
            CInstance* enemy = Instance_FindById(CallBuiltin(self, self, Fn::instance_create, 68.0, y, GameObject::Character).Int());
            SetSlotReal(enemy, Team, 1);
            sword = s.Script(GameScript::AddItemIDToInventory, {double(enemy->id), 107, 1});
            SetSlotReal(Inst(sword), CannotGetLost, 1);
            s.Script(GameScript::DropInvForDeath, {double(enemy->id)});
            CallBuiltin(enemy, enemy, Fn::instance_destroy);
            key = Item(s, 6, 1, 54, y);
            bow = Item(s, 147, 1, 160, y);
            CInstance* coin = Instance_FindById(CallBuiltin(self, self, Fn::instance_create, 62.0, y, GameObject::Coin).Int());
            // Two items dropped on one spot edge apart.
            pile = {Item(s, 120, 1, 200, y), Item(s, 115, 1, 200, y)};
            SetSlotReal(coin, Worth, 1);
        }
        if (frame == 5) seen["sword timer"] = SlotReal(Inst(sword), PickUpTimer);
        if (frame == 6) Input_OnKeyDown(static_cast<int>(GlobalReal(INTERACTKEY)), false);
        if (frame == 8) Input_OnKeyUp(static_cast<int>(GlobalReal(INTERACTKEY)));
        if (frame == 40) {
            seen["cash"] = GlobalReal(InvCash);
            seen["coins"] = Count(GameObject::Coin);
            seen["key taken"] = !Inst(key);
            seen["sword owner"] = Inst(sword) && SlotReal(Inst(sword), Owner) == player->id;
            seen["bow owner"] = SlotReal(Inst(bow), Owner);
            seen["sword lost"] = SlotReal(Inst(sword), CannotGetLost);
            seen["pile apart"] = std::fabs(Inst(pile[0])->x - Inst(pile[1])->x);
            Run_RequestGameEnd();
        }
    };
    std::string grid;
    after["tsl_Object_Inventory_Step_0"] = [&](CInstance* self) {
        if (self == player && frame == 39) grid = Grid(self);
    };
    GameBoot::Run(after, 60);
    EXPECT_GT(seen["sword timer"], 0);
    EXPECT_EQ(seen["coins"], 0);
    EXPECT_EQ(seen["cash"], 10);
    EXPECT_EQ(seen["key taken"], 1);
    EXPECT_EQ(seen["sword owner"], 1);
    EXPECT_EQ(seen["sword lost"], 1);
    EXPECT_EQ(seen["bow owner"], -4);
    EXPECT_NEAR(seen["pile apart"], 6, 0.5);
    EXPECT_EQ(grid, "2x1 6x1 107x1 . .|. . . . .|. . . . .|. . . . .");
}
}  // namespace
