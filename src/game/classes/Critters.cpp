// The critters: small creatures that carry their kind as a race id, with a
// name, a description (stored twice) and nothing else of a race.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace ClassRow;

// (id, name, description)
RValue* tsl_Script_Init_Critter(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_Init_Critter", 1);
    ScriptResult_Begin(result);
    const int32_t id = Value_ToInt32(args[0]);
    SetClassData(Name, id, *args[1]);
    SetClassData(IsRace, id, 1);
    SetClassData(Description, id, *args[2]);
    SetClassData(Selectable, id, 0);
    SetClassData(ClassLevelCap, id, 0);
    SetClassData(Essay, id, *args[2]);
    return result;
}

TABLE_SCRIPT(InitCritters) {
    static const struct {
        double id;
        const char* name;
        const char* description;
    } CRITTERS[] = {
        {45, "Rat", "A tiny disgusting creature"},
        {46, "Crab", "A creature with a hard shell like skin and two pincers"},
        {47, "Wisp", "A whisp of energy, barerly aware of anything"},
        {48, "Fairy", "A small humanoid, who relies on high quantities of energy as a food source"},
        {49, "Sprite", "Energy manifested as a simple living being.#Notoriously naive yet evil"},
        {50, "Elemental", "A collection of energy, manifested as a specific element"},
        {51, "Beholder", "A large grotesque eye, rumoured to be only part of a greater whole"},
        {52, "Motmin", "A disgusting fungal mass with a large beady eye"},
        {53, "Purfer", "A large aquatic bird that feeds off algae"},
        {54, "Coyl Fouhl", "A thin bird that strikes from afar"},
    };
    for (const auto& c : CRITTERS) CallScript(self, other, GameScript::Init_Critter, c.id, c.name, c.description);
}
