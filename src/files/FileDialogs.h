// Open and save file dialogs. The dialog itself is a provider that the
// platform installs (a desktop chooser) and tests replace; the routines here
// keep the dialogs' contract: the filter list, the default name cut to the
// name buffer, the save dialog's default extension, the current directory
// kept across the dialog, and one static name buffer shared by both.
#pragma once

#include <string>

#include "platform/FileChooser.h"

// Shows a dialog; true with the chosen path, false when cancelled or failed.
using FileDialogProvider = bool (*)(const FileDialogRequest& request, std::string* chosen);
extern FileDialogProvider g_FileDialogProvider;

constexpr int FILE_DIALOG_NAME_SIZE = 260;

// The chosen path in the shared name buffer, or null.
const char* Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* directory,
                                   const char* title);
const char* Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* directory,
                                   const char* title);

// The save dialog's default extension: the text after the first "." that
// follows the first "|" of the filter, up to the end of that pattern.
std::string Dialog_DefaultExtension(const char* filter);
