// Registers the draw colour, colour arithmetic and draw-state built-ins, and
// apart from them the font and alignment setters that open the text block;
// the graphics family's registrar calls both at their places.
#pragma once

void DrawColour_RegisterBuiltins();
void DrawColour_RegisterTextState();
