// File system utilities: file and directory tests, directory trees, the
// current and temporary directories, the pieces of a path, and the finding
// of names that differ from the disk only in letter case. None of these maps
// names (FileLocations.h does); callers map first. Paths are UTF-8 and may use
// '\' as well as '/' as separator.
#pragma once

#include <string>

bool File_IsFile(const char* path);
bool File_IsDirectory(const char* path);
bool File_CreateDirectory(const char* path);
// Creates the directory and its missing parents; `path` may lose one
// trailing separator.
bool File_CreateDirectoryTree(char* path);
bool File_DeleteDirectoryTree(const char* path);
bool File_IsDotEntry(const char* name);

// New texts (Memory_Free).
char* File_GetCurrentDirectory();
char* File_GetTempDirectory();
void File_InitTempDirectory();
void File_StartUp();
void File_ShutDown();

char* File_GetDirectory(const char* path);
char* File_GetName(const char* path);
char* File_GetExtension(const char* path);
char* File_GetDrive(const char* path);
void File_StripTrailingBackslash(char* path);

// The path with every '\' turned into '/'.
std::string File_NormaliseSeparators(const char* path);

// The path as it is on disk: the path itself when it exists, else the path
// whose existing components were matched without regard to letter case (the
// first match in directory order); components that exist in no case are kept
// as given.
std::string File_FindOnDisk(const std::string& path);

// Asks the user for a game data file (the start-up's chooser when no data
// file is found); a new text or null.
char* File_ChooseGameFile();

// Opens a document with the desktop's handler (the injectable launcher), or,
// with parameters, runs the file as a program with them.
bool Platform_ShellExecute(const char* file, const char* parameters, const char* directory);
// Runs a program with its arguments split into words (no shell); with
// `wait`, returns after it has ended, pumping the window meanwhile.
bool Platform_RunProgram(const char* program, const char* arguments, const char* directory, bool wait);
