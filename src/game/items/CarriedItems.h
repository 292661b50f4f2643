// The stages of the inventory holder's step that deal with items, self being
// the holder.
#pragma once

class CInstance;

// Coins near the player's creature are pulled in and banked on touch.
void Items_CollectCoins(CInstance* self, CInstance* other);
// Items in reach are taken, or show the interaction prompt.
void Items_PickUp(CInstance* self, CInstance* other);
// The player's carried cash and worth; its items follow it.
void Items_Tally(CInstance* self, CInstance* other);
// One periodic pass over the grid: fire climbs, animated items wander.
void Items_SlotPass(CInstance* self, CInstance* other);
