// What the item code asks of an item's prefix list without a script call.
#pragma once

class CInstance;

// The amount of a prefix on an item, or the sum over a body's equipped
// items; 0 when absent or when the target names no live instance.
double Prefix_Has(CInstance* self, CInstance* other, double prefix, double target);
// The highest flame level (0 to 3) among the item's prefixes.
double Prefix_FlameLevel(CInstance* self, CInstance* other, double item);
void Prefix_Give(CInstance* self, CInstance* other, double prefix, double item);
void Prefix_Remove(CInstance* self, CInstance* other, double prefix, double item);
