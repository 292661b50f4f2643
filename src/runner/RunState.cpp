#include "runner/RunState.h"

#include <thread>

#include "gfx/Window.h"

uint8_t Run_State = 0;
uint8_t Run_QuitReceived = 0;
uint8_t Run_Paused = 0;
bool Run_DebuggerWait = false;
uint8_t Run_DrawEnabled = 1;

namespace {
std::thread::id s_MainThread;
}  // namespace

void Run_SetMainThread() { s_MainThread = std::this_thread::get_id(); }
bool Run_IsMainThread() { return std::this_thread::get_id() == s_MainThread; }

void Run_PostQuit() { g_WindowState.quit = true; }

int Run_ProcessMessages() {
    if (!Run_IsMainThread()) return 0;
    if (!Window_ProcessMessages()) {
        Run_State = 0;
        Run_QuitReceived = 1;
    }
    return 0;
}
