// Plain copies of the game's variables taken while it runs, for tests to
// look at after the run has ended.
#pragma once

#include <string>
#include <vector>

#include "core/RValue.h"

// A value as text: a number in shortest form ("0.5", "-4"), a string
// quoted ("\"CON\""), other kinds by their kind name in angle brackets.
std::string GameState_Text(const RValue& v);

// A script array, [row][column]; a value that is not an array gives no rows.
using GameTable = std::vector<std::vector<std::string>>;
GameTable GameState_Table(const RValue& v);

// A game variable's slot by its name; -1 when the game has no such variable.
int32_t GameState_SlotOf(const char* name);
