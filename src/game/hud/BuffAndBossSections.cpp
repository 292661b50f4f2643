// The buff row and the overlays after it: buff icons, cooldown counters, key
// binding help, the debug overlay, the boss health bar and the boss and
// peddler speech. Until their drawing is built each leaves the drawing state
// as its drawing does, for the sections after it.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"
#include "vm/DirectCalls.h"

namespace HudDraw {
bool BuffIcons(const Pen& pen, Locals&) {
    if (Instance_Exists(pen.self, pen.other, GameObject::BuffParent)) {
        pen.Font(GameFont::DamageFont);
        pen.Colour(WHITE);
        pen.Alpha(1);
    }
    return true;
}

bool CooldownCounters(const Pen& pen, Locals&) {
    if (Instance_Exists(pen.self, pen.other, GameObject::CooldownCounter)) pen.Colour(Rgb(253, 235, 130));
    return true;
}

bool KeyBindingHelp(const Pen& pen, Locals&) {
    pen.Colour(WHITE);
    return true;
}

bool DebugOverlay(const Pen& pen, Locals&) {
    pen.Colour(WHITE);
    return true;
}

bool BossBar(const Pen& pen, Locals&) {
    if (Instance_Exists(pen.self, pen.other, SlotInt(pen.self, GameVar::BossHPBarOn))) pen.HAlign(FA_LEFT);
    return true;
}

bool Speech(const Pen&, Locals&) { return true; }
}  // namespace HudDraw
