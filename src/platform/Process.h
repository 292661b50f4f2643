// Starting programs and documents. Arguments are passed as a vector to the
// program, never through a shell, so no text of the game can change what is
// run. The launcher that opens documents and URLs with the desktop's handler
// is injectable: tests replace it to see what would be opened.
#pragma once

#include <string>
#include <vector>

// Runs argv[0] (looked up on PATH) with argv in `directory` (null or empty:
// the current directory). With `wait`, returns once it has ended, calling
// `pump` (when given) about every 50 ms meanwhile. Returns false when the
// program could not be started; with `output`, the program's standard output
// is collected there.
bool Platform_Spawn(const std::vector<std::string>& argv, const char* directory, bool wait,
                    void (*pump)() = nullptr, std::string* output = nullptr, int* exitCode = nullptr);

// Opens a document, folder or URL with the desktop's handler; true when the
// handler was started.
using PlatformLauncher = bool (*)(const std::string& target, const char* directory);
extern PlatformLauncher g_PlatformLauncher;

// Splits a command-line text into words: blanks separate, double quotes
// group (and are removed), a backslash before a double quote keeps it.
std::vector<std::string> Platform_SplitCommandLine(const char* text);
