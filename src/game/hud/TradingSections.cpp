// The trading and crafting sections: the crafting window, the spell-copies
// window, the shop panel, the sale box and the coin exchange. Until their
// drawing is built each leaves the drawing state as its drawing does, for
// the sections after it.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
bool CraftingWindow(const Pen& pen, Locals&) {
    pen.HAlign(FA_LEFT);
    pen.Font(GameFont::DamageFont);
    pen.Colour(DKGRAY);
    return true;
}

bool SpellCopiesWindow(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    pen.Colour(WHITE);
    return true;
}

bool ShopPanel(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    pen.HAlign(FA_LEFT);
    return true;
}

bool ShopSaleBox(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    pen.Colour(WHITE);
    pen.HAlign(FA_LEFT);
    pen.Alpha(1);
    return true;
}

bool CoinExchange(const Pen& pen, Locals&) {
    pen.Font(GameFont::DamageFont);
    pen.Colour(WHITE);
    pen.HAlign(FA_LEFT);
    return true;
}
}  // namespace HudDraw
