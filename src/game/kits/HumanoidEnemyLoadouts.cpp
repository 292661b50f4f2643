// A generated humanoid enemy's role: its title, raised stat levels, what it
// wears and holds, and the class records that give it abilities, drawn by
// chance, the floor, its level and its race. Races without armour get no
// body armour.
#include <initializer_list>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "core/ValueOps.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double ARMOURLESS_RACES[] = {6, 7, 11, 14, 15, 16, 18, 20, 22, 25, 30, 34};
enum Role { BRAWLER = -1, FIGHTER = 0, ARCHER = 1, SCHOLAR = 2, PYROMANIAC = 3, BLOOD_WEAVER = 4, PRIEST = 5,
            ENFORCER = 6, THIEF = 7, CASTER = 8, OMEN = 9 };
constexpr double ROLE_ORDER[] = {FIGHTER, OMEN, THIEF, ENFORCER, ARCHER, SCHOLAR, CASTER, PYROMANIAC, BLOOD_WEAVER, PRIEST,
                                 BRAWLER};

struct Enemy {
    CInstance* self;
    CInstance* other;
    double Random(double n) { return CallBuiltin(self, other, Fn::irandom, n).Real(); }
    double Floor() { return GlobalReal(GameVar::Floor); }
    void Raise(int32_t level, double by) { SetSlotReal(self, level, SlotReal(self, level) + by); }
    void Title(const char* title) { SetSlotString(self, ExpClassName, title); }
    void Equip(double armour, double boots, double first, double second) {
        CallScript(self, other, GameScript::EquipItems, double(self->id), 0, armour, boots, first, second);
    }
    double Pick(int32_t script) { return CallScript(self, other, script).Real(); }
    // A class record whose three ranks are worked out in order, each as
    // its cell is written.
    template <typename A, typename B, typename C>
    void Class(double id, A a, B b, C c) {
        const int32_t r = static_cast<int32_t>(SlotReal(self, ClassCount));
        RValue& records = Slot(self, GameVar::Class);
        SetElement(records, r, 0, id);
        SetElement(records, r, 1, double(a()));
        SetElement(records, r, 2, double(b()));
        SetElement(records, r, 3, double(c()));
        SetSlotReal(self, ClassCount, r + 1);
    }
};
auto Fixed(double v) {
    return [v] { return v; };
}
double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

void LoadFighter(Enemy& e, double armour) {
    SetSlotReal(e.self, LevelSTR, 1);
    SetSlotReal(e.self, LevelDEF, 1);
    e.Title("Fighter");
    e.Equip(36 * armour, 48, e.Pick(GameScript::GetRandomMeleeWeapon), 0);
    if (!(e.Floor() > 1)) return;
    e.Class(92, [&] { return e.Random(1) * 2; }, [&] { return e.Random(1) * 2; }, Fixed(1));
    if (e.Random(1) != 0 && e.Floor() > 2) e.Class(100, Fixed(2), Fixed(2), Fixed(1));
    e.Class(65, [&] { return Clamp(e.Floor(), 0, 3); }, Fixed(0), [&] {
        const double x = e.Random(3);
        return e.Floor() > 4 ? x : 0;
    });
}

void LoadOmen(Enemy& e, double armour) {
    for (int32_t level : {LevelSTR, LevelDEF, LevelDEX, LevelSPD, LevelINT, LevelENG}) e.Raise(level, 1);
    e.Title("Omen");
    const double held = CallBuiltin(e.self, e.other, Fn::choose, 108, 130, 133, 153, 168).Real();
    e.Equip(43 * armour, 50, held, 0);
    if (!(e.Floor() > 1)) return;
    for (double id : {92, 93, 94}) e.Class(id, Fixed(2), Fixed(2), Fixed(1));
}

void LoadThief(Enemy& e, double armour) {
    e.Raise(LevelSTR, 1);
    e.Raise(LevelDEX, 1);
    e.Title("Thief");
    const double held = e.Pick(GameScript::GetRandomPoorMeleeWeapon);
    e.Equip(32 * armour, 51, held, held);
    if (!(e.Floor() > 1)) return;
    e.Class(92, Fixed(0), [&] { return e.Random(1) * 2; }, Fixed(1));
    if (e.Random(1) == 1 && e.Floor() > 2)
        e.Class(99, [&] { return e.Random(1) * 2; }, [&] { return e.Random(1) * 2; }, Fixed(1));
}

void LoadEnforcer(Enemy& e, double armour) {
    e.Raise(LevelSTR, 2);
    e.Raise(LevelSPD, 2);
    e.Title("Enforcer");
    e.Equip(44 * armour, 60, 114, 0);
    if (!(e.Floor() > 1)) return;
    e.Class(92, Fixed(0), Fixed(2), Fixed(1));
    e.Class(65, [&] { return Clamp(e.Floor(), 0, 3); }, Fixed(0), [&] {
        const double x = e.Random(3);
        return e.Floor() > 4 ? x : 0;
    });
}

void LoadArcher(Enemy& e, double armour) {
    e.Raise(LevelDEX, 1);
    e.Raise(LevelSPD, 1);
    e.Title("Archer");
    const double first = e.Pick(GameScript::GetRandomRangeWeapon);
    e.Equip(34 * armour, 48, first, 105);
    if (e.Floor() > 1) e.Class(93, [&] { return e.Random(2); }, [&] { return e.Random(1); }, Fixed(1));
    if (e.Random(1) != 0 && e.Floor() > 3) e.Class(99, Fixed(0), Fixed(1), Fixed(0));
}

void LoadScholar(Enemy& e, double armour, double level) {
    e.Raise(LevelINT, 1);
    e.Raise(LevelENG, 2);
    e.Title("Scholar");
    const double first = CallBuiltin(e.self, e.other, Fn::choose, 179, 180).Real();
    const double second = e.Pick(GameScript::GetRandomWand);
    e.Equip(42 * armour, 48, first, second);
    e.Class(94, [&] {
        const double n = e.Random(10);
        return level - (n + 10) >= -g_MathEpsilon ? 1.0 : 0.0;
    }, Fixed(1), Fixed(1));
    e.Class(70, Fixed(0), Fixed(1), Fixed(0));
}

void LoadCaster(Enemy& e, double armour) {
    e.Raise(LevelINT, 1);
    e.Raise(LevelENG, 1);
    e.Title("Caster");
    e.Equip(40 * armour, 48, 0, 0);
    auto h = [&](double k) { return Clamp(e.Floor() / 2 - 1, 0, k); };
    if (e.Random(2) == 0) e.Class(95, Fixed(1), Fixed(2), Fixed(1));
    else if (e.Random(3) == 0) e.Class(71, [&] { return e.Random(h(2)) + 1; }, [&] { return e.Random(h(3)); }, Fixed(0));
    else if (e.Random(3) == 0)
        e.Class(74, [&] { return e.Random(h(2)) + 1; }, [&] { return e.Random(h(2)) + 1; }, Fixed(0));
    else e.Class(95, Fixed(1), Fixed(2), Fixed(1));
}

void LoadPyromaniac(Enemy& e, double armour) {
    e.Raise(LevelINT, 1);
    e.Raise(LevelENG, 1);
    e.Raise(LevelDEF, 1);
    e.Title("Pyromaniac");
    e.Equip(41 * armour, 65, 0, 105);
    const double f = e.Floor();
    e.Class(95, Fixed(0), Fixed(0), Fixed(1));
    e.Class(71, [&] { return e.Random(std::min(f, 2.0)) + 1; }, [&] { return e.Random(std::min(f, 3.0)); },
            [&] { return e.Random(1); });
}

void LoadBloodWeaver(Enemy& e, double armour) {
    e.Raise(LevelCON, 1);
    e.Title("Blood Weaver");
    const double first = e.Pick(GameScript::GetRandomBloodWeapon);
    const double second = e.Pick(GameScript::GetRandomBloodWeapon);
    e.Equip(45 * armour, 63, first, second);
    const double f = e.Floor();
    e.Class(95, Fixed(0), Fixed(0), Fixed(1));
    e.Class(73, [&] { return e.Random(std::min(f, 3.0)); }, [&] { return e.Random(std::min(f, 2.0)) + 1; },
            [&] { return e.Random(std::min(f, 3.0)); });
}

void LoadPriest(Enemy& e, double armour) {
    e.Raise(LevelINT, 1);
    e.Raise(LevelENG, 1);
    e.Raise(LevelCHM, 1);
    e.Title("Priest");
    e.Equip(39 * armour, 0, 0, 0);
    const double f = e.Floor();
    e.Class(95, Fixed(0), Fixed(0), Fixed(1));
    e.Class(70, [&] { return e.Random(std::min(f, 3.0)); }, [&] { return e.Random(std::min(f, 2.0)) + 1; },
            [&] { return e.Random(1); });
    e.Class(58, [&] { return e.Random(std::min(f, 3.0)); }, [&] { return e.Random(std::min(f, 2.0)) + 1; }, Fixed(0));
    e.Class(83, Fixed(0), [&] { return e.Random(std::min(f, 2.0)) + 1; }, [&] { return e.Random(std::min(f, 2.0)) + 1; });
}

void LoadBrawler(Enemy& e, double armour) {
    e.Raise(LevelCON, 1);
    e.Equip(31 * armour, 0, 0, 0);
    e.Title("Brawler");
}
}  // namespace

// (enemy, level, race)
RValue* tsl_Script_SetUp_HumanoidEnemy(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_HumanoidEnemy", 1);
    ScriptResult_Begin(result);
    const double level = Value_ToReal(args[1]);
    RValue race = *args[2];
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, Value_ToInt32(args[0])); with.Next();) {
        double armour = 1;
        for (double r : ARMOURLESS_RACES)
            if (Game_NumberIs(race, r)) armour = 0;
        trace.SetLine(2);
        double role = 10;
        for (double r : ROLE_ORDER)
            if (Game_NumberIs(Slot(s, AIClass), r)) {
                role = r;
                break;
            }
        Enemy e{s, o};
        switch (static_cast<int>(role)) {
            case FIGHTER: LoadFighter(e, armour); break;
            case OMEN: LoadOmen(e, armour); break;
            case THIEF: LoadThief(e, armour); break;
            case ENFORCER: LoadEnforcer(e, armour); break;
            case ARCHER: LoadArcher(e, armour); break;
            case SCHOLAR: LoadScholar(e, armour, level); break;
            case CASTER: LoadCaster(e, armour); break;
            case PYROMANIAC: LoadPyromaniac(e, armour); break;
            case BLOOD_WEAVER: LoadBloodWeaver(e, armour); break;
            case PRIEST: LoadPriest(e, armour); break;
            case BRAWLER: LoadBrawler(e, armour); break;
            default: break;
        }
    }
    return result;
}
