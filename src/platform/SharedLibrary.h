// Native libraries loaded at run time by name and bound by symbol. A name
// without a slash is looked up in the system's library search order (never
// the current directory).
#pragma once

struct TSharedLibrary;

// Null when the library cannot be loaded; the reason is in
// SharedLibrary_LastError.
TSharedLibrary* SharedLibrary_Open(const char* name);
void* SharedLibrary_Find(TSharedLibrary* library, const char* symbol);
void SharedLibrary_Close(TSharedLibrary* library);
const char* SharedLibrary_LastError();
