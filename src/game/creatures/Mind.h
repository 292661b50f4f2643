// The computer mind's stages in one tick, and the player's recruiting of
// followers, in the order the mind's step runs them.
#pragma once

class CInstance;

// Targets (search, validation, tracking, alert marks), then idling,
// wandering and following, then the aim easing: the tick's decisions.
void Mind_Decide(CInstance* self, CInstance* other);
// The four movement intents from hazard escape, keeping distance or the path.
void Mind_Intents(CInstance* self, CInstance* other);
// The tick's movement by the intents.
void Mind_Move(CInstance* self, CInstance* other);
// The player's creature gathers its team's creatures as followers.
void Mind_Recruit(CInstance* self, CInstance* other);
