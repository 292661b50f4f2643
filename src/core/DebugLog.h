// The debug log: a console for what only a developer needs (frame
// statistics, the platform's reasons behind a failure that is reported in
// plain words elsewhere). It writes to the "-debugoutput" file and the
// debugger link like the debug console, never to standard output.
#pragma once

class tagIConsole;

// Never null; usable from the first instruction of the process to its end.
extern tagIConsole* g_DebugLogConsole;
