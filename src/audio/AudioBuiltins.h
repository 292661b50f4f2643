// The registrar of the legacy sound, CD and audio engine built-ins.
#pragma once

void Sound_RegisterBuiltins();
