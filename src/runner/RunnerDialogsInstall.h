// Which dialogs the run shows: the desktop's for a game with a window, the
// headless answers otherwise (and in tests), and the out-of-memory handler.
#pragma once

#include <cstddef>

// The error box and the message box of the runner go through the dialog
// provider too.
void Runner_InstallDialogs(bool desktop);

// Allocation failures end the process: "Out of Memory allocating %zu
// bytes" on standard output and exit code -1, after a message box unless
// the run is headless.
void OutOfMemory_Handler(size_t size);
void OutOfMemory_Install();
