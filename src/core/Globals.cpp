#include "core/Globals.h"

void Globals_StartUp() {}
