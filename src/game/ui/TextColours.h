// Two-colour text: the colour names of the mark-up and the drawing of a
// text over its shadow, for native callers.
#pragma once

#include "game/ui/UiCommon.h"

// The face and shadow colours of a colour name; white and black for any
// other value.
double TextColours_Main(const RValue& name);
double TextColours_Sub(const RValue& name);

// DrawSpecialText: `text` at (x, y) in `main` over a copy in `sub` one pixel
// right and down, at three quarters of the current alpha.
void TextColours_DrawSpecial(CInstance* self, CInstance* other, double x, double y, const RValue& text,
                             double main, double sub);
