// The runtime's error display: the error box text, showing an error (print,
// remember, and for an aborting error end the game), and the full report of
// an error raised inside game code (which event of which object, the code
// line, the script call stack).
#pragma once

// Messages and error boxes. On this platform there is no dialog until an
// owner installs one: a message is printed on standard error, and an error
// box prints its text there and answers "ignore".
struct RunnerDialogs {
    void (*showMessage)(const char* text);      // Platform_ShowMessage
    bool (*errorDialog)(const char* text);      // true when the user chose to abort
};
extern RunnerDialogs g_RunnerDialogs;
// Whether a hook is still the printing one the runner starts with (a test
// or an embedding program may have put its own in).
bool RunnerDialogs_ShowMessageIsDefault();
bool RunnerDialogs_ErrorDialogIsDefault();

struct ErrorForm {
    char* text;     // the last error box's text (memory-manager block)
    bool abortable;
};
extern ErrorForm g_ErrorForm;
// Set once an aborting error was shown; no later error is shown.
extern bool g_ErrorAbort;

bool Runner_ErrorBox(const char* message, bool abortable);
bool Runner_ShowError(const char* message, bool abort);
void Runner_ReportError(const char* message, bool abort);
// The diagnostic hooks of the physics library ("-debug" or the options key
// "Debug") and of the skeleton animation runtime, for their owners to
// install.
void Debug_PhysicsAssertHook(int failed, const wchar_t* text);
void Debug_SpineErrorHook(const char* text);

// Frees the error form (shutdown).
void Runner_FreeErrorForm();
