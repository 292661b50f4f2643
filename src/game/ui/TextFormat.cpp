// Words and numbers written for the interface: a capital first letter, a
// number without trailing zeros, and the text-lookup hook, which answers its
// default.
#include <cmath>
#include <string>

#include "game/ui/UiCommon.h"

RValue* tsl_Script_CapitalFirstLetter(CInstance* self, CInstance* other, RValue* result, int32_t,
                                      RValue** args) {
    StackTraceScope trace("tsl_Script_CapitalFirstLetter", 1);
    ScriptResult_Begin(result);
    const LocalValue s(*args[0]);
    const double length = CallBuiltin(self, other, Fn::string_length, s).Real();
    LocalValue first =
        CallBuiltin(self, other, Fn::string_upper, CallBuiltin(self, other, Fn::string_copy, s, 1, 1));
    LocalValue rest = CallBuiltin(self, other, Fn::string_copy, s, 2, length - 1);
    Value_SetString(result, (Ui::StringOf(first) + Ui::StringOf(rest)).c_str());
    return result;
}

// (number): its `string` form without the zeros that end its decimals.
RValue* tsl_Script_CleanString(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_CleanString", 1);
    ScriptResult_Begin(result);
    std::string s = Ui::TextOf(self, other, *args[0]);
    if (Ui::IsNumberEqual(*args[0], 0)) {
        Value_SetString(result, "0");
        return result;
    }
    trace.SetLine(3);
    if (CallBuiltin(self, other, Fn::frac, *args[0]).Real() != 0)
        while (!s.empty() && s.back() == '0') s.pop_back();
    Value_SetString(result, s.c_str());
    return result;
}

// (category, key, default): the default, whatever the category and key.
RValue* tsl_Script_TranslateString(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_TranslateString", 1);
    ScriptResult_Begin(result);
    if (argc > 2) Value_Copy(result, args[2]);
    return result;
}
