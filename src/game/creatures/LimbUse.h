// The body's use of its limbs: the player's bound keys and buttons, the
// computer mind's choice of a usable limb, and the use under way (wind-up,
// the limb script, the end of the use).
#pragma once

class CInstance;

void Body_PlayerLimbs(CInstance* self, CInstance* other);
void Body_ComputerLimbChoice(CInstance* self, CInstance* other);
void Body_LimbUseUnderWay(CInstance* self, CInstance* other);
