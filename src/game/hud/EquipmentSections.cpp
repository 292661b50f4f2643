// The equipment and inventory sections: the ground-item labels under the
// pointer, the body slots, the tally of coins, gems and keys, the inventory
// with its buttons and clicks, and the held item with the item pins. Until
// their drawing is built each leaves the drawing state as its drawing does,
// for the sections after it.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
bool GroundLabels(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    return true;
}

bool BodySlots(const Pen& pen, Locals&) {
    pen.Alpha(1);
    return true;
}

bool CurrencyTally(const Pen&, Locals&) { return true; }

bool Inventory(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    pen.Colour(WHITE);
    pen.HAlign(FA_LEFT);
    return true;
}

bool HeldItemAndPins(const Pen&, Locals&) { return true; }
}  // namespace HudDraw
