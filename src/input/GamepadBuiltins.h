// The gamepad_* built-ins over the gamepad table.
#pragma once

// Registers the family, then loads the mapping database (the built-in one,
// "gamecontrollerdb.txt" from the save area or the game directory, and the
// SDL_GAMECONTROLLERCONFIG environment variable) and starts the system's
// joystick layer.
void GamepadFunctions_Register();
