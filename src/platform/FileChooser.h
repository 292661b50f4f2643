// The desktop file chooser behind the open and save file dialogs.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct FileDialogRequest {
    bool save;
    // (description, pattern) pairs split from the "|"-separated filter.
    std::vector<std::pair<std::string, std::string>> filters;
    const char* filter;            // the filter as given (may be null)
    const char* defaultName;       // may be empty
    const char* directory;         // may be null
    const char* title;             // may be null
    const char* defaultExtension;  // save only; may be null
};

// Runs the desktop's chooser (zenity) and waits for it; false when the user
// cancels or no chooser can be run (no display, no chooser installed).
bool Platform_ShowFileChooser(const FileDialogRequest& request, std::string* chosen);
