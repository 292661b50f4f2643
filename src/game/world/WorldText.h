// Texts the world writes: values in the runtime's `string` form, joined and
// shown on the debug console or handed to the announcer.
#pragma once

#include <initializer_list>
#include <string>

#include "core/RValue.h"

class CInstance;

// A value as the built-in `string` gives it (148 -> "148", a text as it is).
std::string WorldText_Of(CInstance* self, CInstance* other, const RValue& v);
// Joins the pieces and writes them to the debug console.
void WorldText_Show(CInstance* self, CInstance* other, std::initializer_list<std::string> pieces);
