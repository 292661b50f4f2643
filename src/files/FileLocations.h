// Where files are read and written. Every name the game or the runtime hands
// to the file layer is mapped before use: reading maps it into the game
// directory (the data file's directory), writing into the save area
// ($XDG_DATA_HOME/<game>/). A name outside the current directory, the
// working directory and (for writing) the save area is refused with an empty
// path unless the user picked it in a file dialog; those picks are kept in
// two allow-lists. Names may use '\' as separator, and a name that differs
// from the file on disk only in letter case still finds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The directories, set by the start-up. Each is kept with one trailing '/'.
void File_SetGameDirectory(const char* directory);
void File_SetWorkingDirectory(const char* directory);  // null: unset
void File_SetSaveArea(const char* directory);
void File_SetParentWorkingDirectory(const char* directory);  // null: unset
const std::string& File_GameDirectory();
const std::string& File_SaveArea();
// The default save area of a game: $XDG_DATA_HOME/<name>/, else
// $HOME/.local/share/<name>/.
std::string File_DefaultSaveArea(const char* gameName);

// An allow-list entry; lists are singly linked with new entries at the head
// and are never shortened.
struct FileList {
    FileList* next;
    char* text;   // owned, UTF-8
    bool prefix;  // covers every path that begins with the text
};
extern FileList* g_OpenDialogFiles;  // picked in open dialogs
extern FileList* g_SaveDialogFiles;  // picked in save dialogs; workshop folders
void FileList_Add(FileList** list, const char* text, bool prefix);
bool FileList_Contains(const FileList* list, const char* path);
bool FileList_ContainsPrefix(const FileList* list, const char* path);

// The absolute, separator- and dot-normalised form of a name.
std::string File_AbsolutePath(const char* name);

// Mapping into a caller's buffer; the empty text when refused or when the
// result does not fit.
void File_ResolveBundlePath(char* out, size_t size, const char* name);
void File_ResolveSavePath(char* out, size_t size, const char* name);
// The same as a text: the save-area path (save) or the game-directory path.
std::string File_MapName(const char* name, bool save);

bool File_ExistsInBundle(const char* name);
bool File_ExistsInSave(const char* name);
// The whole file in a new memory-manager block of max(size, 1) bytes, zero
// filled; null when it cannot be read.
uint8_t* File_LoadFromBundle(const char* name, int32_t* size);
uint8_t* File_LoadFromSave(const char* name, int32_t* size);
// The file from the save area when it is there, else from the game
// directory; null (and a size of 0) when it is in neither or the name is null.
uint8_t* File_LoadFromSaveOrBundle(const char* name, int32_t* size);
// Writes the whole file at the save path of the name, creating missing
// directories; the old file stays intact unless the new one is complete.
bool File_WriteToSave(const char* name, const void* data, int32_t size);
// File_WriteToSave for the image writers (PngWrite_StoreFile).
bool File_StoreImage(const char* name, const uint8_t* bytes, size_t size);
bool File_DeleteInSave(const char* name);

// Unmapped operations on a path used as given.
uint8_t* File_ReadWhole(const char* path, int32_t* size);
bool File_CanOpenForReading(const char* path);
FILE* File_OpenUTF8(const char* path, const char* mode);
void File_CreatePathDirectories(const char* path);
