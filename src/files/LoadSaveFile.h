// Memory-backed file handles: the whole file is read into a growable byte
// buffer when the handle opens, reads, writes and seeks work on memory, and
// a writable handle writes the whole buffer back to the save area when it
// closes. The interface follows the C library's streams.
//
// The file's length is the buffer's used size. The buffer itself grows by
// doubling, so that a file written a byte or a line at a time costs linear
// time; the bytes between the used size and the buffer's size are never
// read or saved.
#pragma once

#include <cstdint>

class IBuffer;

struct LoadSaveFile {
    IBuffer* data;         // a grow buffer with alignment 1
    bool text = false;     // "t" in the mode
    char* name = nullptr;  // writable handles only (Memory_Free)
    bool writable = false;
};

// Null when a file to be read exists nowhere and the mode is not writable.
// Reading looks in the game directory first, then in the save area.
LoadSaveFile* LoadSave_Open(const char* name, const char* mode);
void LoadSave_Close(LoadSaveFile* file);
int32_t LoadSave_Tell(const LoadSaveFile* file);
// Whence 0 from the start, 1 from the position, 2 back from the end (the
// buffer's seek bases); another whence moves nothing.
int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int whence);
bool LoadSave_Eof(const LoadSaveFile* file);
bool LoadSave_IsEoln(const LoadSaveFile* file);
int32_t LoadSave_GetChar(LoadSaveFile* file);
int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out);
int32_t LoadSave_Read(void* destination, int32_t size, int32_t count, LoadSaveFile* file);
int32_t LoadSave_Write(const void* source, int32_t size, int32_t count, LoadSaveFile* file);
// Writes a text, turning every bare LF into CR LF.
int32_t LoadSave_WriteText(LoadSaveFile* file, const char* text);
