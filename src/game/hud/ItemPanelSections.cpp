// The pinned item panels: their layout, the panels with their lines and
// actions, and their closing with the click dead time. Until they are built
// the panels' layout and closing draw nothing, and the panels, drawn only
// while one is pinned, leave the drawing state as their last lines do. A
// panel's item action ends the event early by returning false.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
bool ItemPanelLayout(const Pen&, Locals&) { return true; }

bool ItemPanels(const Pen& pen, Locals&) {
    if (Above(pen.Var(GameVar::ItemTooltips), 0)) {
        pen.Font(GameFont::Font);
        pen.Colour(WHITE);
    }
    return true;
}

bool ItemPanelsClosing(const Pen&, Locals&) { return true; }
}  // namespace HudDraw
