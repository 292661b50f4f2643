#include "vm/Services.h"

#include "core/Console.h"
#include "core/ErrorReport.h"
#include "vm/Limits.h"
#include "vm/Room.h"

GameInfo g_GameInfo = {false, false, false, false, false, 0, 0, "Made with Tessarine: Davuri", ""};
RunnerServices g_RunnerServices;
ResourceServices g_ResourceServices;
GraphicsServices g_GraphicsServices;
InputServices g_InputServices;
PhysicsServices g_PhysicsServices;
CollisionServices g_CollisionServices;
ScriptServices g_ScriptServices;
RunState g_RunState = {0, 0, 0, -1, -1, 0, false};
VmCounters g_VmCounters;

CRoom* g_CurrentRoom = nullptr;
int32_t g_CurrentRoomIndex = -1;
int32_t g_PendingRoom = -1;

void Vm_ReportError(const char* message, bool abort) { Error_GetHooks()->reportError(message, abort); }

void Vm_ShowError(const char* message, bool abort) {
    if (g_RunnerServices.showError)
        g_RunnerServices.showError(message, abort);
    else
        Error_GetHooks()->reportError(message, abort);
}

tagIConsole* Vm_TraceConsole() {
    return g_RunnerServices.traceConsole ? g_RunnerServices.traceConsole : g_DebugConsole;
}
