// The runner's side of the profiler: its set-up for a run and the
// "-profiledump" text report.
#pragma once

// Sets the profiler up for the run: in dump mode with "-profiledump FILE N"
// (a bare file name is placed in the save area), else switched off until
// the debugger link enables it.
void Profiler_StartRun();
// Rewrites the report file: the game file and platform, the frame totals,
// then one row per distinct call (all call paths of it merged), largest
// total time first.
void Profiler_Dump();
// The report at exit, when the run is in dump mode.
void Profiler_FinalDump();
