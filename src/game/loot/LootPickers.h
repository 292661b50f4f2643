// A random item picker called by its script index: its item id.
#pragma once

#include <cstdint>

class CInstance;

double Loot_Pick(CInstance* self, CInstance* other, int32_t picker);
