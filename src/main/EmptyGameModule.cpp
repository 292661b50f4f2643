// The empty game module of marrowen-runner: no built-in data file and no
// compiled code. Events and scripts of the data file it plays find no
// routine and do nothing.
#include "vm/GameLink.h"

GameLink* GameLink_Fill(GameLink* link) {
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}
