// The menu's frame and main buttons: the column anchored at the view's right
// edge, the dark overlay that fades the room in behind it, the logo, the Play
// and Options buttons, and the eased slides of the Play panel (down, opening
// character creation) and the Options panel (up, opening the settings).
#include <algorithm>

#include "game/GameCode.h"
#include "game/menu/MenuDraw.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
namespace {
constexpr double PLAY_TRAVEL = 160, PLAY_EASE = 30;
constexpr double OPTIONS_TRAVEL = 62, OPTIONS_EASE = 20;
constexpr double PLAY_PANEL_BOTTOM = 318;
constexpr double OPTIONS_CUT_OFF = 47;  // the Options panel hides behind a Play panel lower than this

void PlayPanel(const Pen& pen, double drawX, double drawY, double drop, double playind) {
    const double width = CallBuiltin(pen.self, pen.other, Fn::sprite_get_width, GameSprite::menu_spr).Real();
    CallBuiltin(pen.self, pen.other, Fn::draw_sprite_part, GameSprite::menu_spr, playind + 1, 0, 0, width,
                PLAY_PANEL_BOTTOM - drop, drawX, drawY + drop);
}
}  // namespace

void Frame(const Pen& pen) {
    using namespace GameVar;
    const double hudWidth = CallBuiltin(pen.self, pen.other, Fn::sprite_get_width, GameSprite::hud_spr).Real();
    pen.Set(DrawX, pen.ViewX() + pen.ViewW() - hudWidth);
    pen.Set(DrawY, pen.ViewY());
    pen.Set(StatsY, pen.Var(DrawY) + 4);
    if (GlobalReal(COMPILED) > 0.5) {
        if (Above(pen.Var(FadeIn), 0.5)) pen.Set(FadeIn, pen.Var(FadeIn) - 0.001);
        if (Above(pen.Var(FadeIn), 1)) pen.Set(FadeIn, pen.Var(FadeIn) - 0.02);
        pen.Colour(OVERLAY);
        pen.Alpha(std::min(pen.Var(FadeIn), 1.0));
        pen.Rect(pen.ViewX(), pen.ViewY(), pen.ViewX() + pen.ViewW(), pen.ViewY() + pen.ViewH());
        pen.Alpha(1);
    } else {
        pen.Set(FadeIn, 0.5);
    }
}

void MainButtons(const Pen& pen) {
    using namespace GameVar;
    const double drawX = pen.Var(DrawX), drawY = pen.Var(DrawY);
    pen.Alpha(1);
    pen.Sprite(GameSprite::marrowen_logo_spr, 0, drawX + 105, drawY + 48);
    pen.Colour(OVERLAY);
    pen.Rect(drawX + 3, drawY + pen.Var(PlayDropDown) + 140, drawX + 205, drawY + 335);
    pen.Set(playind, 0);
    pen.Set(optionind, 0);

    if (!Above(pen.Var(PlayDropDown), 0) && !Above(pen.Var(OptionsRise), 0)) {
        SetGlobal(PlayerRace, -1);
        SetGlobal(PlayerClass, -1);
        if (pen.Inside(drawX + 63, drawY + 122, drawX + 146, drawY + 156)) {
            pen.Set(playind, pen.Held() ? 2 : 1);
            if (pen.Released()) {
                CallScript(pen.self, pen.other, GameScript::PlaySound, "click");
                pen.Set(PlayDropDown, 1);
                // Inside a run Play resumes it; the rest of the click still runs.
                if (Instance_Exists(pen.self, pen.other, GameObject::HUD))
                    Instance_DestroyArgs(pen.self, pen.other, 0, nullptr);
                SetGlobal(PlayerRace, 1);
                SetGlobal(PlayerClass, 92);
                pen.Set(ShowDeathScreen, 0);
                CInstance *s = pen.self, *o = pen.other;
                for (WithLoop with(s, o, GameObject::Anouncer); with.Next();) SetSlotReal(s, Anouncements, 0);
            }
        }
        if (pen.Inside(drawX + 63, drawY + 184, drawX + 146, drawY + 218)) {
            pen.Set(optionind, pen.Held() ? 2 : 1);
            if (pen.Released()) {
                CallScript(pen.self, pen.other, GameScript::PlaySound, "click");
                pen.Set(OptionsRise, 1);
                pen.Set(ShowDeathScreen, 0);
            }
        }
    }

    PlayPanel(pen, drawX, drawY, pen.Var(PlayDropDown), pen.Var(playind));
    if (Below(pen.Var(PlayDropDown), OPTIONS_CUT_OFF))
        pen.Sprite(GameSprite::menu_spr, pen.Var(optionind) + 7, drawX, drawY - pen.Var(OptionsRise));
    if (!Above(pen.Var(OptionsRise), 0)) PlayPanel(pen, drawX, drawY, pen.Var(PlayDropDown), pen.Var(playind));

    const double drop = pen.Var(PlayDropDown), rise = pen.Var(OptionsRise);
    if (pen.Var(Back) > 0.5) {
        if (Above(pen.Var(OptionsAlpha), 0))
            pen.Set(OptionsAlpha, pen.Var(OptionsAlpha) - 0.2);
        else if (Above(rise, 0))
            pen.Set(OptionsRise, rise - std::max(rise / OPTIONS_TRAVEL * OPTIONS_EASE, 1.0));
        else
            pen.Set(OptionsRise, 0);
        if (Above(drop, 0))
            pen.Set(PlayDropDown, drop - std::max(drop / PLAY_TRAVEL * PLAY_EASE, 1.0));
        else
            pen.Set(PlayDropDown, 0);
        if (!Above(pen.Var(PlayDropDown), 0) && !Above(pen.Var(OptionsRise), 0)) pen.Set(Back, 0);
    } else {
        if (Above(rise, 0) && Below(rise, OPTIONS_TRAVEL))
            pen.Set(OptionsRise, rise + std::max((1 - rise / OPTIONS_TRAVEL) * OPTIONS_EASE, 1.0));
        else if (!Below(rise, OPTIONS_TRAVEL)) {
            if (Below(pen.Var(OptionsAlpha), 1)) pen.Set(OptionsAlpha, pen.Var(OptionsAlpha) + 0.1);
        } else if (Above(pen.Var(OptionsAlpha), 0)) {
            pen.Set(OptionsAlpha, pen.Var(OptionsAlpha) - 0.1);
        }
        if (Above(drop, 0) && Below(drop, PLAY_TRAVEL))
            pen.Set(PlayDropDown, drop + std::max((1 - drop / PLAY_TRAVEL) * PLAY_EASE, 1.0));
    }
}
}  // namespace MenuDraw
