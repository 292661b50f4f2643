// Process-wide global objects, built in one fixed order at start-up and torn
// down in reverse at exit (never by C++ static initialisation order).
#pragma once

// Starts the memory manager, then constructs every registered global object
// in its order. Runs once per process; later calls do nothing.
void Globals_StartUp();
