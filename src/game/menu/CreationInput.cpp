// Character creation's input and the button at the foot of the menu column.
// While the Play panel is down the wheel scrolls the race grid and the panel's
// button starts the run with an unlocked race or buys a locked one with race
// tokens (kept in "settings.ini" at once). The foot button is Back while a
// panel is open, Quit on the title menu and, during a run, a bar to hold
// until it fills before a release gives the run up.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/classes/ClassTable.h"
#include "game/menu/MenuDraw.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
namespace {
constexpr double PLAY_TRAVEL = 160;
constexpr double OPTIONS_TRAVEL = 62;
constexpr double FAINT_BELOW = 5;  // the race grid stays invisible while the panel is this close to closed
constexpr double GIVE_UP_GROWTH = 0.005, GIVE_UP_EASE = 0.02, GIVE_UP_DECAY = 0.98;
constexpr double GIVE_UP_BAR = Rgb(48, 30, 31);
// menu_spr frames
constexpr double START_PANEL = 4, UNLOCK_PANEL = 17, FOOT = 9, BACK_OVERLAY = 11, FOOT_LABEL = 13, BAR_FRAME = 20,
                 BAR_FULL = 21;

bool Unlocked(int32_t race) { return ElementReal(Global(GameVar::RaceUnlocked), 0, race) > 0.5; }
}  // namespace

void CreationInput(const Pen& pen) {
    using namespace GameVar;
    const double drawX = pen.Var(DrawX), drawY = pen.Var(DrawY);
    if (pen.MouseX() < pen.ViewX() + pen.ViewW() - PANEL_WIDTH) {
        if (CallBuiltin(pen.self, pen.other, Fn::mouse_wheel_down).On() && pen.Var(RaceScroll) < pen.Var(MaxScroll))
            pen.Set(RaceScroll, pen.Var(RaceScroll) + 1);
        if (CallBuiltin(pen.self, pen.other, Fn::mouse_wheel_up).On() && pen.Var(RaceScroll) > 0)
            pen.Set(RaceScroll, pen.Var(RaceScroll) - 1);
    }

    const int32_t race = SlotInt(g_GlobalObject, PlayerRace);
    if (!Below(pen.Var(PlayDropDown), PLAY_TRAVEL) && pen.Inside(drawX + 63, drawY + 282, drawX + 146, drawY + 316)) {
        pen.Set(playind, pen.Held() ? 2 : 1);
        if (pen.Released()) {
            const double price = ElementReal(ClassData(), ClassRow::RaceTokenCost, race);
            if (Unlocked(race)) {
                pen.Set(FadeToStart, 1);
                CallScript(pen.self, pen.other, GameScript::PlaySound, "start");
            } else if (!Above(price, GlobalReal(RaceTokens))) {
                SetElement(Global(RaceUnlocked), 0, race, 1);
                SetGlobal(RaceTokens, GlobalReal(RaceTokens) - price);
                const RValue& name = Element(ClassData(), ClassRow::Name, race);
                const char* key = Value_Kind(&name) == VALUE_STRING ? Value_GetStringText(&name) : "";
                CallBuiltin(pen.self, pen.other, Fn::ini_open, "settings.ini");
                CallBuiltin(pen.self, pen.other, Fn::ini_write_real, "debug", "force_crash", Global(RaceTokens));
                CallBuiltin(pen.self, pen.other, Fn::ini_write_real, "gameplay", "debug", Global(RaceTokens));
                CallBuiltin(pen.self, pen.other, Fn::ini_write_real, "races", key ? key : "", 1);
                CallBuiltin(pen.self, pen.other, Fn::ini_close);
                CallScript(pen.self, pen.other, GameScript::PlaySound, "unlock");
            }
        }
    }
    const bool unlocked = Unlocked(race);
    pen.Set(RaceMenuAlpha, pen.Var(PlayDropDown) / PLAY_TRAVEL);
    if (Below(pen.Var(PlayDropDown), FAINT_BELOW)) pen.Set(RaceMenuAlpha, 0);
    pen.Alpha(pen.Var(PlayDropDown) / PLAY_TRAVEL);
    const double w = CallBuiltin(pen.self, pen.other, Fn::sprite_get_width, GameSprite::menu_spr).Real();
    const double h = CallBuiltin(pen.self, pen.other, Fn::sprite_get_height, GameSprite::menu_spr).Real();
    CallBuiltin(pen.self, pen.other, Fn::draw_sprite_part, GameSprite::menu_spr,
                pen.Var(playind) + (unlocked ? START_PANEL : UNLOCK_PANEL), 0, 0, w, h - pen.Var(PlayDropDown) - 6, drawX,
                drawY + pen.Var(PlayDropDown));
    pen.Alpha(1);
}

void BottomButton(const Pen& pen) {
    using namespace GameVar;
    const double drawX = pen.Var(DrawX), drawY = pen.Var(DrawY);
    // Asked afresh each time: giving up ends the run in the middle of the section.
    auto running = [&pen] { return Instance_Exists(pen.self, pen.other, GameObject::HUD); };
    pen.Set(BackAlpha, std::max(std::min(pen.Var(PlayDropDown) / PLAY_TRAVEL + pen.Var(OptionsRise) / OPTIONS_TRAVEL, 1.0), 0.0));
    pen.Set(BackGlow, 0);
    if (pen.Inside(drawX + 63, drawY + 319, drawX + 146, drawY + 353)) {
        pen.Set(BackGlow, 1);
        if (pen.Released()) {
            CallScript(pen.self, pen.other, GameScript::PlaySound, "click");
            if (Above(pen.Var(BackAlpha), 0)) {
                pen.Set(Back, 1);
                CallScript(pen.self, pen.other, GameScript::SaveSettings);
            } else if (running()) {
                if (!Below(pen.Var(GiveUp), 1)) CallScript(pen.self, pen.other, GameScript::ConvertToMenu, 0);
            } else {
                Run_RequestGameEnd();
            }
        }
        if (pen.Held()) {
            if (running()) pen.Set(GiveUp, pen.Var(GiveUp) + GIVE_UP_GROWTH + (1 - pen.Var(GiveUp)) * GIVE_UP_EASE);
        } else if (Above(pen.Var(GiveUp), 0)) {
            pen.Set(GiveUp, pen.Var(GiveUp) * GIVE_UP_DECAY);
        }
    } else if (Above(pen.Var(GiveUp), 0)) {
        pen.Set(GiveUp, pen.Var(GiveUp) * GIVE_UP_DECAY);
    }
    if (Above(pen.Var(GiveUp), 1)) pen.Set(GiveUp, 1);

    if (running()) {
        pen.Colour(GIVE_UP_BAR);
        pen.Rect(drawX + 65, drawY + 321, drawX + 65 + 79 * pen.Var(GiveUp), drawY + 351);
        pen.Sprite(GameSprite::menu_spr, BAR_FRAME, drawX, drawY);
        if (!Below(pen.Var(GiveUp), 1)) pen.Sprite(GameSprite::menu_spr, BAR_FULL, drawX, drawY);
    } else {
        pen.Sprite(GameSprite::menu_spr, FOOT + pen.Var(BackGlow), drawX, drawY);
    }
    pen.SpriteExt(GameSprite::menu_spr, BACK_OVERLAY + pen.Var(BackGlow), drawX, drawY, 1, 1, WHITE, pen.Var(BackAlpha));
    if (!running())
        pen.Sprite(GameSprite::menu_spr, std::ceil(FOOT_LABEL + 3 * pen.Var(BackAlpha)), drawX, drawY);
}
}  // namespace MenuDraw
