// The file family of built-ins: numbered binary and text files and the
// single-file API, the file system and file-name built-ins, the INI
// built-ins, and the JSON, HTTP, zip and CSV built-ins, registered in one
// fixed order.
#pragma once

// "File..": every built-in of the family, and the binary and text slots
// emptied.
void FileFunctions_Register();
// Shut-down: open binary files are written back and closed; open text
// files are dropped.
void FileFunctions_Shutdown();

// The rows of the family's files, in their place in the order.
void FileSystemBuiltins_Register();
void NetworkFileBuiltins_Register();
