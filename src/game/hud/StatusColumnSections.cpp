// The status column's sections: the health, armour and energy bars, the
// hunger bar, the bar frame with the shield counters, the statistic panel,
// and the floor, level, experience and key counters. Until their drawing is
// built each leaves the drawing state as its drawing does, for the sections
// after it.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
namespace {
// The bars' rows end in half-transparent black text, left-aligned, in Font.
void BarRowEnd(const Pen& pen) {
    pen.Font(GameFont::Font);
    pen.Colour(BLACK);
    pen.Alpha(1);
    pen.HAlign(FA_LEFT);
}
}  // namespace

bool StatusBars(const Pen& pen, Locals&) {
    BarRowEnd(pen);
    return true;
}

bool HungerBar(const Pen& pen, Locals&) {
    using namespace GameVar;
    if (!(pen.Var(EnergyAsHealth) > 0.5) && Above(pen.Var(HungerMax), 0) && pen.Var(Diet) != 0) BarRowEnd(pen);
    return true;
}

bool BarFrameAndShields(const Pen& pen, Locals&) {
    pen.Font(GameFont::Font);
    pen.HAlign(FA_LEFT);
    return true;
}

bool StatisticPanel(const Pen& pen, Locals&) {
    pen.HAlign(FA_LEFT);
    pen.Font(GameFont::DamageFont);
    pen.Colour(WHITE);
    return true;
}

// The attribute-point counter's colour is the last one set before the key
// counters, which change the font back.
bool FloorLevelAndExperience(const Pen& pen, Locals&) {
    using namespace GameVar;
    const bool bright = !Below(pen.Var(Flash), 1);
    pen.Colour(Above(pen.Var(AttributePoints), 0) ? (bright ? Rgb(152, 225, 0) : Rgb(106, 180, 23)) : DKGRAY);
    pen.Font(GameFont::DamageFont);
    return true;
}
}  // namespace HudDraw
