#include "runner/RunnerDialogsInstall.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "builtins/InputDialogs.h"
#include "platform/DialogProvider.h"
#include "runner/CommandLine.h"
#include "runner/RunnerErrors.h"

namespace {
void ShowMessage(const char* text) { Platform_ShowMessage(text); }
bool ErrorDialog(const char* text) { return g_DialogProvider.errorReport(text, g_ErrorForm.abortable) == 1; }

void NewFailed() { OutOfMemory_Handler(0); }
}  // namespace

void Runner_InstallDialogs(bool desktop) {
    g_DialogProvider = desktop ? Platform_DesktopDialogs() : Platform_HeadlessDialogs();
    // Hooks put in before the run starts are kept.
    if (RunnerDialogs_ShowMessageIsDefault()) g_RunnerDialogs.showMessage = ShowMessage;
    if (RunnerDialogs_ErrorDialogIsDefault()) g_RunnerDialogs.errorDialog = ErrorDialog;
}

void OutOfMemory_Handler(size_t size) {
    if (!g_CommandLine.headless) Platform_ShowOutOfMemory();
    std::printf("Out of Memory allocating %zu bytes\n", size);
    std::fflush(stdout);
    std::exit(-1);
}

void OutOfMemory_Install() { std::set_new_handler(NewFailed); }
