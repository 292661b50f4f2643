#include "BuiltinTest.h"

#include <vector>

#include "builtins/DsBuiltins.h"
#include "builtins/Registrars.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinFunction.h"

Held::Held() : v(Value_Undefined()) {}
Held::Held(double d) : v(Value_Real(d)) {}
Held::Held(const char* text) { Value_MakeString(&v, text); v.flags = 0; }
Held::Held(const Held& other) { Value_Copy(&v, &other.v); }
Held& Held::operator=(const Held& other) {
    Value_Assign(&v, &other.v);
    return *this;
}
Held::~Held() { Value_Release(&v); }
double Held::Real() const { return Value_ToReal(const_cast<RValue*>(&v)); }
std::string Held::Text() const {
    const char* t = Value_GetStringText(&v);
    return t ? t : "";
}

void BuiltinTest::SetUp() {
    Builtin_Clear();
    Game_RegisterBuiltins();
    Math_RegisterBuiltins();
    Action_RegisterBuiltins();
    Misc_RegisterBuiltins();
    DS_RegisterFunctions();
}

void BuiltinTest::TearDown() { Builtin_Clear(); }

Held BuiltinTest::Call(const char* name, std::initializer_list<Held> args, CInstance* self, CInstance* other) {
    int32_t index = -1;
    EXPECT_TRUE(Builtin_FindFunction(name, &index)) << name;
    std::vector<RValue*> argv;
    for (const Held& a : args) argv.push_back(const_cast<RValue*>(&a.v));
    argv.push_back(nullptr);
    Held result;
    if (index >= 0)
        Builtin_CallByIndex(self, other, &result.v, static_cast<int32_t>(args.size()), index, argv.data());
    return result;
}
