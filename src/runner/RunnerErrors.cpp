#include "runner/RunnerErrors.h"

#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/ErrStreamConsole.h"
#include "core/Error.h"
#include "core/ErrorReport.h"
#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "input/InputState.h"
#include "resources/Timeline.h"
#include "runner/CommandLine.h"
#include "runner/Options.h"
#include "runner/RoomState.h"
#include "runner/RunState.h"
#include "vm/Breakpoints.h"
#include "vm/Event.h"
#include "vm/EventNames.h"
#include "vm/GameGlobals.h"
#include "vm/Interpreter.h"
#include "vm/Object.h"
#include "vm/Room.h"

namespace {
void PrintMessage(const char* text) { std::fprintf(stderr, "%s\n", text); }

bool PrintErrorBox(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return false;
}
}  // namespace

constexpr RunnerDialogs kPrintingDialogs = {PrintMessage, PrintErrorBox};
RunnerDialogs g_RunnerDialogs = kPrintingDialogs;

bool RunnerDialogs_ShowMessageIsDefault() { return g_RunnerDialogs.showMessage == kPrintingDialogs.showMessage; }
bool RunnerDialogs_ErrorDialogIsDefault() { return g_RunnerDialogs.errorDialog == kPrintingDialogs.errorDialog; }
ErrorForm g_ErrorForm = {nullptr, false};
bool g_ErrorAbort = false;

void Debug_PhysicsAssertHook(int failed, const wchar_t* text) {
    if (failed != 0) return;
    char message[1024];
    std::snprintf(message, sizeof message, "%ls %s", text ? text : L"", "");
    Runner_ReportError(message, false);
}

void Debug_SpineErrorHook(const char* text) { g_DebugConsole->Output("Spine Error:%s\n", text ? text : ""); }

void Runner_FreeErrorForm() {
    Memory_Free(g_ErrorForm.text);
    g_ErrorForm.text = nullptr;
}

bool Runner_ErrorBox(const char* message, bool abortable) {
    Graphics_ExitFullscreen();
    const size_t length = std::strlen(message);
    auto* text = static_cast<char*>(
        Memory_Alloc(length * 2 + 256, __FILE__, __LINE__, true));
    char* out = text + std::snprintf(text, 256, "\r\n%s\r\n", "___________________________________________");
    for (const char* c = message; *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            // A CR LF or LF CR pair ends one line, not two.
            if ((c[1] == '\r' || c[1] == '\n') && c[1] != c[0]) ++c;
        } else if (*c == '\t') {
            for (int i = 0; i < 7; ++i) *out++ = ' ';
        } else {
            *out++ = *c;
        }
    }
    *out = 0;
    Runner_FreeErrorForm();
    g_ErrorForm.text = text;
    g_ErrorForm.abortable = abortable;
    if (Debug_IsConnected() && g_DebuggerLink.pause) {
        // The debugger shows the error and holds the game where it failed.
        g_DebuggerLink.pendingError = text;
        g_DebuggerLink.pause();
        g_DebuggerLink.pendingError = nullptr;
        return false;
    }
    return g_RunnerDialogs.errorDialog(text);
}

bool Runner_ShowError(const char* message, bool abort) {
    if (g_ErrorAbort) return false;
    if (g_Options.everyErrorAborts) abort = true;
    if (!g_CommandLine.headless) {
        Graphics_ExitFullscreen();
        if (g_Options.showErrorDialogs && !g_CommandLine.noErrors) {
            if (abort)
                Runner_ErrorBox(message, false);
            else if (Runner_ErrorBox(message, true))
                abort = true;
        }
    }
    IO_Clear();
    GameGlobals_NoteError(message);
    if (!g_ErrorsCaught) g_OutputConsole->Output("ERROR!!! :: %s\n", message);
    if (abort) {
        g_ErrorAbort = true;
        g_PendingRoom = ROOM_ABORT_GAME;
        Run_PostQuit();
    }
    return abort;
}

void Runner_ReportError(const char* message, bool abort) {
    const char* prefix = abort ? "FATAL " : "";
    const int32_t action = g_CurrentEventAction + 1;

    TErrStreamConsole callStack;
    ErrorReport_WriteCallStack(&callStack);

    char head[32768];
    if (g_CurrentEventKind == EVENT_KIND_SHADER_COMPILATION) {
        std::snprintf(head, sizeof head, "FATAL ERROR in %s Shader compilation\n\nShaderName: %s\n\n\n%s\n",
                      g_CurrentShaderStage ? "Fragment" : "Vertex", g_CurrentShaderName ? g_CurrentShaderName : "",
                      message);
    } else if (g_CurrentEventKind == 100000) {
        std::snprintf(head, sizeof head, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                      prefix, action, g_CurrentEventNumber, Timeline_GetName(g_CurrentEventObject), message);
    } else {
        char eventName[256];
        std::snprintf(eventName, sizeof eventName, "%s", Event_GetName(g_CurrentEventKind, g_CurrentEventNumber));
        std::snprintf(head, sizeof head, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix,
                      action, eventName, Object_GetName(g_CurrentEventObject), message);
    }
    TErrStreamConsole report;
    char codeLine[512] = "";
    if (const VMFrame* frame = Code_CurrentFrame()) {
        // Byte code: the line of the instruction that failed, by its debug table.
        const DebugTableEntry* entry = Code_FindDebugEntry(frame->debugTable, frame->currentOffset);
        char* file = nullptr;
        const int32_t line = Code_GetSourceLine(entry, frame->sourceText, &file);
        const char* name = file ? file : frame->scriptName ? frame->scriptName : "";
        if (frame->debugTable)
            std::snprintf(codeLine, sizeof codeLine, " at %s (line %d) - %s\n", name, line,
                          Code_GetSourceLineText(entry, frame->sourceText));
        else
            std::snprintf(codeLine, sizeof codeLine, "at %s\n", name);
        Memory_Free(file);
    } else if (g_StackTraceHead && g_StackTraceHead->name) {
        std::snprintf(codeLine, sizeof codeLine, "at %s\n", g_StackTraceHead->name);
    }
    ErrorReport_WriteFrame(&report, head, codeLine[0] ? codeLine : nullptr, callStack.text);
    if (!g_ErrorAbort) Runner_ShowError(report.text, abort);
}
