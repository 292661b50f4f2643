// Where the running program lives.
#pragma once

#include <string>

// The absolute path of the running executable; empty when it cannot be told.
std::string Platform_ExecutablePath();
