// The dialog, highscore, splash and message rows of the interaction family.
#pragma once

#include <cstdint>

// Draws the ten places between x1 and x2, a tenth of y2 - y1 apart: names
// from x1, scores ending at x2, in the current font, colour and alignment.
void Highscore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The rows in their places in the interaction registrar's order.
void DialogBuiltins_RegisterRows();
void DialogBuiltins_RegisterGpio();
// Hands the two row registrars to the interaction registrar.
void DialogBuiltins_Install();
