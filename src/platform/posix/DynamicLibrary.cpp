// dlopen for the libraries, libffi for the calls: the argument list is
// described once per call, so any mix of reals and texts up to the limit
// goes through one path.
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <ffi.h>

void* Platform_LoadLibrary(const char* path, std::string* error) {
    void* library = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!library && error) {
        const char* e = dlerror();
        *error = e ? e : "no library name";
    }
    return library;
}

void* Platform_FindSymbol(void* library, const char* name) {
    return library && name ? dlsym(library, name) : nullptr;
}

void Platform_FreeLibrary(void* library) {
    if (library) dlclose(library);
}

bool Platform_CallForeign(void* function, int32_t count, const int32_t* kinds, const double* reals,
                          const char* const* texts, bool textResult, double* real, const char** text) {
    if (!function || count < 0 || count > FOREIGN_MAX_ARGS) return false;
    ffi_type* types[FOREIGN_MAX_ARGS];
    void* values[FOREIGN_MAX_ARGS];
    for (int32_t i = 0; i < count; ++i) {
        if (kinds[i] == 0) {
            types[i] = &ffi_type_double;
            values[i] = const_cast<double*>(&reals[i]);
        } else {
            types[i] = &ffi_type_pointer;
            values[i] = const_cast<const char**>(&texts[i]);
        }
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), textResult ? &ffi_type_pointer : &ffi_type_double,
                     types) != FFI_OK)
        return false;
    if (textResult) {
        void* p = nullptr;
        ffi_call(&cif, FFI_FN(function), &p, values);
        *text = static_cast<const char*>(p);
    } else {
        double d = 0;
        ffi_call(&cif, FFI_FN(function), &d, values);
        *real = d;
    }
    return true;
}

void Platform_CallWithPointers(void* function, void* a, void* b, void* c, void* d) {
    if (!function) return;
    using Registrar = void (*)(void*, void*, void*, void*);
    reinterpret_cast<Registrar>(function)(a, b, c, d);
}
