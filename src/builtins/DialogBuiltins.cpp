// The interaction family's dialog rows: messages, questions and text input
// (modal and asynchronous), the error report, the highscore built-ins with
// draw_highscore, and the splash, show and message-styling built-ins that
// have nothing to show on this platform.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "builtins/DialogBuiltins.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/Highscores.h"
#include "builtins/InputDialogs.h"
#include "core/String.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/StringUtf8.h"
#include "input/InputState.h"
#include "input/InteractionBuiltins.h"
#include "resources/Text.h"
#include "vm/Breakpoints.h"
#include "vm/BuiltinFunction.h"
#include "vm/DebugTags.h"
#include "vm/GameGlobals.h"
#include "vm/Services.h"

namespace {
#define DIALOG_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

// A modal dialog's span: while a debugger is connected its link is served
// from a thread of its own, since the game's loop waits for the player;
// messages and questions also leave a tag for the debugger.
class ModalDialog {
public:
    enum Tag : bool { UNTAGGED = false, TAGGED = true };
    explicit ModalDialog(Tag tag) : served(Debug_IsConnected()) {
        if (!served) return;
        if (tag && g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_USER, "Show modal dialog");
        if (g_DebuggerLink.startDialogService) g_DebuggerLink.startDialogService();
    }
    ~ModalDialog() {
        if (served && g_DebuggerLink.stopDialogService) g_DebuggerLink.stopDialogService();
    }
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

private:
    bool served;
};

DIALOG_BUILTIN(F_ShowMessage) {
    const std::string text = Dialog_ShownText(args, argc, 0);
    {
        ModalDialog modal(ModalDialog::TAGGED);
        Platform_ShowMessage(text.c_str());
    }
    IO_Clear();
}
DIALOG_BUILTIN(F_ShowQuestion) {
    const std::string text = Dialog_ShownText(args, argc, 0);
    bool yes;
    {
        ModalDialog modal(ModalDialog::TAGGED);
        yes = Dialog_Question(Dialog_Caption(), text.c_str());
    }
    Value_SetReal(result, yes ? 1 : 0);
    IO_Clear();
}
DIALOG_BUILTIN(F_ShowMessageAsync) {
    Value_SetReal(result, Dialog_MessageAsync(Dialog_Caption(), Dialog_ShownText(args, argc, 0).c_str()));
    IO_Clear();
}
DIALOG_BUILTIN(F_ShowQuestionAsync) {
    Value_SetReal(result, Dialog_QuestionAsync(Dialog_Caption(), Dialog_ShownText(args, argc, 0).c_str()));
    IO_Clear();
}
DIALOG_BUILTIN(F_ShowError) {
    ArgText text(args, argc, 0);
    Vm_ReportError(text.Get(), ArgBool(args, argc, 1));
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_USER, "Show error");
}
DIALOG_BUILTIN(F_ShowInfo) {
    g_DebugConsole->Output("show_info(str) not supported\n");
    IO_Clear();
}
DIALOG_BUILTIN(F_LoadInfo) {
    g_DebugConsole->Output("load_info(str) not supported\n");
    Value_SetReal(result, 0);
}

// The modal text entry of get_string and get_integer: OK, and the typed text.
bool AskForText(const RValue* args, int32_t argc, std::string* answer) {
    ArgText prompt(args, argc, 0);
    const std::string initial = Dialog_ShownText(args, argc, 1);
    bool ok;
    {
        ModalDialog modal(ModalDialog::UNTAGGED);
        ok = Dialog_InputQuery(Dialog_Caption(), prompt.Get(), initial.c_str(), answer);
    }
    IO_Clear();
    return ok;
}
DIALOG_BUILTIN(F_GetString) {
    std::string answer;
    const bool ok = AskForText(args, argc, &answer);
    Value_SetString(result, ok ? answer.c_str() : "");
}
DIALOG_BUILTIN(F_GetInteger) {
    std::string answer;
    if (AskForText(args, argc, &answer)) Value_SetReal(result, std::strtod(answer.c_str(), nullptr));
}
DIALOG_BUILTIN(F_GetStringAsync) {
    ArgText prompt(args, argc, 0);
    Value_SetReal(result, Dialog_InputQueryAsync(Dialog_Caption(), prompt.Get(), Dialog_ShownText(args, argc, 1).c_str()));
}
DIALOG_BUILTIN(F_GetLoginAsync) {
    ArgText user(args, argc, 0), password(args, argc, 1);
    Value_SetReal(result, Dialog_LoginAsync(user.Get(), password.Get()));
}

DIALOG_BUILTIN(F_HighscoreClear) { Score_Clear(); }
DIALOG_BUILTIN(F_HighscoreAdd) {
    ArgText name(args, argc, 0);
    Score_Add(name.Get(), ArgInt(args, argc, 1));
}
DIALOG_BUILTIN(F_HighscoreAddCurrent) {
    Score_Add("DEFAULT", g_GameGlobals.score);
    IO_Clear();
}
DIALOG_BUILTIN(F_HighscoreValue) { Value_SetReal(result, Score_GetValue(ArgInt(args, argc, 0))); }
DIALOG_BUILTIN(F_HighscoreName) {
    const char* name = Score_GetName(ArgInt(args, argc, 0));
    Value_SetString(result, name ? name : "");
}
DIALOG_BUILTIN(F_HighscoreSetStrings) {
    ArgText caption(args, argc, 0), nobody(args, argc, 1), escape(args, argc, 2);
    Score_SetNobodyName(nobody.Get());
}
DIALOG_BUILTIN(F_HighscoreShow) {
    ArgInt(args, argc, 0);
    Score_ShowTable();
    IO_Clear();
}
DIALOG_BUILTIN(F_HighscoreShowExt) {
    ArgText font(args, argc, 5);
    Score_ShowTable();
    IO_Clear();
}
DIALOG_BUILTIN(F_ReadAndIgnore) {}

DIALOG_BUILTIN(F_DrawHighscore) {
    Highscore_Draw(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2), ArgInt(args, argc, 3));
}

DIALOG_BUILTIN(F_ShowMedia) {
    // Nothing is shown here: the hooks of the splash, image, video and text
    // shows report success without showing anything.
    IO_Clear();
}

template <const char* Line, int Result, bool Clear>
DIALOG_BUILTIN(F_NotShown) {
    g_DebugConsole->Output("%s", Line);
    if (Result >= 0) Value_SetReal(result, Result);
    if (Clear) IO_Clear();
}
constexpr char kMessageExt[] = "show_message_ext(str,but1,but2,but3) not impleneted\n";
constexpr char kMenu[] = "show_menu(str,default) not implemented.\n";
constexpr char kMenuPos[] = "show_menu_pos(X,Y,str,default) not implemented.\n";
constexpr char kColor[] = "get_color(def) is not implemented\n";
constexpr char kBackground[] = "message_background(back) not impleneted\n";
constexpr char kButton[] = "message_button(spr) not impleneted\n";
constexpr char kAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char kButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kMouseColor[] = "message_mouse_color(col) not impleneted\n";
constexpr char kInputColor[] = "message_input_color(col) not impleneted\n";
constexpr char kPosition[] = "message_position(x,y) not impleneted\n";
constexpr char kSize[] = "message_size(w,h)not impleneted\n";
constexpr char kCaption[] = "message_caption(show,str) not impleneted\n";
}  // namespace

std::string Dialog_ShownText(const RValue* args, int32_t argc, int32_t i) {
    if (i >= argc) return "";
    char* text = String_FromValue(&args[i]);
    if (!text) return "";
    String_ExpandHashNewlines(text);
    std::string s = text;
    Memory_Free(text);
    return s;
}

void Highscore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // In 64 bits: rectangles at the ends of the range do not overflow.
    const int64_t step = (int64_t(y2) - y1) / 10;
    int64_t y = y1;
    for (int32_t place = 1; place <= SCORE_PLACES; ++place) {
        const char* name = Score_GetName(place);
        Text_Draw(static_cast<float>(x1), static_cast<float>(y), name ? name : "", -1, -1);
        char score[256];
        std::snprintf(score, sizeof score, "%d", Score_GetValue(place));
        Text_Draw(static_cast<float>(int64_t(x2) - Text_StringWidth(score, -1, -1)), static_cast<float>(y), score, -1,
                  -1);
        y += step;
    }
}

void DialogBuiltins_RegisterRows() {
    const BuiltinRow splash[] = {
        {"splash_set_caption", F_ReadAndIgnore, 1, 1}, {"splash_set_fullscreen", F_ReadAndIgnore, 1, 1},
        {"splash_set_border", F_ReadAndIgnore, 1, 1},  {"splash_set_size", F_ReadAndIgnore, 2, 1},
        {"splash_set_adapt", F_ReadAndIgnore, 1, 1},   {"splash_set_top", F_ReadAndIgnore, 1, 1},
        {"splash_set_color", F_ReadAndIgnore, 1, 1},   {"splash_set_main", F_ReadAndIgnore, 1, 1},
        {"splash_set_scale", F_ReadAndIgnore, 1, 1},   {"splash_set_cursor", F_ReadAndIgnore, 1, 1},
        {"splash_set_interrupt", F_ReadAndIgnore, 1, 1}, {"splash_set_stop_key", F_ReadAndIgnore, 1, 1},
        {"splash_set_stop_mouse", F_ReadAndIgnore, 1, 1}, {"splash_show_video", F_ShowMedia, 2, 1},
        {"splash_show_image", F_ShowMedia, 2, 1},      {"splash_show_text", F_ShowMedia, 2, 1},
        {"show_image", F_ShowMedia, 3, 1},             {"show_video", F_ShowMedia, 3, 1},
        {"show_text", F_ShowMedia, 4, 1},
    };
    Builtin_AddRows(splash);
    const BuiltinRow rows[] = {
        {"show_message", F_ShowMessage, 1},
        {"show_question", F_ShowQuestion, 1},
        {"show_message_async", F_ShowMessageAsync, 1},
        {"show_question_async", F_ShowQuestionAsync, 1},
        {"show_error", F_ShowError, 2},
        {"show_info", F_ShowInfo, 0},
        {"load_info", F_LoadInfo, 1},
        {"highscore_show", F_HighscoreShow, 1},
        {"highscore_set_background", F_ReadAndIgnore, 1},
        {"highscore_set_border", F_ReadAndIgnore, 1},
        {"highscore_set_font", F_ReadAndIgnore, 3},
        {"highscore_set_strings", F_HighscoreSetStrings, 3},
        {"highscore_set_colors", F_ReadAndIgnore, 3},
        {"highscore_show_ext", F_HighscoreShowExt, 7},
        {"highscore_clear", F_HighscoreClear, 0},
        {"highscore_add", F_HighscoreAdd, 2},
        {"highscore_add_current", F_HighscoreAddCurrent, 0},
        {"highscore_value", F_HighscoreValue, 1},
        {"highscore_name", F_HighscoreName, 1},
        {"draw_highscore", F_DrawHighscore, 4},
        {"show_message_ext", F_NotShown<kMessageExt, 1, true>, 4},
        {"message_background", F_NotShown<kBackground, -1, false>, 1},
        {"message_button", F_NotShown<kButton, -1, false>, 1},
        {"message_alpha", F_NotShown<kAlpha, -1, false>, 1},
        {"message_text_font", F_NotShown<kTextFont, -1, false>, 4},
        {"message_button_font", F_NotShown<kButtonFont, -1, false>, 4},
        {"message_input_font", F_NotShown<kInputFont, -1, false>, 4},
        {"message_mouse_color", F_NotShown<kMouseColor, -1, false>, 1},
        {"message_input_color", F_NotShown<kInputColor, -1, false>, 1},
        {"message_position", F_NotShown<kPosition, -1, false>, 2},
        {"message_size", F_NotShown<kSize, -1, false>, 2},
        {"message_caption", F_NotShown<kCaption, -1, false>, 2},
        {"show_menu", F_NotShown<kMenu, 0, true>, 2},
        {"show_menu_pos", F_NotShown<kMenuPos, 0, true>, 4},
        {"get_integer", F_GetInteger, 2},
        {"get_integer_async", F_GetStringAsync, 2},
        {"get_string", F_GetString, 2},
        {"get_string_async", F_GetStringAsync, 2},
        {"get_login_async", F_GetLoginAsync, 2},
        {"get_color", F_NotShown<kColor, 0, true>, 1},
    };
    Builtin_AddRows(rows);
}

void DialogBuiltins_RegisterGpio() {
    Builtin_AddFunction("gpio_set", F_ReadAndIgnore, 2, 0);
    Builtin_AddFunction("gpio_clear", F_ReadAndIgnore, 1, 0);
    Builtin_AddFunction("gpio_get", F_ReadAndIgnore, 1, 0);
    Builtin_AddFunction("gpio_set_mode", F_ReadAndIgnore, 2, 0);
    Builtin_AddFunction("F_GPIO_Set_Function", F_ReadAndIgnore, 2, 0);
}

void DialogBuiltins_Install() {
    g_InteractionDialogRows = DialogBuiltins_RegisterRows;
    g_InteractionGpioRows = DialogBuiltins_RegisterGpio;
}
