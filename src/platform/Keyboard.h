// The keyboard as the system sees it now, beside the window's events.
#pragma once

// True while the key (a virtual-key code; 0xA0..0xA5 name the left and right
// Shift, Control and Alt) is down according to the keyboard state.
bool Platform_IsKeyDown(int vk);
bool Platform_GetNumLock();
void Platform_SetNumLock(bool on);
// Puts a key-down or key-up event for the key into the window's event queue,
// as if it had been typed.
void Platform_SendKey(int vk, bool up);
