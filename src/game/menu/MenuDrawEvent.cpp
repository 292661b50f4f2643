// The menu's draw-end event: every frame, its sections in a fixed order. The
// sections share the drawing state (font, colour, alignment, alpha): one that
// does not set it draws with what the previous one left.
#include "game/GameCode.h"
#include "game/menu/MenuDraw.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
void PanelBackground(const Pen& pen) {
    pen.Sprite(GameSprite::menu_spr, 0, pen.Var(GameVar::DrawX), pen.Var(GameVar::DrawY));
    pen.Alpha(pen.Var(GameVar::RaceMenuAlpha));
}
}  // namespace MenuDraw

// The sections of the race description, skill list, class statistics,
// community link, settings and key-binding pages are not built yet (see
// docs/limits.md); the menu's column background, which the first of them
// draws for every frame, is.
void tsl_Object_Menu_Draw_73(CInstance* self, CInstance* other) {
    using namespace MenuDraw;
    StackTraceScope trace("tsl_Object_Menu_Draw_73", 5);
    const Pen pen{self, other};
    Frame(pen);
    trace.SetLine(32);
    Pickers(pen);
    trace.SetLine(211);
    PanelBackground(pen);
    trace.SetLine(404);
    MainButtons(pen);
    trace.SetLine(471);
    if (pen.Var(GameVar::PlayDropDown) > 0) CreationInput(pen);
    trace.SetLine(524);
    BottomButton(pen);
    trace.SetLine(757);
    pen.Alpha(1);
    trace.SetLine(763);
    LoadingAndRunStart(pen);
    trace.SetLine(826);
    if (pen.Var(GameVar::FadeIn) <= 1 && pen.Var(GameVar::ShowDeathScreen) > 0.5) DeathScreen(pen);
    trace.SetLine(969);
    EndScreenFadeOut(pen);
    trace.SetLine(980);
    if (pen.Var(GameVar::FadeIn) <= 1 && SlotInt(self, GameVar::ShowVictoryScreen) > 0 &&
        pen.Var(GameVar::PlayDropDown) <= 0 && pen.Var(GameVar::OptionsRise) <= 0)
        VictoryScreen(pen);
}
