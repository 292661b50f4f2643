// The colour names of the speech-bubble mark-up, each with the face colour of
// its letters and the colour of their drop shadow, and the two-colour text
// itself: a face over a shadow one pixel right and down.
#include <cstring>

#include "game/ui/TextColours.h"

namespace {
struct ColourName {
    const char* name;
    double main, sub;
};

// Matched whole and exactly, in this order; no match is the default.
constexpr ColourName COLOUR_NAMES[] = {
    {"c_default", Ui::WHITE, Ui::BLACK}, {"c_red", 255, 128},
    {"c_green", 65280, 32768},           {"c_blue", 16776960, 16711680},
    {"c_link", 16711680, 16711680},
};

const ColourName& Find(const RValue& name) {
    if (Value_Kind(&name) == VALUE_STRING)
        for (const ColourName& c : COLOUR_NAMES)
            if (std::strcmp(Value_GetStringText(&name), c.name) == 0) return c;
    return COLOUR_NAMES[0];
}
}  // namespace

double TextColours_Main(const RValue& name) {
    return Find(name).main;
}
double TextColours_Sub(const RValue& name) {
    return Find(name).sub;
}

void TextColours_DrawSpecial(CInstance* self, CInstance* other, double x, double y, const RValue& text,
                             double main, double sub) {
    const double alpha = Ui::Alpha(self, other);
    Ui::SetColour(self, other, sub);
    Ui::SetAlpha(self, other, alpha * 0.75);
    CallBuiltin(self, other, Fn::draw_text, x + 1, y + 1, text);
    Ui::SetAlpha(self, other, alpha);
    Ui::SetColour(self, other, main);
    CallBuiltin(self, other, Fn::draw_text, x, y, text);
}

RValue* tsl_Script_StringToMainColour(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_StringToMainColour", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, TextColours_Main(*args[0]));
    return result;
}

RValue* tsl_Script_StringToSubColour(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_StringToSubColour", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, TextColours_Sub(*args[0]));
    return result;
}

// (x, y, text, main, sub)
RValue* tsl_Script_DrawSpecialText(CInstance* self, CInstance* other, RValue* result, int32_t,
                                   RValue** args) {
    StackTraceScope trace("tsl_Script_DrawSpecialText", 1);
    ScriptResult_Begin(result);
    TextColours_DrawSpecial(self, other, Value_ToReal(args[0]), Value_ToReal(args[1]), *args[2],
                            Value_ToReal(args[3]), Value_ToReal(args[4]));
    return result;
}
