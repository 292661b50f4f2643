// The names of key codes as the player reads them: keyboard keys by their
// virtual-key codes, the mouse buttons by the binder's codes -2 and -3.
#include <cmath>
#include <string>

#include "game/ui/UiCommon.h"

namespace {
constexpr double MOUSE_LEFT = -2, MOUSE_RIGHT = -3;

struct KeyName {
    int32_t code;
    const char* full;
    const char* brief;
};

constexpr KeyName KEY_NAMES[] = {
    {8, "Backspace", "Bcksp"},
    {9, "Tab", "Tab"},
    {13, "Enter", "Entr"},
    {16, "Shift", "Shft"},
    {17, "Control", "Ctrl"},
    {18, "Alt", "Alt"},
    {19, "Pause", "Paus"},
    {20, "Caps Lock", "Caps"},
    {27, "Escape", "Esc"},
    {32, "Space", "Spc"},
    {33, "Page Up", "Pg Up"},
    {34, "Page Down", "Pg Dn"},
    {35, "End", "End"},
    {36, "Home", "Home"},
    {37, "Left", "Lft"},
    {38, "Up", "Up"},
    {39, "Right", "Rht"},
    {40, "Down", "Dwn"},
    {44, "Printscreen", "Prtscr"},
    {45, "Insert", "Ins"},
    {46, "Delete", "Del"},
    {91, "Win", "Win"},
    {106, "Numpad *", "Nmp*"},
    {107, "Numpad +", "Nmp+"},
    {109, "Numpad -", "Nmp-"},
    {110, "Numpad .", "Nmp."},
    {111, "Numpad /", "Nmp/"},
    {144, "Num Lock", "NmLk"},
    {160, "Left Shift", "Shft"},
    {161, "Right Shift", "Shft"},
    {162, "Left Control", "Ctrl"},
    {163, "Right Control", "Ctrl"},
    {164, "Left Alt", "Alt"},
    {165, "Right Alt", "Alt"},
    {186, ";", ";"},
    {187, "+", "+="},
    {188, ",", ","},
    {189, "-", "-"},
    {190, ".", "."},
    {191, "/", "/"},
    {192, "`", "`"},
    {219, "[", "["},
    {220, "\\", "\\"},
    {221, "]", "]"},
    {222, "'", "'"},
};
constexpr int32_t NUMPAD_0 = 96, NUMPAD_9 = 105, F1 = 112, F12 = 123;

std::string Name(CInstance* self, CInstance* other, const RValue& key, bool brief) {
    if (Ui::IsNumberEqual(key, MOUSE_LEFT)) return brief ? "Mb Lft" : "Mouse Left";
    if (Ui::IsNumberEqual(key, MOUSE_RIGHT)) return brief ? "Mb Rht" : "Mouse Right";
    const double code = std::trunc(Ui::Real(key));
    for (const KeyName& k : KEY_NAMES)
        if (code == k.code) return brief ? k.brief : k.full;
    if (code >= NUMPAD_0 && code <= NUMPAD_9)
        return (brief ? "Nmp" : "Numpad ") + std::to_string(int32_t(code) - NUMPAD_0);
    if (code >= F1 && code <= F12) return "F" + std::to_string(int32_t(code) - F1 + 1);
    LocalValue c = CallBuiltin(self, other, Fn::chr, code);
    return Ui::StringOf(c);
}
}  // namespace

RValue* tsl_Script_key_to_string(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_key_to_string", 1);
    ScriptResult_Begin(result);
    Value_SetString(result, Name(self, other, *args[0], false).c_str());
    return result;
}

// At most six characters: the HUD's key labels.
RValue* tsl_Script_key_to_string_short(CInstance* self, CInstance* other, RValue* result, int32_t,
                                       RValue** args) {
    StackTraceScope trace("tsl_Script_key_to_string_short", 1);
    ScriptResult_Begin(result);
    Value_SetString(result, Name(self, other, *args[0], true).c_str());
    return result;
}
