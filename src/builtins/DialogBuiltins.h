// The dialog, highscore, splash and message rows of the interaction family.
#pragma once

#include <cstdint>
#include <string>

#include "core/RValue.h"

// The text dialogs and the legacy actions show for any value: its rendering
// with "#" as a line break ("\#" a plain "#"); empty for a missing argument.
std::string Dialog_ShownText(const RValue* args, int32_t argc, int32_t i);

// Draws the ten places between x1 and x2, a tenth of y2 - y1 apart: names
// from x1, scores ending at x2, in the current font, colour and alignment.
void Highscore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The rows in their places in the interaction registrar's order.
void DialogBuiltins_RegisterRows();
void DialogBuiltins_RegisterGpio();
// Hands the two row registrars to the interaction registrar.
void DialogBuiltins_Install();
