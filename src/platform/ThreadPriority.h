// Scheduling priority of the calling thread.
#pragma once

// 0 below normal, 1 normal, 2 time critical; any other value changes
// nothing. Returns false when the system refused the change.
bool Platform_SetThreadPriority(int priority);
