// Blows, swings, deaths and minds inside the running game: the faction
// questions, a table of blows through the damage resolution (health,
// numbers and feedback), a table of swings (what the sector strikes and how
// far it shoves), death with its rewards and kill counts, the grasping
// limb's punch and swing objects through their lives, and the computer
// mind finding, chasing and losing its target on a hand-made floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Arena.h"
#include "GameBoot.h"
#include "StatScene.h"
#include "game/GameCode.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"
#include "vm/DirectCalls.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

int Count(CInstance* any, int32_t object) { return Instance_Number(any, any, object); }
CInstance* First(CInstance* any, int32_t object) {
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, object); with.Next();) return s;
    return nullptr;
}
// A floor of the test's own: the boot's hand-over to the menu (which would
// take it away) held off, and the time stutter a run's time control starts
// with.
void HoldTheFloor(CInstance* host) {
    SetSlotReal(host, StartedGame, 1);
    SetGlobal(TimeStutter, 0.0);
}
std::string Text(const RValue* v) {
    if (Value_Kind(v) == VALUE_STRING) return Value_GetStringText(v);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", Value_ToReal(const_cast<RValue*>(v)));
    return buffer;
}
// Every call of a script, its arguments joined: "a, b, c".
std::map<std::string, GameBoot::ScriptWatch> Record(std::map<std::string, std::vector<std::string>>& calls,
                                                    std::initializer_list<const char*> scripts) {
    std::map<std::string, GameBoot::ScriptWatch> watches;
    for (const char* name : scripts)
        watches[std::string("tsl_Script_") + name] = [&calls, name](CInstance*, int32_t argc, RValue** args, RValue*) {
            std::string line;
            for (int32_t k = 0; k < argc; ++k) line += (k ? ", " : "") + Text(args[k]);
            calls[name].push_back(line);
        };
    return watches;
}

// A creature with a mind that fights: a human of the team, health full.
CInstance* Fighter(StatScene& s, double team, double x, double y, double health = 20, double ai = 2) {
    CInstance* c = s.Creature();
    c->SetPosition(float(x), float(y));
    SetSlotReal(c, Team, team);
    SetSlotReal(c, AI, ai);
    SetSlotReal(c, HealthMax, health);
    SetSlotReal(c, Health, health);
    SetSlotReal(c, Invinciblity, 0);  // past the first steps of its life
    return c;
}

TEST(Combat, FactionTests) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        struct Row {
            const char* name;
            double teamA, teamB;
            double aliveB, animatedB;
            double raceA, raceB;  // Class[0]; 27 is the Sandin
            double allied;
            int enemy, ally;
        };
        const Row rows[] = {
            {"other team", 1, 2, 1, 0, 1, 1, 0, 1, 0},
            {"same team", 1, 1, 1, 0, 1, 1, 0, 0, 1},
            {"never struck", 1, -2, 1, 0, 1, 1, 0, 0, 1},
            {"judge hostile to all", -1, -1, 1, 0, 1, 1, 0, 1, 0},
            {"judged hostile to all", 0, -1, 1, 0, 1, 1, 0, 1, 0},
            {"judge nobody's enemy", 4, 1, 1, 0, 1, 1, 0, 0, 1},
            {"judged nobody's enemy", 1, 4, 1, 0, 1, 1, 0, 0, 1},
            {"corpse", 1, 2, 0, 0, 1, 1, 0, 0, 0},
            {"animated corpse", 1, 2, 0, 1, 1, 1, 0, 1, 0},
            {"castle, not allied", 0, 6, 1, 0, 1, 1, 0, 1, 0},
            {"castle, allied", 6, 0, 1, 0, 1, 1, 1, 0, 1},
            {"two Sandin", 1, 2, 1, 0, 27, 27, 0, 0, 1},
            {"one Sandin", 1, 2, 1, 0, 27, 1, 0, 1, 0},
        };
        CInstance* a = Fighter(s, 1, 100, 100);
        CInstance* b = Fighter(s, 1, 120, 100);
        auto ask = [&](int32_t script, CInstance* x, CInstance* y) {
            return int(s.Script(script, {double(x->id), double(y->id)}));
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            SetSlotReal(a, Team, r.teamA);
            SetSlotReal(b, Team, r.teamB);
            SetSlotReal(b, Alive, r.aliveB);
            SetSlotReal(b, Animated, r.animatedB);
            SetElement(Slot(a, Class), 0, 0, r.raceA);
            SetElement(Slot(b, Class), 0, 0, r.raceB);
            SetGlobal(AlliedWithCastle, r.allied);
            EXPECT_EQ(ask(GameScript::IsEnemy, a, b), r.enemy);
            EXPECT_EQ(ask(GameScript::IsAlly, a, b), r.ally);
        }
        SetGlobal(AlliedWithCastle, 0.0);
        // Itself: never its own enemy, always its own ally; an instance that
        // is not a creature is neither.
        EXPECT_EQ(ask(GameScript::IsEnemy, a, a), 0);
        EXPECT_EQ(ask(GameScript::IsAlly, a, a), 1);
        CInstance* item = s.Make(GameObject::ItemObject, 110, 100);
        EXPECT_EQ(ask(GameScript::IsEnemy, a, item), 0);
        EXPECT_EQ(ask(GameScript::IsAlly, a, item), 0);
        EXPECT_EQ(s.Script(GameScript::IsAlly, {double(a->id), -4}), 1);

        // Monsters: another race unless kin; a walking corpse to the living.
        SetSlotReal(b, Alive, 1);
        SetSlotReal(b, Animated, 0);
        struct Kin {
            double raceA, raceB, kinA, kinB;
            int monster;
        };
        const Kin kins[] = {{1, 1, 1, 1, 0}, {1, 2, 1, 2, 1}, {3, 1, 1, 1, 0}, {1, 3, 1, 1, 0}, {3, 4, 1, 1, 0}};
        for (const Kin& k : kins) {
            SetSlotReal(a, RaceID, k.raceA);
            SetSlotReal(b, RaceID, k.raceB);
            SetElement(Global(Class_Data), 5, int32_t(k.raceA), k.kinA);
            SetElement(Global(Class_Data), 5, int32_t(k.raceB), k.kinB);
            EXPECT_EQ(ask(GameScript::IsMonster, a, b), k.monster) << k.raceA << " " << k.raceB;
        }
        SetSlotReal(b, Alive, 0);
        SetSlotReal(b, Animated, 1);
        SetSlotReal(b, RaceID, 1);
        SetSlotReal(a, RaceID, 1);
        EXPECT_EQ(ask(GameScript::IsMonster, a, b), 1);
    }));
}

// Blows through the whole resolution: what each leaves on the struck
// creature, what it answers, and the numbers and feedback it asks for.
TEST(Combat, DamageTable) {
    std::map<std::string, std::vector<std::string>> calls;
    GameBoot::WatchScripts(
        Record(calls, {"CreateDamageNumber", "AddTimeStutter", "ScreenShake", "MakeParticleForCharacter"}));
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        SetGlobal(TimeStutter, 0.0);  // as a run's time control starts it
        CInstance* player = Fighter(s, 0, 100, 100, 20, 1);
        CInstance* monster = Fighter(s, 1, 140, 100, 10);
        CInstance* other = Fighter(s, 2, 180, 100, 20);
        struct Row {
            const char* name;
            CInstance* attacker;
            CInstance* struck;
            std::vector<LocalValue> args;  // amount, type, key, direction, text
            double result, health, energy;
            std::string numbers, stutters, shakes, particles;
        };
        std::vector<Row> rows;
        auto row = [&](const char* name, CInstance* a, CInstance* t, std::vector<LocalValue> args, double result,
                       double health, std::string numbers, std::string stutters = "", std::string shakes = "",
                       std::string particles = "") {
            rows.push_back({name, a, t, std::move(args), result, health, NAN, numbers, stutters, shakes, particles});
        };
        const std::string m = std::to_string(monster->id);
        // The player strikes: a white number over the monster, its flesh spilled.
        row("player strikes", player, monster, {LocalValue(3.0), LocalValue(0.0), LocalValue("swing 1"), LocalValue(0.0)},
            3, 7, "3, 140, 100, , 16777215, 0", "", "", m + ", 6, -1, 0.5");
        row("the same swing again", player, monster, {LocalValue(3.0), LocalValue(0.0), LocalValue("swing 1"), LocalValue(0.0)},
            0, 7, "");
        row("rounded up at entry", player, monster, {LocalValue(1.1), LocalValue(0.0), LocalValue(""), LocalValue(0.0)}, 2, 5,
            "2, 140, 100, , 16777215, 0", "", "", m + ", 4, -1, 0.5");
        row("no amount", player, monster, {LocalValue(0.0)}, 0, 5, "");
        auto merge = [&](double a, double b, double f) {
            LocalValue v = CallBuiltin(s.host, s.host, Fn::merge_colour, a, b, f);
            return Text(&v);
        };
        row("fire spills nothing", player, monster, {LocalValue(1.0), LocalValue(2.0), LocalValue(""), LocalValue(-1.0)}, 1, 4,
            "1, 140, 100, , " + merge(16777215, 4235519, 0.5) + ", " + merge(0, 4235519, 0.25));
        row("between two monsters: no number", other, monster, {LocalValue(1.0), LocalValue(0.0), LocalValue(""), LocalValue(90.0)},
            1, 3, "", "", "", m + ", 2, -1, 0.5");
        const std::string p = std::to_string(player->id);
        row("the player struck for 1", monster, player, {LocalValue(1.0)}, 1, 19, "1, 100, 100, , 255, 0", "", "",
            p + ", 1, -1, 0.5");
        row("for 4: stutter 0.9, shake 1", monster, player, {LocalValue(4.0)}, 4, 15, "4, 100, 100, , 255, 0", "0.9", "1, 6",
            p + ", 4, -1, 0.5");
        row("acid for 12: stutter 0.8, shake 3", monster, player, {LocalValue(12.0), LocalValue(3.0)}, 12, 3,
            "12, 100, 100, , " + merge(255, 32768, 0.5) + ", " + merge(0, 32768, 0.5), "0.8", "3, 6", p + ", 12, -1, 0.5");
        for (Row& r : rows) {
            SCOPED_TRACE(r.name);
            calls.clear();
            std::vector<double> head = {double(r.attacker->id), double(r.struck->id)};
            std::vector<LocalValue> values;
            for (double v : head) values.emplace_back(v);
            for (LocalValue& v : r.args) values.push_back(v);
            std::vector<RValue*> argv;
            for (LocalValue& v : values) argv.push_back(&v);
            LocalValue result;
            Script_ExecuteByIndex(s.host, s.host, &result, int32_t(argv.size()), GameScript::Damage, argv.data());
            EXPECT_EQ(result.Real(), r.result);
            EXPECT_EQ(SlotReal(r.struck, Health), r.health);
            auto joined = [&](const char* name) {
                std::string out;
                for (const std::string& c : calls[name]) out += (out.empty() ? "" : " | ") + c;
                return out;
            };
            EXPECT_EQ(joined("CreateDamageNumber"), r.numbers);
            EXPECT_EQ(joined("AddTimeStutter"), r.stutters);
            EXPECT_EQ(joined("ScreenShake"), r.shakes);
            EXPECT_EQ(joined("MakeParticleForCharacter"), r.particles);
            if (r.result > 0) EXPECT_EQ(SlotReal(r.struck, Killer), r.attacker->id);
        }
        // A blow of 20 or more calls for severity 4 and then 3.
        calls.clear();
        SetSlotReal(player, Health, 100);
        EXPECT_EQ(s.Script(GameScript::Damage, {double(monster->id), double(player->id), 25}), 25);
        EXPECT_EQ(calls["ScreenShake"], (std::vector<std::string>{"4, 6", "3, 6"}));
        // Blows that never land: team -2, invincible, gone.
        SetSlotReal(other, Team, -2);
        EXPECT_EQ(CallScript(s.host, s.host, GameScript::Damage, double(player->id), double(other->id), 5, 0, "k").Real(), 0);
        SetSlotReal(other, Team, 2);
        SetSlotReal(other, Invinciblity, 1);
        SetSlotReal(other, Resting, 7);
        EXPECT_EQ(s.Script(GameScript::Damage, {double(player->id), double(other->id), 5}), 0);
        EXPECT_EQ(SlotReal(other, Health), 20);
        EXPECT_EQ(SlotReal(other, Resting), 7);
        EXPECT_EQ(s.Script(GameScript::Damage, {double(player->id), -4, 5}), 0);
        // Energy serving as health pays instead.
        SetSlotReal(other, Invinciblity, 0);
        SetSlotReal(other, EnergyAsHealth, 1);
        SetSlotReal(other, GameVar::Energy, 10);
        EXPECT_EQ(s.Script(GameScript::Damage, {double(player->id), double(other->id), 4}), 4);
        EXPECT_EQ(SlotReal(other, GameVar::Energy), 6);
        EXPECT_EQ(SlotReal(other, Health), 20);
    }));
}

// The swing's sector on an open floor with one rock: who is struck, once per
// swing id, and how far each struck creature is shoved.
TEST(Combat, SwingTable) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        const std::vector<std::string> rows = {
            "############",
            "#..........#",
            "#..........#",
            "#......#...#",
            "#..........#",
            "############",
        };
        SetGlobal(WorldWidth, 12.0);
        SetGlobal(WorldHeight, 6.0);
        Arena::Lay(rows);
        CInstance* attacker = Fighter(s, 0, 40, 56, 20, 1);
        struct Row {
            const char* name;
            double x, y;
            bool struck;
        };
        // Striking point (40, 56), reach 32 from 8, arc 180 around 0 degrees.
        const Row cases[] = {
            {"in the arc", 60, 56, true},             {"at the least reach", 48, 56, true},
            {"nearer than the least", 44, 56, false}, {"at the reach", 72, 56, false},
            {"at the arc's edge", 40, 36, true},      {"past the arc's edge", 39, 36, false},
            {"behind it", 20, 56, false},
        };
        std::vector<CInstance*> targets;
        for (const Row& r : cases) targets.push_back(Fighter(s, 1, r.x, r.y));
        const double hit =
            s.Script(GameScript::PerformSlash, {40, 56, double(attacker->id), 8, 32, 180, 0, 777, -4, 4, 0, 3});
        for (size_t k = 0; k < targets.size(); ++k) {
            SCOPED_TRACE(cases[k].name);
            EXPECT_EQ(SlotReal(targets[k], Health), cases[k].struck ? 16 : 20);
            EXPECT_EQ(SlotReal(targets[k], Knockback), cases[k].struck ? 3 : 0);
        }
        EXPECT_NE(hit, -4);
        // The same swing again strikes nobody and answers noone.
        EXPECT_EQ(s.Script(GameScript::PerformSlash, {40, 56, double(attacker->id), 8, 32, 180, 0, 777, -4, 4, 0, 3}), -4);
        EXPECT_EQ(SlotReal(targets[0], Health), 16);
        // A creature behind the rock (cell 7, 3) is spared; in plain sight it is struck.
        CInstance* hidden = Fighter(s, 1, 136, 56);
        CInstance* seen = Fighter(s, 1, 136, 24);
        EXPECT_NE(s.Script(GameScript::PerformSlash, {100, 56, double(attacker->id), 0, 60, 360, 0, 778, -4, 4, 0, 0}), -4);
        EXPECT_EQ(SlotReal(hidden, Health), 20);
        EXPECT_EQ(SlotReal(seen, Health), 16);
        // The swing's marker lasts 10 steps after its last call, one per swing id.
        EXPECT_EQ(Count(s.host, GameObject::SlashVisualiser), 2);
        // Allies and the attacker itself are spared.
        CInstance* friendOf = Fighter(s, 0, 60, 60);
        s.Script(GameScript::PerformSlash, {40, 56, double(attacker->id), 0, 32, 360, 0, 779, -4, 4, 0, 0});
        EXPECT_EQ(SlotReal(friendOf, Health), 20);
        EXPECT_EQ(SlotReal(attacker, Health), 20);
    }));
}

// A creature at no health dies in its check: a corpse, rewarded once, its
// kind counted for the run; the killer's count of its race grows.
TEST(Combat, DeathRewardsAndKillCounts) {
    std::map<std::string, std::vector<std::string>> calls;
    GameBoot::WatchScripts(Record(calls, {"CreateAnouncement", "DropInvForDeath"}));
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        calls.clear();
        CInstance* player = Fighter(s, 0, 100, 100, 20, 1);
        const double livesBefore = GlobalReal(LivesTaken);
        auto victim = [&](double health, const char* role) {
            CInstance* v = Fighter(s, 1, 130, 100);
            SetSlotReal(v, Health, health);
            SetSlotReal(v, RaceID, 7);
            SetSlotString(v, ExpRaceName, "Visic");
            SetSlotString(v, ExpClassName, role);
            SetSlotReal(v, Killer, player->id);
            return v;
        };
        CInstance* hurt = victim(0.5, "Thief");
        s.Script(GameScript::CheckForDeath, {double(hurt->id)});
        EXPECT_EQ(SlotReal(hurt, Alive), 1);
        EXPECT_EQ(SlotReal(hurt, HandledDeath), 0);

        CInstance* first = victim(0, "Thief");
        s.Script(GameScript::CheckForDeath, {double(first->id)});
        EXPECT_EQ(SlotReal(first, Alive), 0);
        EXPECT_EQ(SlotReal(first, Corpse), 1);
        EXPECT_EQ(SlotReal(first, HandledDeath), 1);
        EXPECT_EQ(GlobalReal(LivesTaken), livesBefore + 1);
        EXPECT_EQ(s.Script(GameScript::GetKillCount, {double(player->id), 7}), 1);
        EXPECT_EQ(s.Script(GameScript::GetKillCount, {double(player->id), 8}), 0);
        EXPECT_EQ(calls["CreateAnouncement"],
                  (std::vector<std::string>{"Green EXP gained for killing Visic Thief for the first time."}));
        EXPECT_EQ(calls["DropInvForDeath"], (std::vector<std::string>{std::to_string(first->id)}));
        // One green orb for the first kill of the kind, one blue.
        std::vector<double> worths;
        CInstance *o = s.host, *oo = s.host;
        for (WithLoop with(o, oo, GameObject::EXPOrb); with.Next();) worths.push_back(SlotReal(o, Worth));
        std::sort(worths.begin(), worths.end());
        EXPECT_EQ(worths, (std::vector<double>{0, 1}));

        // The same kind again: counted, blue only; a second check or the
        // destroy rewards nothing more.
        CInstance* second = victim(-3, "Thief");
        s.Script(GameScript::CheckForDeath, {double(second->id)});
        s.Script(GameScript::RewardDeath, {double(second->id)});
        s.Destroy(second);
        EXPECT_EQ(s.Script(GameScript::GetKillCount, {double(player->id), 7}), 2);
        EXPECT_EQ(GlobalReal(LivesTaken), livesBefore + 2);
        EXPECT_EQ(Count(s.host, GameObject::EXPOrb), 3);
        EXPECT_EQ(calls["CreateAnouncement"].size(), 1u);

        // A death on the player's side keeps what it carries and pays no
        // experience; its killer still counts it.
        calls.clear();
        CInstance* ally = victim(0, "");
        SetSlotReal(ally, Team, 0);
        SetSlotReal(ally, Killer, first->id);
        s.Script(GameScript::CheckForDeath, {double(ally->id)});
        EXPECT_EQ(SlotReal(ally, Corpse), 1);
        EXPECT_TRUE(calls["DropInvForDeath"].empty());
        EXPECT_EQ(GlobalReal(LivesTaken), livesBefore + 2);
        // A corpse is left alone, whatever its health.
        SetSlotReal(first, Health, -50);
        s.Script(GameScript::CheckForDeath, {double(first->id)});
        EXPECT_EQ(GlobalReal(LivesTaken), livesBefore + 2);

        // Knockback adds as vectors: 3 at 0 and 4 at 90 make 5 at about 53.13.
        CInstance* pushed = Fighter(s, 1, 200, 100);
        s.Script(GameScript::ApplyKnockback, {double(pushed->id), 3, 0});
        s.Script(GameScript::ApplyKnockback, {double(pushed->id), 4, 90});
        EXPECT_NEAR(SlotReal(pushed, Knockback), 5, 1e-5);
        EXPECT_NEAR(SlotReal(pushed, KnockbackDir), 53.13, 0.01);
        s.Script(GameScript::ApplyKnockbackCapped, {double(pushed->id), 1, 53.13});
        EXPECT_NEAR(SlotReal(pushed, Knockback), 5, 1e-4);
        // Healing: capped at full health unless it may overheal.
        SetSlotReal(pushed, Health, 15);
        s.Script(GameScript::Heal, {double(pushed->id), double(pushed->id), 20});
        EXPECT_EQ(SlotReal(pushed, Health), 20);
        s.Script(GameScript::Heal, {double(pushed->id), double(pushed->id), 2.5, 1});
        EXPECT_EQ(SlotReal(pushed, Health), 22);
    }));
}

CInstance* Hand(CInstance* c, int32_t x) {
    return Instance_FindById(Value_ToInt32(&Element(Slot(c, BodySlot), x, 1)));
}

// The grasping limb's attacks through their lives: an empty hand's punch
// and a held sword's slash, each striking its foe once.
TEST(Combat, PunchAndSlashThroughTheirLives) {
    struct Seen {
        double spin, charge;
        bool alive;
    };
    std::vector<Seen> punch, slash;
    CInstance *owner = nullptr, *foe = nullptr;
    double foeHealth = 0, punchDamage = 0, afterPunch = 0, afterSlash = 0;
    int frame = 0, punchesMade = 0;
    std::map<std::string, double> made;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* host) {
        ++frame;
        if (frame == 1) {
            HoldTheFloor(host);
            SetGlobal(WorldSpeed, 1.0);
            SetGlobal(WorldWidth, 20.0);
            SetGlobal(WorldHeight, 10.0);
            Arena::Lay({"####################", "#..................#", "#..................#", "#..................#",
                        "#..................#", "#..................#", "####################"});
            owner = Arena::Player(host, 80, 56);
            foe = Arena::Enemy(host, 90, 56);
            SetSlotReal(foe, AI, 0);
            SetSlotReal(foe, Invinciblity, 0);
            CInstance* right = Hand(owner, 0);
            CallScript(host, host, GameScript::Limb_Grasp, double(owner->id), double(right->id), -4, 90, 56, 0);
            CallScript(host, host, GameScript::Limb_Grasp, double(owner->id), double(right->id), -4, 90, 56, 0);
            punchesMade = Count(host, GameObject::Punch);
            made["hand.Cooldown"] = SlotReal(right, Cooldown);
            CInstance* p = First(host, GameObject::Punch);
            if (p) {
                punchDamage = SlotReal(p, WeaponDamage);
                made["punch.SpinSpeed"] = SlotReal(p, SpinSpeed);
                made["punch.WeaponLength"] = SlotReal(p, WeaponLength);
                made["punch.Knockback"] = SlotReal(p, Knockback);
                made["punch.Opposite"] = SlotReal(p, Opposite);
                made["punch.expected"] = std::ceil((Stat_Value(host, host, STAT_STR, owner->id) +
                                                    Stat_Value(host, host, STAT_SPD, owner->id)) * 0.5);
            }
        }
        if (frame == 2) foeHealth = SlotReal(foe, Health);  // the first step set its maxima
        if (frame == 40) {
            afterPunch = SlotReal(foe, Health);
            // The other hand holds a sword (item 100, the Fighter's), its
            // kind, swing time, length, knockback and damage type as given.
            for (auto [field, value] : {std::pair{33, 1.0}, {76, 30.0}, {77, 0.0}, {98, 20.0}, {96, 1.0}, {90, 0.0}})
                SetElement(Global(Item_Data), field, 100, value);
            CInstance* left = Hand(owner, 2);
            const double sword = CallScript(host, host, GameScript::CreateItem, 100, 1, 0, 0).Real();
            SetSlotReal(left, Equipped, sword);
            CallScript(host, host, GameScript::Limb_Grasp, double(owner->id), double(left->id), sword, 90, 56, 0);
            CInstance* sl = First(host, GameObject::Slash);
            if (sl) {
                made["slash.Item"] = SlotReal(sl, Item) == sword;
                made["slash.WeaponLength"] = SlotReal(sl, WeaponLength) - CallScript(host, host, GameScript::GetItemStat, sword, 98).Real();
                made["slash.KnockbackScale"] = SlotReal(sl, KnockbackScale) - SlotReal(owner, MeleeKnockbackScale);
                made["slash.Offset"] = SlotReal(sl, GameVar::Offset);
                made["slash.Opposite"] = SlotReal(sl, Opposite);
                made["slash.Follow"] = SlotReal(sl, Follow) == owner->id;
                // The sword's damage values are the item tables'; the swing
                // is given its damage here.
                SetSlotReal(sl, WeaponDamage, 5);
            }
        }
        if (frame == 120) {
            afterSlash = SlotReal(foe, Health);
            Run_RequestGameEnd();
        }
    };
    after["tsl_Object_DataInitialiser_Step_0"] = [&](CInstance* host) {
        if (frame < 1) return;
        auto look = [&](int32_t object, std::vector<Seen>& seen) {
            CInstance* a = First(host, object);
            if (a) seen.push_back({SlotReal(a, FacingSpin), SlotReal(a, ChargeScale), true});
            else if (!seen.empty() && seen.back().alive) seen.push_back({0, 0, false});
        };
        look(GameObject::Punch, punch);
        look(GameObject::Slash, slash);
    };
    GameBoot::Run(after, 200);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(punchesMade, 1);
    EXPECT_EQ(made["hand.Cooldown"], 30);
    EXPECT_EQ(made["punch.SpinSpeed"], 12);
    EXPECT_EQ(made["punch.WeaponLength"], 16);
    EXPECT_EQ(made["punch.Knockback"], 0.25);
    EXPECT_EQ(made["punch.Opposite"], 1);
    EXPECT_EQ(punchDamage, made["punch.expected"]);
    EXPECT_GT(punchDamage, 0);
    // Eight steps of wind-back (the owner's time factor a little above 1),
    // then sweeps of 24 degrees a unit of time until -90 or less.
    std::string seen;
    for (const Seen& p : punch) seen += std::to_string(p.spin) + "/" + std::to_string(p.charge) + (p.alive ? " " : "x ");
    ASSERT_GE(punch.size(), 16u) << seen;
    const double spd = (punch[2].charge - punch[1].charge) * 7.5;
    EXPECT_NEAR(spd, 1, 0.05);
    for (int k = 1; k < 8; ++k) EXPECT_LT(punch[k].charge, 1) << k << " " << seen;
    EXPECT_GE(punch[8].charge, 1) << seen;
    for (size_t k = 10; k < punch.size() && punch[k].alive; ++k)
        EXPECT_NEAR(punch[k - 1].spin - punch[k].spin, 24 * spd, 1e-6) << k << " " << seen;
    EXPECT_FALSE(punch.back().alive);
    // Struck once by the punch, once by the slash.
    EXPECT_EQ(afterPunch, foeHealth - punchDamage);
    EXPECT_EQ(afterSlash, afterPunch - 5);
    EXPECT_EQ(made["slash.Item"], 1);
    EXPECT_EQ(made["slash.Follow"], 1);
    EXPECT_EQ(made["slash.WeaponLength"], 0);
    EXPECT_EQ(made["slash.KnockbackScale"], 0);
    EXPECT_EQ(made["slash.Offset"], 8);
    EXPECT_EQ(made["slash.Opposite"], -1);
    // The slash sweeps to -90 or less, fades for ten steps and is gone.
    ASSERT_FALSE(slash.empty());
    EXPECT_FALSE(slash.back().alive);
    size_t swept = 0;
    while (swept < slash.size() && slash[swept].spin > -90) ++swept;
    ASSERT_LT(swept, slash.size());
    EXPECT_EQ(slash.size() - swept, 10u);
}

// The computer mind on a hand-made floor: it notices an enemy in sight
// nearer than 80 pixels (with a "!"), and chases a target it cannot see
// around a wall along the motion grid, never into rock, keeping it.
TEST(Combat, MindFindsAndChasesAroundAWall) {
    std::map<std::string, std::vector<std::string>> calls;
    GameBoot::WatchScripts(Record(calls, {"CreateDamageNumber"}));
    const std::vector<std::string> rows = {
        "##################################",
        "#.........#..........#...........#",
        "#.........#..........#...........#",
        "#.........#..........#...........#",
        "#.........#..........#...........#",
        "#....................#...........#",
        "#....................#...........#",
        "##################################",
    };
    CInstance *chaser = nullptr, *quarry = nullptr, *watcher = nullptr, *near = nullptr, *far = nullptr;
    CInstance* world = nullptr;
    std::vector<std::pair<float, float>> path;
    double mostLosing = 0, bestDistance = 1e9;
    bool inRock = false, kept = true, nearTarget = false, farTarget = true, ended = false;
    int frame = 0;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* host) {
        ++frame;
        if (frame == 1) {
            calls.clear();
            HoldTheFloor(host);
            SetGlobal(WorldSpeed, 1.0);
            world = Arena::World(rows);
            // The chase: the quarry beyond the wall, the chaser told to fight it.
            quarry = Arena::Player(host, 15 * 16 + 8, 2 * 16 + 8);
            SetSlotReal(quarry, Invinciblity, 1e6);
            chaser = Arena::Enemy(host, 4 * 16 + 8, 2 * 16 + 8);
            SetSlotReal(chaser, Target, quarry->id);
            SetSlotReal(chaser, EnemySearchTimer, 0);
            // The watch: one enemy 70 pixels off in sight, one 90 pixels off.
            watcher = Arena::Player(host, 23 * 16 + 8, 3 * 16 + 8);
            SetSlotReal(watcher, Team, 3);
            near = Arena::Enemy(host, 23 * 16 + 8 + 70, 3 * 16 + 8);
            far = Arena::Enemy(host, 23 * 16 + 8 + 90, 3 * 16 + 8);
            SetSlotReal(watcher, Invinciblity, 1e6);
            for (CInstance* e : {near, far}) SetSlotReal(e, EnemySearchTimer, 16);
        }
        if (frame >= 2 && !ended && chaser) {
            path.push_back({chaser->x, chaser->y});
            const int32_t cx = int32_t(std::floor(chaser->x / 16)), cy = int32_t(std::floor(chaser->y / 16));
            if (rows[cy][cx] == '#') inRock = true;
            mostLosing = std::max(mostLosing, SlotReal(chaser, LosingTarget));
            if (SlotReal(chaser, Target) != quarry->id) kept = false;
            bestDistance = std::min(bestDistance, double(std::hypot(chaser->x - quarry->x, chaser->y - quarry->y)));
        }
        if (!ended && (frame == 300 || (frame >= 60 && bestDistance < 24))) {
            nearTarget = SlotReal(near, Target) == watcher->id;
            farTarget = SlotReal(far, Target) == watcher->id;
            ended = true;
            Run_RequestGameEnd();
        }
    };
    GameBoot::Run(after, 320);
    ASSERT_NE(chaser, nullptr);
    EXPECT_FALSE(inRock);
    EXPECT_TRUE(kept);
    EXPECT_GT(mostLosing, 0);   // the wall hid the quarry for a while
    EXPECT_LT(mostLosing, 121);
    EXPECT_LT(bestDistance, 24);  // close enough to strike
    // The way led round the wall's end (row 5 and below).
    float lowest = 0;
    for (auto [x, y] : path) lowest = std::max(lowest, y);
    EXPECT_GE(lowest, 5 * 16);
    // Only the nearer enemy noticed the watcher, with a yellow "!" over it.
    EXPECT_TRUE(nearTarget);
    EXPECT_FALSE(farTarget);
    bool marked = false;
    for (const std::string& c : calls["CreateDamageNumber"])
        marked = marked || c.find(", !, 65535, 0") != std::string::npos;
    EXPECT_TRUE(marked);
    (void)world;
}

// The loadouts of the generator's humanoid enemies by role: title, stat
// levels, what is worn and held (some of it drawn by the loot tables'
// pickers) and the class records, on floors 1 and 3.
TEST(Combat, HumanoidEnemyLoadouts) {
    std::map<std::string, std::vector<std::string>> calls;
    GameBoot::WatchScripts(Record(calls, {"EquipItems"}));
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        struct Row {
            double role, floor, race;
            const char* title;
            std::vector<double> levels;  // STR DEF DEX SPD INT ENG CON CHM after, from 0
            const char* equipped;         // armour, footwear, first, second; "?" a chosen item
            std::vector<double> classes;  // the records' ids; 0 a chosen one
        };
        const Row rows[] = {
            {0, 1, 1, "Fighter", {1, 1, 0, 0, 0, 0, 0, 0}, "36, 48, *, 0", {}},
            {9, 1, 1, "Omen", {1, 1, 1, 1, 1, 1, 0, 0}, "43, 50, ?, 0", {}},
            {7, 1, 1, "Thief", {1, 0, 1, 0, 0, 0, 0, 0}, "32, 51, *, *", {}},
            {6, 1, 1, "Enforcer", {2, 0, 0, 2, 0, 0, 0, 0}, "44, 60, 114, 0", {}},
            {1, 1, 1, "Archer", {0, 0, 1, 1, 0, 0, 0, 0}, "34, 48, *, 105", {}},
            {2, 1, 1, "Scholar", {0, 0, 0, 0, 1, 2, 0, 0}, "42, 48, ?, *", {94, 70}},
            {8, 1, 1, "Caster", {0, 0, 0, 0, 1, 1, 0, 0}, "40, 48, 0, 0", {0}},
            {3, 1, 1, "Pyromaniac", {0, 1, 0, 0, 1, 1, 0, 0}, "41, 65, 0, 105", {95, 71}},
            {4, 1, 1, "Blood Weaver", {0, 0, 0, 0, 0, 0, 1, 0}, "45, 63, *, *", {95, 73}},
            {5, 1, 1, "Priest", {0, 0, 0, 0, 1, 1, 0, 1}, "39, 0, 0, 0", {95, 70, 58, 83}},
            {-1, 1, 1, "Brawler", {0, 0, 0, 0, 0, 0, 1, 0}, "31, 0, 0, 0", {}},
            {-1, 1, 30, "Brawler", {0, 0, 0, 0, 0, 0, 1, 0}, "0, 0, 0, 0", {}},
            {10, 1, 1, "", {0, 0, 0, 0, 0, 0, 0, 0}, "", {}},
            {9, 3, 1, "Omen", {1, 1, 1, 1, 1, 1, 0, 0}, "43, 50, ?, 0", {92, 93, 94}},
            {6, 3, 1, "Enforcer", {2, 0, 0, 2, 0, 0, 0, 0}, "44, 60, 114, 0", {92, 65}},
        };
        const int32_t levels[] = {LevelSTR, LevelDEF, LevelDEX, LevelSPD, LevelINT, LevelENG, LevelCON, LevelCHM};
        const double floorBefore = GlobalReal(Floor);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.title) + " on floor " + std::to_string(int(r.floor)));
            calls.clear();
            SetGlobal(Floor, r.floor);
            CInstance* e = s.Creature();
            for (int32_t level : levels) SetSlotReal(e, level, 0);
            SetSlotString(e, ExpClassName, "");
            SetSlotReal(e, ClassCount, 1);
            SetSlotReal(e, AIClass, r.role);
            s.Script(GameScript::SetUp_HumanoidEnemy, {double(e->id), 1, r.race});
            EXPECT_EQ(Text(&Slot(e, ExpClassName)), r.title);
            for (size_t k = 0; k < 8; ++k) EXPECT_EQ(SlotReal(e, levels[k]), r.levels[k]) << k;
            std::string equipped;
            for (const std::string& c : calls["EquipItems"]) equipped = c.substr(c.find(", ") + 2);
            if (!equipped.empty()) equipped = equipped.substr(equipped.find(", ") + 2);  // no helmet: 0
            // "?" an item chosen from the role's list, "*" one the loot
            // tables' pickers draw.
            auto split = [](const std::string& line) {
                std::vector<std::string> parts;
                for (size_t at = 0; at < line.size();) {
                    const size_t end = std::min(line.find(", ", at), line.size());
                    parts.push_back(line.substr(at, end - at));
                    at = end + 2;
                }
                return parts;
            };
            const std::vector<std::string> got = split(equipped), want = split(r.equipped);
            ASSERT_EQ(got.size(), want.size()) << equipped;
            for (size_t k = 0; k < got.size(); ++k) {
                const int item = std::atoi(got[k].c_str());
                if (want[k] == "*") continue;
                if (want[k] == "?")
                    EXPECT_TRUE(r.role == 9 ? (item == 108 || item == 130 || item == 133 || item == 153 || item == 168)
                                            : (item == 179 || item == 180))
                        << item;
                else
                    EXPECT_EQ(got[k], want[k]) << k;
            }
            ASSERT_EQ(SlotReal(e, ClassCount), 1 + r.classes.size());
            for (size_t k = 0; k < r.classes.size(); ++k) {
                const double id = ElementReal(Slot(e, Class), int32_t(k + 1), 0);
                if (r.classes[k] == 0) EXPECT_TRUE(id == 95 || id == 71 || id == 74) << id;
                else EXPECT_EQ(id, r.classes[k]) << k;
            }
            s.Destroy(e);
        }
        SetGlobal(Floor, floorBefore);
    }));
}
}  // namespace
