// The report of a machine stack overflow while game code runs.
#pragma once

// Guards the calling thread (the main thread, where game code runs): an
// overflow of its stack is reported and ends the process with exit code 1.
void Runner_InstallStackOverflowGuard();
// The report: headless, the fatal runtime error "Stack overflow detected - "
// with the name of the code that was running; otherwise a message with that
// name under the heading "Stack overflow...".
void Runner_ReportStackOverflow();
