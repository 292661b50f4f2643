// The run state of the main loop and the message pump.
//
// The window's events reach the game through `Run_ProcessMessages`, which
// the main loop calls once a frame and the frame wait calls while it waits.
// A quit (the window closed, an aborting error, `Run_PostQuit`) is acted on
// by the pump: the run state drops to 0 and the main loop ends.
#pragma once

#include <cstdint>

// 0 stopped, 1 running: the main loop runs while it is 1.
extern uint8_t Run_State;
// Set when the pump met the quit (the debugger's wait loops read it).
extern uint8_t Run_QuitReceived;
// Set while the debugger holds the game; the tick does not step.
extern uint8_t Run_Paused;
// Set when the debugger link is to be waited for: the first room is not
// entered until the debugger resumes the game.
extern bool Run_DebuggerWait;
// 0 suppresses the Draw stage and presenting frames (draw_enable_drawevent).
extern uint8_t Run_DrawEnabled;

// Pumps every pending event of the main thread's window through the window
// procedure; returns at once on any other thread.
int Run_ProcessMessages();
// Posts the quit (as a closed window does); the pump acts on it.
void Run_PostQuit();
// The thread that runs the game (set by the entry point).
void Run_SetMainThread();
bool Run_IsMainThread();
