#include <sys/resource.h>

#include "platform/PlatformWindow.h"

void Platform_SetPriority(int level) {
    // Raising priority needs privileges a game does not have: those levels
    // keep the normal priority rather than fail.
    int nice = 0;
    if (level == -1) nice = 5;
    else if (level == -2) nice = 10;
    else if (level == -3) nice = 19;
    setpriority(PRIO_PROCESS, 0, nice);
}
