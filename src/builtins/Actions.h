// What the legacy actions ask of the runner beyond the execution core.
#pragma once

// Draws and presents the whole frame, then begins a new one (action_sleep
// with redraw); installed by the runner, null without a window.
extern void (*g_ActionRedrawFrame)();
