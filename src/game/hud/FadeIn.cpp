// The view fades in at the start of a run: the cover over the whole view
// loses a hundredth of its opacity every drawn frame.
#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
bool FadeIn(const Pen& pen, Locals&) {
    using namespace GameVar;
    constexpr int32_t COVER = 1;
    if (Above(pen.Var(FadeInBox), 0))
        pen.Set(FadeInBox, pen.Var(FadeInBox) - 0.01);
    else
        pen.Set(FadeInBox, 0);
    pen.Alpha(pen.Var(FadeInBox));
    pen.Sprite(GameSprite::border_spr, COVER, pen.ViewX(), pen.ViewY());
    pen.Alpha(1);
    return true;
}
}  // namespace HudDraw
