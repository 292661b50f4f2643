// The tooltip state and the scripts that write it. While the interface
// draws an element it calls a zone with the element's rectangle and texts;
// a zone that holds the mouse writes its texts into the state, the last one
// of the frame winning. The ToolTip widget empties the state at the start
// of each step and draws what the frame left in it, over everything else.
#include <algorithm>

#include "game/ui/Tooltips.h"
#include "game/ui/UiCommon.h"

namespace {
constexpr double DEBUG_LEVEL_ZONES = 2, OVERLAY_ALPHA = 0.2;
constexpr double FADE_START = 15, FADE_STEPS = 15, FADE_END = 30;
constexpr double CURSOR_PRIORITY_ITEM = 1;

// The runtime's value comparison: reals within the epsilon count as equal.
bool AtLeast(double a, double b) {
    return a > b || Ui::Equal(a, b);
}
bool Below(double a, double b) {
    return a < b && !Ui::Equal(a, b);
}

bool MouseIn(CInstance* self, double x, double y, double w, double h) {
    const double mx = BuiltinReal(self, BuiltinVar::mouse_x.id),
                 my = BuiltinReal(self, BuiltinVar::mouse_y.id);
    return AtLeast(mx, x) && AtLeast(my, y) && AtLeast(x + w, mx) && Below(my, y + h);
}

void Overlay(CInstance* self, CInstance* other, double colour, double x, double y, double w, double h) {
    Ui::SetColour(self, other, colour);
    Ui::SetAlpha(self, other, OVERLAY_ALPHA);
    CallBuiltin(self, other, Fn::draw_rectangle, x, y, x + w - 1, y + h - 1, 0);
    Ui::SetAlpha(self, other, 1);
}

bool Debugging() {
    return AtLeast(GlobalReal(GameVar::DebugMode), DEBUG_LEVEL_ZONES);
}

// Writes the text, the title and the subtitles: the optional fields start at
// argument `first`; a text not passed is the empty string, a colour white.
void WriteFull(int32_t argc, RValue** args, int32_t first) {
    using namespace GameVar;
    const LocalValue empty(""), white(Ui::WHITE);
    auto field = [&](int32_t k, const LocalValue& unset) {
        return first + k < argc ? LocalValue(*args[first + k]) : LocalValue(unset);
    };
    SetGlobal(Tooltip, *args[0]);
    SetGlobal(ToolTipName, field(0, empty));
    SetGlobal(ToolTipNameColour, field(1, white));
    for (int32_t k = 0; k < 3; ++k) {
        SetElement(Global(ToolTipSubTitle), 0, k, field(2 + 2 * k, empty));
        SetElement(Global(ToolTipSubTitleColour), 0, k, field(3 + 2 * k, white));
    }
}

void ShowItemCursor(CInstance* self, CInstance* other) {
    LocalValue cursor(GameSprite::cursor_item_spr), priority(CURSOR_PRIORITY_ITEM), ignored;
    RValue* args[] = {&cursor, &priority};
    tsl_Script_SetCursor(self, other, &ignored, 2, args);
    const double wx = CallBuiltin(self, other, Fn::window_mouse_get_x).Real();
    const double wy = CallBuiltin(self, other, Fn::window_mouse_get_y).Real();
    const double ww = CallBuiltin(self, other, Fn::window_get_width).Real();
    const double wh = CallBuiltin(self, other, Fn::window_get_height).Real();
    Ui::DrawSprite(self, other, GameSprite::cursor_item_spr, 1,
                   Ui::View(self, BuiltinVar::view_xview) + wx / ww * Ui::View(self, BuiltinVar::view_wview),
                   Ui::View(self, BuiltinVar::view_yview) + wy / wh * Ui::View(self, BuiltinVar::view_hview));
}

void WriteSimple(CInstance* self, CInstance* other, const RValue& text) {
    SetGlobal(GameVar::Tooltip, text);
    SetGlobal(GameVar::SimpleTooltip, 1.0);
    ShowItemCursor(self, other);
}

void FullZone(CInstance* self, CInstance* other, int32_t argc, RValue** args, bool overlay) {
    const double x = Value_ToReal(args[1]), y = Value_ToReal(args[2]), w = Value_ToReal(args[3]),
                 h = Value_ToReal(args[4]);
    if (overlay) Overlay(self, other, Ui::RED, x, y, w, h);
    if (MouseIn(self, x, y, w, h)) WriteFull(argc, args, 5);
}
}  // namespace

void Tooltips_Reset() {
    using namespace GameVar;
    SetGlobal(ToolTipName, "");
    SetGlobal(ToolTipNameColour, Ui::WHITE);
    SetGlobal(Tooltip, "");
    for (int32_t k = 0; k < 3; ++k) SetElement(Global(ToolTipSubTitle), 0, k, "");
    for (int32_t k = 0; k < 3; ++k) SetElement(Global(ToolTipSubTitleColour), 0, k, Ui::WHITE);
    SetGlobal(SimpleTooltip, 0.0);
}

// (text, x, y, w, h [, name, nameColour, sub0, sub0Colour, sub1, sub1Colour, sub2, sub2Colour])
RValue* tsl_Script_TooltipZone(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                               RValue** args) {
    StackTraceScope trace("tsl_Script_TooltipZone", 1);
    ScriptResult_Begin(result);
    FullZone(self, other, argc, args, Debugging());
    return result;
}

// As TooltipZone, with its red rectangle drawn at any debug level.
RValue* tsl_Script_DebugTooltipZone(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                    RValue** args) {
    StackTraceScope trace("tsl_Script_DebugTooltipZone", 1);
    ScriptResult_Begin(result);
    FullZone(self, other, argc, args, true);
    return result;
}

// (text, x, y, w, h): the simple style, and the item cursor.
RValue* tsl_Script_SimpleTooltipZone(CInstance* self, CInstance* other, RValue* result, int32_t,
                                     RValue** args) {
    StackTraceScope trace("tsl_Script_SimpleTooltipZone", 1);
    ScriptResult_Begin(result);
    const double x = Value_ToReal(args[1]), y = Value_ToReal(args[2]), w = Value_ToReal(args[3]),
                 h = Value_ToReal(args[4]);
    if (Debugging()) Overlay(self, other, Ui::DARK_RED, x, y, w, h);
    trace.SetLine(3);
    if (MouseIn(self, x, y, w, h)) WriteSimple(self, other, *args[0]);
    return result;
}

// (text [, name, nameColour, sub0, sub0Colour, sub1, sub1Colour, sub2, sub2Colour])
RValue* tsl_Script_ForceTooltip(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_ForceTooltip", 1);
    ScriptResult_Begin(result);
    WriteFull(argc, args, 1);
    return result;
}

// (text)
RValue* tsl_Script_ForceSimpleTooltip(CInstance* self, CInstance* other, RValue* result, int32_t,
                                      RValue** args) {
    StackTraceScope trace("tsl_Script_ForceSimpleTooltip", 1);
    ScriptResult_Begin(result);
    WriteSimple(self, other, *args[0]);
    return result;
}

void tsl_Object_ToolTip_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_ToolTip_Create_0", 1);
    SetGlobal(GameVar::SimpleTooltip, 0.0);
    Tooltips_Reset();
    SetSlotReal(self, GameVar::ToolTipTime, 0);
}

void tsl_Object_ToolTip_Step_1(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_ToolTip_Step_1", 1);
    Tooltips_Reset();
    SetBuiltinReal(self, BuiltinVar::depth.id, -9 - BuiltinReal(self, BuiltinVar::room_height.id));
}

void tsl_Object_ToolTip_Draw_73(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_ToolTip_Draw_73", 1);
    CInstance* widget = self;
    for (WithLoop with(self, other, GameObject::ScrollCastingCursor); with.Next();) SetGlobal(Tooltip, "");

    trace.SetLine(2);
    auto checkMB = [&](double button) {
        LocalValue b(button), r;
        RValue* args[] = {&b};
        tsl_Script_CheckMB(self, other, &r, 1, args);
        return r.Real();
    };
    if (!(Ui::Equal(checkMB(1), -1) && Ui::Equal(checkMB(2), -1))) SetSlotReal(widget, ToolTipTime, 0);

    trace.SetLine(3);
    const LocalValue text(Global(Tooltip));
    if (Value_Kind(&text) == VALUE_STRING && Ui::StringOf(text).empty()) {
        SetSlotReal(widget, ToolTipTime, 0);
        return;
    }
    const double fullscreen = GlobalReal(Fullscreen);
    if (GlobalReal(SimpleTooltip) > 0.5) {
        const double mx = Ui::View(self, BuiltinVar::view_xview) +
                          CallBuiltin(self, other, Fn::window_mouse_get_x).Real() / (fullscreen + 2) + 5;
        const double my = Ui::View(self, BuiltinVar::view_yview) +
                          CallBuiltin(self, other, Fn::window_mouse_get_y).Real() / (fullscreen + 2) + 5;
        Tooltips_DrawSimple(self, other, text, mx, my);
    } else {
        Ui::SetAlpha(self, other, std::max(SlotReal(widget, ToolTipTime) - FADE_START, 0.0) / FADE_STEPS);
        Tooltips_DrawFull(self, other);
        Ui::SetAlpha(self, other, 1);
    }
    trace.SetLine(6);
    if (SlotReal(widget, ToolTipTime) < FADE_END)
        SetSlotReal(widget, ToolTipTime, SlotReal(widget, ToolTipTime) + 1);
}
