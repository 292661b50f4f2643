// The script built-ins of the current INI file (ini_*).
#pragma once

// Registers the eleven ini_* built-ins in the file family's order; the file
// family's registrar calls it at their place in its list.
void Ini_RegisterBuiltins();
