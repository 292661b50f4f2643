// The side panel: the status bars' layout for this frame, the view's border
// and the panel's frame pieces, and the tab that hides and shows the panel.
#include <cmath>

#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
namespace {
constexpr double BAR_COLUMN = 124, BAR_WIDTH = 116, PANEL = 210;
constexpr int32_t BORDER = 0, UPPER_PANEL = 0, BAR_COLUMN_FRAME = 1, INVENTORY_PANEL = 2;
constexpr double TAB_KEY = 9;

// The inventory key is the Tab key: a number within the epsilon of 9.
bool InventoryKeyIsTab() {
    RValue& key = Global(GameVar::INVKEY);
    const int kind = Value_Kind(&key);
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL) return false;
    return std::fabs(Value_ToReal(&key) - TAB_KEY) <= 1e-10;
}
}  // namespace

bool StatusBarLayout(const Pen& pen, Locals&) {
    using namespace GameVar;
    pen.Set(StatusBarsY, pen.Var(DrawY) + 3);
    pen.Set(StatusBarAmount, 0);
    pen.Set(ShieldBarStart, pen.Var(StatusBarsY));
    for (int32_t k = 0; k < 4; ++k) SetElement(Slot(pen.self, Icons), 0, k, 0);
    pen.Set(BarWidth, BAR_WIDTH);
    pen.Set(BarX, pen.Var(DrawX));
    const double rightmost = pen.ViewX() + pen.ViewW() - BAR_COLUMN;
    if (pen.Var(BarX) > rightmost) pen.Set(BarX, rightmost);
    return true;
}

bool PanelFrame(const Pen& pen, Locals&) {
    using namespace GameVar;
    pen.Alpha(1);
    pen.HAlign(FA_LEFT);
    pen.Sprite(GameSprite::border_spr, BORDER, pen.ViewX(), pen.ViewY());
    pen.Sprite(GameSprite::hud_spr, UPPER_PANEL, pen.Var(DrawX), pen.Var(DrawY));
    pen.Sprite(GameSprite::hud_spr, INVENTORY_PANEL, pen.Var(DrawX), pen.Var(InventoryY));
    pen.Sprite(GameSprite::hud_spr, BAR_COLUMN_FRAME, pen.Var(BarX), pen.Var(DrawY));

    const double x = pen.ViewX() + pen.ViewW() - 23 + 23 * (pen.Var(MenuSlideIn) / PANEL);
    const double y = pen.Var(DrawY) + 125;
    LocalValue clicked;
    if (Above(pen.Var(AttributePoints), 0)) {
        const double blink = !Below(pen.Var(Flash), 1) ? 1 : 0;
        clicked = CallScript(pen.self, pen.other, GameScript::DrawButtonSprite, double(GameSprite::hud_tab_spr),
                             InventoryKeyIsTab() ? 3.0 : 9.0, x, y, blink);
    } else {
        clicked = CallScript(pen.self, pen.other, GameScript::DrawButtonSprite, double(GameSprite::hud_tab_spr),
                             InventoryKeyIsTab() ? 0.0 : 6.0, x, y);
    }
    if (clicked.Real() > 0.5) pen.Set(MenuHidden, pen.Var(MenuHidden) <= 0.5 ? 1 : 0);
    return true;
}
}  // namespace HudDraw
