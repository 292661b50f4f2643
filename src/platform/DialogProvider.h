// The dialogs a game puts in front of the player: a message, a yes/no
// question, a line of text, a user name with a password, and the error
// report. Every dialog goes through the installed provider: the desktop one
// (message boxes, and the desktop's entry dialogs where it has them), the
// headless one (no one to ask: messages are printed and every question is
// declined), or a test's scripted one. A provider's calls block until the
// player answers and may be made from any thread.
#pragma once

#include <string>

struct DialogProvider {
    void (*message)(const char* caption, const char* text);
    // True for Yes.
    bool (*question)(const char* caption, const char* text);
    // True for OK, with the typed text in *answer.
    bool (*input)(const char* caption, const char* prompt, const char* initial, std::string* answer);
    // True for OK, with the two fields.
    bool (*login)(const char* caption, const char* user, const char* password, std::string* userOut,
                  std::string* passwordOut);
    // The error report: 1 abort, 0 ignore (offered only when it can be).
    // "Copy" puts the report on the clipboard and keeps the dialog open.
    int (*errorReport)(const char* text, bool canIgnore);
};

extern DialogProvider g_DialogProvider;

// The desktop's dialogs; the headless answers where there is no desktop.
// Text and login input use the desktop's entry dialog (zenity) where it has
// one, else the runtime's own entry panel in the game window when a player
// can see that window (not under SDL's offscreen or dummy drivers).
DialogProvider Platform_DesktopDialogs();
// Message boxes as on the desktop, text and login input always in the game
// window's own entry panel (Cancel when there is no game window).
DialogProvider Platform_WindowDialogs();
DialogProvider Platform_HeadlessDialogs();

// The out-of-memory message box ("Out of Memory!", "Fatal Memory Error").
void Platform_ShowOutOfMemory();
