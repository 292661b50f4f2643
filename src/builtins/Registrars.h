// The registrars of the built-in families of this area, one per file, and
// the family registrars that the start-up's InitTSLFunctions runs (each
// family runs its files' registrars in a fixed order, so the built-in table
// has the same indices on every start).
#pragma once

#include "vm/BuiltinFunction.h"

void RandomBuiltins_Register();
void MathBuiltins_Register();
void ArrayBuiltins_Register();
void MotionBuiltins_Register();
void CollisionBuiltins_Register();
void InstanceBuiltins_Register();
void ActivationBuiltins_Register();
void RoomBuiltins_Register();
void EventBuiltins_Register();
void DateBuiltins_Register();
void DebugBuiltins_Register();
void WindowPlatformBuiltins_Register();
void GameSpeedBuiltins_Register();
void ActionBuiltins_Register();
void MotionPlanningBuiltins_Register();
void SaveGameBuiltins_Register();
void SaveGameActions_Register();

// "Game..": motion, collision, instances, activation, rooms, motion planning.
void Game_RegisterBuiltins();
// "Math..": random numbers, maths, conversions, arrays.
void Math_RegisterBuiltins();
// "Action..": the legacy actions.
void Action_RegisterBuiltins();
// "Misc..": events, variables, alarms, debugging, window handles, priority,
// title and clipboard, dates, game speed.
void Misc_RegisterBuiltins();
// "HighScore..": the highscore table of the run pass and the dialog rows.
void HighScore_Start();

// Fills the families this area provides; the others stay as they were.
void Builtins_FillFamilies(BuiltinFamilies* families);
