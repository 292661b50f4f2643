// The string built-ins (chr, ord, string_*), registered by the maths family.
#pragma once

void StringBuiltins_Register();
