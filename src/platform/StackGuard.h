// Catching a machine stack overflow of the calling thread.
#pragma once

// Installs, for the calling thread, a handler that runs on a stack of its
// own when the thread overflows its stack: it calls `report` and ends the
// process with exit code 1. Any other fault goes on to the handler that was
// installed before. Installing again only replaces the report. False when
// the thread's stack could not be found or the handler not installed.
bool Platform_InstallStackOverflowGuard(void (*report)());
