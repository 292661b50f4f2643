#include "builtins/DsBuiltins.h"
#include "builtins/Registrars.h"
#include "builtins/SpriteBuiltins.h"
#include "builtins/StringBuiltins.h"

void Math_RegisterBuiltins() {
    RandomBuiltins_Register();
    MathBuiltins_Register();
    StringBuiltins_Register();
    ArrayBuiltins_Register();
}

void Misc_RegisterBuiltins() {
    DateBuiltins_Register();
}

void Builtins_FillFamilies(BuiltinFamilies* families) {
    families->math = Math_RegisterBuiltins;
    families->misc = Misc_RegisterBuiltins;
    families->dataStructures = DS_RegisterFunctions;
    families->resources = Resource_RegisterBuiltins;
}
