// The pause: the view frosts over while the game is paused, a second frost
// shows while time stands still, and "Paused" with the key that resumes the
// game is written near the bottom of the play area. Runs for every
// TimeControl, with the HUD as other.
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/hud/HudDraw.h"
#include "vm/DirectCalls.h"

namespace HudDraw {
namespace {
constexpr int32_t PAUSE_FROST = 2, STILL_FROST = 3;
constexpr double FADE_IN = 0.03, FADE_OUT = 0.05;

// The readable name of a key, as the key-name helper gives it.
std::string KeyName(const Pen& pen, const RValue& key) {
    LocalValue name = CallScript(pen.self, pen.other, GameScript::key_to_string, key);
    return Value_Kind(&name) == VALUE_STRING ? Value_GetStringText(&name) : pen.Str(name);
}

void StepFade(CInstance* hud, int32_t slot, bool in) {
    const double v = SlotReal(hud, slot);
    if (in && Below(v, 1)) SetSlotReal(hud, slot, v + FADE_IN);
    if (!in && Above(v, 0)) SetSlotReal(hud, slot, v - FADE_OUT);
}

void Outlined(const Pen& pen, double x, double y, double colour, double alpha) {
    pen.Colour(colour);
    pen.Alpha(alpha);
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j)
            CallBuiltin(pen.self, pen.other, Fn::draw_text_transformed, x + i, y + j, "Paused", 2, 2, 0);
}
}  // namespace

bool PauseFrost(const Pen& hudPen, Locals&) {
    using namespace GameVar;
    CInstance *s = hudPen.self, *o = hudPen.other;
    for (WithLoop with(s, o, GameObject::TimeControl); with.Next();) {
        const Pen pen{s, o};
        CInstance* hud = o;
        if (GlobalReal(Paused) > 0.5) {
            StepFade(hud, FrostFade, true);
            StepFade(hud, FrostMainFade, GlobalReal(WorldSpeed) < 0.01);
        } else {
            StepFade(hud, FrostFade, false);
            StepFade(hud, FrostMainFade, false);
        }
        const double w = pen.ViewW(), slide = SlotReal(hud, MenuSlideIn);
        const double squeeze = (w - slide) / w;
        pen.SpriteExt(GameSprite::pause_frost_spr, PAUSE_FROST, pen.ViewX(), pen.ViewY(), squeeze, 1, WHITE,
                      SlotReal(hud, FrostFade));
        pen.SpriteExt(GameSprite::pause_frost_spr, STILL_FROST, pen.ViewX(), pen.ViewY(), squeeze, 1, WHITE,
                      SlotReal(hud, FrostMainFade));

        if (!Instance_Exists(s, o, SlotInt(hud, BossHPBarOn)) && std::trunc(GlobalReal(Paused)) > 0 &&
            Instance_Number(s, o, GameObject::Menu) == 0) {
            const double mainFade = SlotReal(hud, FrostMainFade);
            const double cx = pen.ViewX() + (w - slide) / 2, h = pen.ViewH();
            const double pale = CallBuiltin(s, o, Fn::merge_colour, AQUA, WHITE, 0.75).Real();
            const double paler = CallBuiltin(s, o, Fn::merge_colour, AQUA, WHITE, 0.9).Real();
            pen.HAlign(FA_CENTER);
            Outlined(pen, cx, pen.ViewY() + h * 0.91, pale, 0.25 * mainFade);
            pen.Alpha(mainFade);
            pen.Colour(paler);
            CallBuiltin(s, o, Fn::draw_text_transformed, cx, pen.ViewY() + h * 0.91, "Paused", 2, 2, 0);
            pen.Alpha(0.8 * mainFade);
            pen.Colour(paler);
            const std::string prompt = "Press " + KeyName(pen, Global(PAUSEKEY)) + " to unpause";
            CallBuiltin(s, o, Fn::draw_text_transformed, cx, pen.ViewY() + h * 0.96, prompt.c_str(), 1, 1, 0);
            pen.HAlign(FA_LEFT);
        }
        pen.Alpha(1);
    }
    return true;
}
}  // namespace HudDraw
