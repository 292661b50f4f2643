// Memory-backed file handles: the whole file is read into a growable byte
// buffer when the handle opens, reads, writes and seeks work on memory, and
// a writable handle writes the whole buffer back to the save area when it
// closes. The interface follows the C library's streams.
#pragma once

#include <cstdint>
#include <vector>

struct LoadSaveFile {
    std::vector<uint8_t> data;  // the file's bytes; its size is the used size
    int32_t position = 0;
    bool text = false;     // "t" in the mode
    char* name = nullptr;  // writable handles only (Memory_Free)
    bool writable = false;
};

// Null when a file to be read exists nowhere and the mode is not writable.
// Reading looks in the game directory first, then in the save area.
LoadSaveFile* LoadSave_Open(const char* name, const char* mode);
void LoadSave_Close(LoadSaveFile* file);
int32_t LoadSave_Tell(const LoadSaveFile* file);
int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int whence);
bool LoadSave_Eof(const LoadSaveFile* file);
bool LoadSave_IsEoln(const LoadSaveFile* file);
int32_t LoadSave_GetChar(LoadSaveFile* file);
int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out);
int32_t LoadSave_Read(void* destination, int32_t size, int32_t count, LoadSaveFile* file);
int32_t LoadSave_Write(const void* source, int32_t size, int32_t count, LoadSaveFile* file);
// Writes a text, turning every bare LF into CR LF.
int32_t LoadSave_WriteText(LoadSaveFile* file, const char* text);
