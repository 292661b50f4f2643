// GenerateEnemy: one hostile creature fitted to the zone it stands in: a
// race from the zone's pool (one in 21 rare, except in the labs and the
// castle), the race's set-up, a combat role by race bent by the zone, the
// class kit, the team of the labs and the castle, level-ups growing with the
// level and the room's tier, and the five base attributes capped by the
// floor. The caverns may release crabs and the sewers rats instead, and then
// no creature is made. Every draw is made only where its step is reached, so
// the order of the steps fixes the sequence of draws.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using GameRandom::Choose;
using GameRandom::IRandom;
using WorldGrid::Equals;

bool ZoneIs(double zone, std::initializer_list<double> zones) {
    for (double z : zones)
        if (Equals(zone, z)) return true;
    return false;
}

// The combat role of a race: one of the listed roles, -1 for a race not listed.
double RoleOfRace(double race) {
    struct Row {
        int32_t race;
        std::initializer_list<double> roles;
    };
    static const Row ROWS[] = {
        {1, {7, 0, 1}},     {2, {7, 0, 2}},  {3, {1, 8}},       {4, {-1, 7, 0}},       {5, {7, 0}},
        {6, {-1}},          {7, {7, 1, 8}},  {8, {7, 0, 1, 8, 2}}, {9, {7, 8, 2}},     {10, {4}},
        {11, {7, 0, 1}},    {12, {0, 1, 8}}, {13, {7, 1}},      {14, {-1}},            {15, {7, 1, 8}},
        {16, {-1}},         {17, {7}},       {18, {-1, 7, 8, 3}}, {19, {0, 1, 8, 2, 9}}, {20, {9}},
        {22, {7, 9, 8}},    {23, {7}},       {24, {0, 1}},      {25, {-1, 9}},         {26, {1, 8}},
        {27, {-1, 7}},      {28, {-1}},      {30, {-1}},        {31, {1}},             {32, {0}},
        {34, {-1}}};
    for (const Row& row : ROWS)
        if (Equals(race, row.race)) return row.roles.size() == 1 ? *row.roles.begin() : Choose(row.roles);
    return -1;
}

double PickRace(CInstance* self, CInstance* other, double zone) {
    auto pick = [&](int32_t script) { return CallScript(self, other, script).Real(); };
    double race = pick(GameScript::GetRandomNeutralRace);
    if (ZoneIs(zone, {3, 4})) race = pick(GameScript::GetRandomHotRace);
    if (ZoneIs(zone, {2, 1})) race = pick(GameScript::GetRandomCavernRace);
    if (ZoneIs(zone, {5})) race = pick(GameScript::GetRandomSewerRace);
    if (IRandom(20) == 0) race = pick(GameScript::GetRandomRareRace);
    if (ZoneIs(zone, {7})) race = pick(GameScript::GetRandomHumanRace);
    if (ZoneIs(zone, {6})) race = Choose({28, 23, 3, 2});
    return race;
}

void SetRole(CInstance* self, double race, double zone, double level) {
    SetSlotReal(self, AIClass, -1);
    SetSlotReal(self, AIClass, RoleOfRace(race));
    auto role = [&] { return SlotReal(self, AIClass); };
    auto roleIs = [&](double r) { return Equals(role(), r); };
    if (ZoneIs(zone, {3, 4}) && (roleIs(8) || roleIs(2))) SetSlotReal(self, AIClass, 3);
    if (ZoneIs(zone, {7})) SetSlotReal(self, AIClass, roleIs(8) || roleIs(2) ? 5 : Choose({0, 9, 4}));
    if (ZoneIs(zone, {6})) {
        if (Equals(race, 23)) SetSlotReal(self, AIClass, 7);
        if (Equals(race, 3)) SetSlotReal(self, AIClass, 6);
        if (Equals(race, 2)) SetSlotReal(self, AIClass, 7);
    }
    // A caster of role 2 turns archer: always at the lowest levels, else one time in three.
    if (roleIs(2) && (IRandom(2) == 0 || level <= 2 + g_MathEpsilon)) SetSlotReal(self, AIClass, 8);
}

// An attribute the creature's set-up has not written holds no number to cap.
void Cap(CInstance* self, int32_t attribute, double cap) {
    RValue& value = Slot(self, attribute);
    if (Value_Kind(&value) == VALUE_REAL && Value_ToReal(&value) > cap + g_MathEpsilon)
        SetSlotReal(self, attribute, cap);
}
}  // namespace

// (x, y, tier, level, zone type): the creature's id, or -4 for a swarm.
RValue* tsl_Script_GenerateEnemy(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GenerateEnemy", 1);
    ScriptResult_Begin(result);
    const double x = Value_ToReal(args[0]), y = Value_ToReal(args[1]);
    const double tier = Value_ToReal(args[2]), level = Value_ToReal(args[3]), zone = Value_ToReal(args[4]);

    bool swarm = false;
    if (ZoneIs(zone, {1}) && IRandom(9) == 0) swarm = true;
    if (ZoneIs(zone, {5}) && IRandom(4) == 0) swarm = true;
    if (swarm) {
        trace.SetLine(2);
        const int32_t critter = ZoneIs(zone, {1}) ? GameScript::CreateCrab : GameScript::CreateRat;
        const double count = IRandom(5) + 5;
        for (double k = 0; k < count; ++k) CallScript(self, other, critter, x, y);
        Value_SetReal(result, -4);
        return result;
    }

    trace.SetLine(3);
    const int32_t id = Instance_CreateId(float(x), float(y), GameObject::Character);
    trace.SetLine(4);
    const double race = PickRace(self, other, zone);
    trace.SetLine(5);
    for (WithLoop with(self, other, id); with.Next();) {
        const RValue& setUp = Element(Global(Class_Data), 3, static_cast<int32_t>(race));
        LocalValue script(setUp), creature(static_cast<double>(id)), raceValue(race), ignored;
        ScriptCall(self, other, &ignored, Value_ToInt32(&script), &creature, &raceValue);
        CallScript(self, other, GameScript::SetUp_Attributes, race);
    }
    trace.SetLine(6);
    for (WithLoop with(self, other, id); with.Next();) SetRole(self, race, zone, level);
    trace.SetLine(7);
    CallScript(self, other, GameScript::SetUp_HumanoidEnemy, double(id), level, race);
    trace.SetLine(8);
    if (ZoneIs(zone, {6, 7}))
        for (WithLoop with(self, other, id); with.Next();) SetSlotReal(self, Team, 6);
    trace.SetLine(9);
    if (level > 1 + g_MathEpsilon) {
        const double times = std::trunc(level + IRandom(std::trunc(level)) * tier - 1);
        for (double k = 0; k < times; ++k) CallScript(self, other, GameScript::LevelUp, double(id));
    }
    trace.SetLine(10);
    const double floor = GlobalReal(Floor);
    for (WithLoop with(self, other, id); with.Next();)
        for (int32_t attribute : {CON, DEF, STR, INT, DEX}) Cap(self, attribute, 1 + floor * floor);
    Value_SetReal(result, id);
    return result;
}
