// Maps bound to the machine: a map's JSON text in Base64 behind an
// 80-character check text derived from this machine's id, in a file of the
// save area or in a buffer. Another machine's check text, or a damaged
// body, loads as -1.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "builtins/DsBuiltins.h"

// The 80 lower-case hex characters of this machine (stable across calls).
const std::string& DS_SecureCheckText();
bool DS_SecureCheckMatches(const char* text);
// The machine id the check text is derived from; tests replace it.
extern std::string (*g_DsSecureMachineId)();

std::span<const DsBuiltinEntry> DS_SecureMapBuiltins();
