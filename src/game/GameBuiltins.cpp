#include "game/GameBuiltins.h"

namespace Fn {
#define GAME_BUILTIN_DEFINE(name) BuiltinReference name = {#name, -1};
GAME_BUILTIN_TABLE(GAME_BUILTIN_DEFINE)
#undef GAME_BUILTIN_DEFINE
}  // namespace Fn

BuiltinReference** GameBuiltins_References() {
#define GAME_BUILTIN_ENTRY(name) &Fn::name,
    static BuiltinReference* references[] = {GAME_BUILTIN_TABLE(GAME_BUILTIN_ENTRY) nullptr};
#undef GAME_BUILTIN_ENTRY
    return references;
}

namespace BuiltinVar {
#define GAME_BUILTIN_VARIABLE_DEFINE(name) VariableRecord name = {#name, -1};
GAME_BUILTIN_VARIABLE_TABLE(GAME_BUILTIN_VARIABLE_DEFINE)
#undef GAME_BUILTIN_VARIABLE_DEFINE
}  // namespace BuiltinVar

VariableRecord* GameBuiltins_Variable(int32_t k) {
#define GAME_BUILTIN_VARIABLE_ENTRY(name) &BuiltinVar::name,
    static VariableRecord* records[] = {GAME_BUILTIN_VARIABLE_TABLE(GAME_BUILTIN_VARIABLE_ENTRY) nullptr};
#undef GAME_BUILTIN_VARIABLE_ENTRY
    return records[k];
}
