// The enemy question for native callers that ask it of many pairs a step
// (the minds' searches): the same answer as the script IsEnemy.
#pragma once

class CInstance;

// Whether creature b is an enemy that creature a may attack.
bool Faction_IsEnemy(CInstance* a, CInstance* b);
