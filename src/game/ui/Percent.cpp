// A fraction as a whole percentage: 0.5 reads "50%".
#include <string>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "vm/GameApi.h"

RValue* tsl_Script_Percent(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_Percent", 1);
    ScriptResult_Begin(result);
    const double rounded = CallBuiltin(self, other, Fn::round, Value_ToReal(args[0]) * 100).Real();
    LocalValue text = CallBuiltin(self, other, Fn::string, rounded);
    const std::string out = std::string(Value_GetStringText(&text) ? Value_GetStringText(&text) : "") + "%";
    Value_SetString(result, out.c_str());
    return result;
}
