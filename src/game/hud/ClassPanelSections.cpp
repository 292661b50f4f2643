// The class sections: the class-learning window's list and its buttons, the
// class panel with its ability slots, and the skill points. Until their
// drawing is built each leaves the drawing state as its drawing does, for
// the sections after it.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
bool ClassLearningList(const Pen& pen, Locals&) {
    pen.Font(GameFont::Font);
    pen.Colour(WHITE);
    return true;
}

bool ClassLearningButtons(const Pen&, Locals&) { return true; }

bool ClassPanel(const Pen& pen, Locals&) {
    pen.Font(GameFont::Font);
    return true;
}

// Blinking green while points wait, dark grey at none.
bool SkillPoints(const Pen& pen, Locals&) {
    using namespace GameVar;
    const bool bright = !Below(pen.Var(Flash), 1);
    pen.Font(GameFont::Font);
    pen.Colour(Above(pen.Var(GameVar::SkillPoints), 0) ? (bright ? Rgb(152, 225, 0) : Rgb(106, 180, 23)) : DKGRAY);
    return true;
}
}  // namespace HudDraw
