// Registers the draw colour, colour arithmetic and draw-state built-ins; the
// graphics family's registrar calls it.
#pragma once

void DrawColour_RegisterBuiltins();
