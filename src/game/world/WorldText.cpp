#include "game/world/WorldText.h"

#include "core/ValueConvert.h"
#include "game/GameBuiltins.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

std::string WorldText_Of(CInstance* self, CInstance* other, const RValue& v) {
    LocalValue text = CallBuiltin(self, other, Fn::string, v);
    const char* s = Value_GetStringText(&text);
    return s ? s : "";
}

void WorldText_Show(CInstance*, CInstance*, std::initializer_list<std::string> pieces) {
    std::string line;
    for (const std::string& p : pieces) line += p;
    LocalValue message(line.c_str());
    Debug_ShowMessage(&message);
}
