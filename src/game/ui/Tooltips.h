// The tooltip state's reset and its two drawings, for native callers.
#pragma once

#include "core/RValue.h"

class CInstance;

// Every field of the state back to nothing: no text, no title, white colours.
void Tooltips_Reset();
// DrawToolTip: the full tooltip of the state beside the mouse.
void Tooltips_DrawFull(CInstance* self, CInstance* other);
// DrawSimpleTooltip: one text centred in a box whose top-left is (x, y).
void Tooltips_DrawSimple(CInstance* self, CInstance* other, const RValue& text, double x, double y);
