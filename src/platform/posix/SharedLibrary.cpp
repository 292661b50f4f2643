#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {
// dlerror's text lives only until the next dl call, so a copy is kept.
std::string s_LastError;

void NoteError() {
    const char* e = dlerror();
    s_LastError = e ? e : "";
}
}  // namespace

TSharedLibrary* SharedLibrary_Open(const char* name) {
    void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h) NoteError();
    return static_cast<TSharedLibrary*>(h);
}

void* SharedLibrary_Find(TSharedLibrary* library, const char* symbol) {
    dlerror();
    void* p = dlsym(library, symbol);
    if (!p) NoteError();
    return p;
}

void SharedLibrary_Close(TSharedLibrary* library) {
    if (library) dlclose(library);
}

const char* SharedLibrary_LastError() {
    return s_LastError.c_str();
}
