// Boolean objects: Boolean.prototype, the Boolean constructor and the two
// methods, which know a Boolean object by its class name.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

void JS_Boolean_Init();
void JS_Boolean_prototype_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Boolean_prototype_valueOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
