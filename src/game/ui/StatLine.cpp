// One line of an item's tooltip: a statistic with the part each prefix adds
// in that prefix's colour, and the total when there is something to add up,
// e.g. Knockback: 3 +2 +1 = 6.
#include <cmath>
#include <string>

#include "game/ui/UiCommon.h"

namespace {
constexpr int32_t PREFIX_COLOUR = 13, PREFIX_HIDDEN = 26;
constexpr double HALF = 0.5;

void HalfText(CInstance* self, CInstance* other, double x, double y, const RValue& text) {
    CallBuiltin(self, other, Fn::draw_text_transformed, x, y, text, HALF, HALF, 0);
}
}  // namespace

// (item, column, text, sign, closing, force)
RValue* tsl_Script_DrawStatString(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_DrawStatString", 1);
    ScriptResult_Begin(result);
    CInstance* item = Instance_FindById(Value_ToInt32(args[0]));
    const int32_t column = Value_ToInt32(args[1]);
    const LocalValue text(*args[2]), sign(*args[3]), closing(*args[4]);
    const bool multiplying = Ui::StringOf(sign) == "x" && Value_Kind(&sign) == VALUE_STRING;
    const double left = SlotReal(self, ItemTooltipX) + 5, top = SlotReal(self, ItemTooltipY);
    HalfText(self, other, left, top, text);
    SetSlotReal(self, PX, CallBuiltin(self, other, Fn::string_width, text).Real() * HALF);
    const double start = SlotReal(self, PX);
    const double kept = CallBuiltin(self, other, Fn::draw_get_colour).Real();

    trace.SetLine(4);
    int32_t parts = 0;
    if (item && !Ui::IsNumberEqual(Element(Global(Item_Data), column, SlotInt(item, ItemID)), 0)) ++parts;
    for (int32_t i = 0; item && i < SlotReal(item, Prefixes); ++i) {
        const int32_t prefix = Value_ToInt32(&Element(Slot(item, Prefix), 0, i));
        const LocalValue v(Element(Global(Prefix_Data), column, prefix));
        if (ElementReal(Global(Prefix_Data), PREFIX_HIDDEN, prefix) > 0.5 &&
            !(SlotReal(item, Identified) > 0.5))
            continue;
        if (Ui::IsNumberEqual(v, 0)) continue;
        if (multiplying && Ui::IsNumberEqual(v, 1)) continue;
        LocalValue part, ignored;
        RValue* cleanArgs[] = {const_cast<LocalValue*>(&v)};
        tsl_Script_CleanString(self, other, &part, 1, cleanArgs);
        std::string t = Ui::StringOf(part);
        if (multiplying || Ui::Real(v) > 0) t = Ui::TextOf(self, other, sign) + t;
        Ui::SetColour(self, other, ElementReal(Global(Prefix_Data), PREFIX_COLOUR, prefix));
        HalfText(self, other, left + SlotReal(self, PX), top, LocalValue(t.c_str()));
        SetSlotReal(self, PX, SlotReal(self, PX) + Ui::StringWidth(self, other, t) * HALF);
        ++parts;
    }
    trace.SetLine(6);
    Ui::SetColour(self, other, kept);
    if ((!Ui::Equal(SlotReal(self, PX), start) && parts > 1) || std::trunc(Value_ToReal(args[5])) >= 1)
        HalfText(self, other, left + SlotReal(self, PX), top, closing);
    return result;
}
