// What every race script writes the same way: its name, description, body
// sprite, set-up script, three abilities and IsRace 1, then its own rows.
#pragma once

#include "game/classes/ClassEntry.h"

inline void RaceEntry_Write(int32_t id, const char* name, const char* description, int32_t sprite, int32_t setUp,
                            int32_t a1, int32_t a2, int32_t a3) {
    using namespace ClassRow;
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Sprite, sprite}, {SetUpScript, setUp},
                          {Ability1, a1}, {Ability2, a2}, {Ability3, a3}, {IsRace, 1}});
}

// The eight base attributes in row order: CON, DEF, STR, ENG, DEX, SPD, INT, CHM.
inline void RaceEntry_Attributes(int32_t id, double con, double def, double str, double eng, double dex, double spd,
                                 double intelligence, double chm) {
    using namespace ClassRow;
    ClassEntry_Write(id, {{BaseCON, con}, {BaseDEF, def}, {BaseSTR, str}, {BaseENG, eng}, {BaseDEX, dex},
                          {BaseSPD, spd}, {BaseINT, intelligence}, {BaseCHM, chm}});
}
