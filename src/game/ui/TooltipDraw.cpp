// The two tooltip boxes: the full tooltip beside the mouse (a title, three
// subtitles and a wrapped body, each ringed by a dark outline two pixels
// wide) and the simple one-text box.
#include <algorithm>
#include <cmath>

#include "game/ui/TextColours.h"
#include "game/ui/Tooltips.h"
#include "game/ui/UiCommon.h"

namespace {
constexpr double TILE = 6, OUTLINE_COLOUR = 21 + 21 * 256 + 21 * 65536;
constexpr double SIDE_MARGIN_TEST = 210, SIDE_MARGIN_PLACE = 206;

bool Empty(const RValue& v) {
    return Value_Kind(&v) == VALUE_STRING && Ui::StringOf(v).empty();
}
double Width(CInstance* self, CInstance* other, const RValue& v) {
    return CallBuiltin(self, other, Fn::string_width, v).Real();
}
double Height(CInstance* self, CInstance* other, const RValue& v) {
    return CallBuiltin(self, other, Fn::string_height, v).Real();
}
void Text(CInstance* self, CInstance* other, double x, double y, const RValue& v) {
    CallBuiltin(self, other, Fn::draw_text, x, y, v);
}
}  // namespace

void Tooltips_DrawFull(CInstance* self, CInstance* other) {
    using namespace GameVar;
    using namespace Ui;
    const LocalValue title(Global(ToolTipName)), titleColour(Global(ToolTipNameColour)),
        body(Global(Tooltip));
    LocalValue sub[3], subColour[3];
    for (int32_t k = 0; k < 3; ++k) {
        sub[k] = LocalValue(Element(Global(ToolTipSubTitle), 0, k));
        subColour[k] = LocalValue(Element(Global(ToolTipSubTitleColour), 0, k));
    }
    const double vx = View(self, BuiltinVar::view_xview), vy = View(self, BuiltinVar::view_yview);
    const double vw = View(self, BuiltinVar::view_wview), vh = View(self, BuiltinVar::view_hview);
    const double scale = 2 + GlobalReal(Fullscreen);

    SetFont(self, other, FONT_MAIN);
    double x = vx + CallBuiltin(self, other, Fn::window_mouse_get_x).Real() / scale + 4;
    double y = vy + CallBuiltin(self, other, Fn::window_mouse_get_y).Real() / scale + 4;
    double w = std::max(16 + Width(self, other, title) + Width(self, other, sub[0]),
                        std::min(128.0, Width(self, other, body)));
    SetFont(self, other, FONT_DAMAGE);
    w = std::min(std::max(w, Width(self, other, body)), vw / 2) + 11;
    double h = CallBuiltin(self, other, Fn::string_height_ext, body, -1, w - 8).Real() + 11;
    if (!Empty(title)) h += 16;
    if (!Empty(sub[1]) || !Empty(sub[2])) h += StringHeight(self, other, "empty");
    if (x > vx + vw - w - SIDE_MARGIN_TEST) x = vx + vw - std::ceil(w / TILE) * TILE - SIDE_MARGIN_PLACE;
    y = std::min(vy + vh - h - 8, y);
    SetSlotReal(self, DrawX, x);
    SetSlotReal(self, DrawY, y);
    SetSlotReal(self, DrawW, w);
    SetSlotReal(self, DrawH, h);

    for (double i = 0; i < w; i += TILE)
        for (double j = 0; j < h; j += TILE)
            DrawSprite(self, other, GameSprite::tooltip_spr,
                       (i > 0) + (i >= w - TILE) + 3 * ((j > 0) + (j >= h - TILE)), x + i, y + j);

    // 25 passes: the 24 outline passes in the outline colour, then the texts
    // in their own colours at the centre (the centre's turn and the last
    // turn swap places).
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const bool centreTurn = dx == 0 && dy == 0, lastTurn = dx == 2 && dy == 2;
            const double ox = centreTurn ? 2 : lastTurn ? 0 : dx, oy = centreTurn ? 2 : lastTurn ? 0 : dy;
            const bool final = lastTurn;
            double addY = 0;
            if (!final) SetColour(self, other, OUTLINE_COLOUR);
            SetFont(self, other, FONT_MAIN);
            if (final) SetColour(self, other, Real(titleColour));
            Text(self, other, x + ox + 6, y + oy + 4, title);
            SetFont(self, other, FONT_DAMAGE);
            addY += Empty(title) ? -4 : 8;
            if (final) SetColour(self, other, Real(subColour[1]));
            Text(self, other, x + ox + 6, y + oy + addY + Height(self, other, sub[1]), sub[1]);
            CallBuiltin(self, other, Fn::draw_set_halign, ALIGN_RIGHT);
            if (final) SetColour(self, other, Real(subColour[0]));
            Text(self, other, x + ox + w - 5, y + oy + 6, sub[0]);
            if (final) SetColour(self, other, Real(subColour[2]));
            Text(self, other, x + ox + w - 5, y + oy + addY + Height(self, other, sub[2]), sub[2]);
            CallBuiltin(self, other, Fn::draw_set_halign, ALIGN_LEFT);
            if (!Empty(title)) addY += 8;
            if (!Empty(sub[1]) || !Empty(sub[2]))
                addY += std::max(Height(self, other, sub[2]), Height(self, other, sub[1]));
            if (final) SetColour(self, other, LIGHT_GREY);
            CallBuiltin(self, other, Fn::draw_text_ext, x + ox + 6, y + oy + addY + 8, body, -1, w - 8);
            SetSlotReal(self, AddY, addY);
        }
}

void Tooltips_DrawSimple(CInstance* self, CInstance* other, const RValue& text, double x, double y) {
    using namespace Ui;
    SetFont(self, other, FONT_DAMAGE);
    const double tw = Width(self, other, text), th = Height(self, other, text);
    const double w = std::ceil(tw / TILE) + 1, h = std::ceil(th / TILE) + 1;
    const double right = View(self, BuiltinVar::view_xview) + View(self, BuiltinVar::view_wview);
    if (x + TILE * w + 4 > right) x = right - TILE * w - 4;
    for (double i = 0; i < w; ++i)
        for (double j = 0; j < h; ++j) {
            const double column = i == 0 ? 0 : i == w - 1 ? 2 : 1, row = j == 0 ? 0 : j == h - 1 ? 2 : 1;
            DrawSprite(self, other, GameSprite::speech_box_spr, column + 3 * row, x + TILE * i, y + TILE * j);
        }
    TextColours_DrawSpecial(self, other, x + (TILE * w - tw) / 2, y + (TILE * h - th) / 2, text, WHITE,
                            OUTLINE_COLOUR);
}

RValue* tsl_Script_DrawToolTip(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_DrawToolTip", 1);
    ScriptResult_Begin(result);
    Tooltips_DrawFull(self, other);
    return result;
}

// (text, x, y)
RValue* tsl_Script_DrawSimpleTooltip(CInstance* self, CInstance* other, RValue* result, int32_t,
                                     RValue** args) {
    StackTraceScope trace("tsl_Script_DrawSimpleTooltip", 1);
    ScriptResult_Begin(result);
    Tooltips_DrawSimple(self, other, *args[0], Value_ToReal(args[1]), Value_ToReal(args[2]));
    return result;
}
