// The temporary with-list: gathers the distinct instances of an object and
// its descendants for one with-statement. An instance may be sighted more
// than once (its object's list, then the step's pending arrays); each
// sighting moves its node to the tail, so the list holds it once, at its last
// sighting. The list is empty between with-statements.
#pragma once

class CInstance;

void WithList_Reset();
// Moves the instance's node to the tail; true when it was already listed.
bool WithList_Gather(CInstance* inst);
void WithList_Add(CInstance* inst);
// Takes the instance's node out of the list, if it is in it.
void WithList_Detach(CInstance* inst);
// The listed instances, head to tail; null starts, null ends.
CInstance* WithList_Next(const CInstance* inst);
int WithList_Count();
