#include "builtins/ExternalCalls.h"

#include <cstring>
#include <string>
#include <vector>

#include "builtins/DsBuiltins.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "net/AsyncRequest.h"
#include "platform/DynamicLibrary.h"

bool g_DllCallsOff = false;

namespace {
struct DLLFunction {
    std::string dllPath;
    void* module = nullptr;
    std::string name;
    void* address = nullptr;
    bool stdcall = false;
    int32_t argCount = 0;
    int32_t argKinds[DLL_MAX_ARGS] = {};
    int32_t resultKind = 0;
};
std::vector<DLLFunction*> g_Table;

bool EndsWithDll(const std::string& n) {
    return n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".dll") == 0;
}

// The names a library may have here: as given and, for a ".dll", its
// ".so" and "lib*.so" forms.
std::vector<std::string> Candidates(const std::string& given) {
    std::vector<std::string> names{given};
    if (EndsWithDll(given)) {
        const std::string stem = given.substr(0, given.size() - 4);
        const size_t slash = stem.find_last_of("/\\");
        const std::string dir = slash == std::string::npos ? "" : stem.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
        names.push_back(stem + ".so");
        names.push_back(dir + "lib" + base + ".so");
    }
    return names;
}

// The path the library is loaded from: a file of the game directory, else
// a bare name for the library path, else the name unchanged (which then
// fails to load unless it is found).
std::string MapLibrary(const char* dll) {
    const std::string given = dll ? dll : "";
    const std::vector<std::string> names = Candidates(given);
    const std::string& game = File_GameDirectory();
    for (const std::string& n : names) {
        // A path inside the game directory as it is (the extensions' form).
        if (!n.empty() && n[0] == '/') {
            if (n.compare(0, game.size(), game) == 0 && File_IsFile(n.c_str())) return n;
            continue;
        }
        if (!File_ExistsInBundle(n.c_str())) continue;
        char path[1024] = {};
        File_ResolveBundlePath(path, sizeof path, n.c_str());
        if (path[0]) return path;
    }
    for (const std::string& n : names)
        if (n.find_first_of("/\\") == std::string::npos && !EndsWithDll(n)) {
            std::string error;
            if (void* probe = Platform_LoadLibrary(n.c_str(), &error)) {
                Platform_FreeLibrary(probe);
                return n;
            }
        }
    return given;
}

// Ids of the definitions using the library, in definition order.
void* LoadedModule(const std::string& path) {
    void* found = nullptr;
    bool any = false;
    for (DLLFunction* f : g_Table)
        if (f->dllPath == path) {
            any = true;
            found = f->module;
        }
    return any ? found : nullptr;
}
}  // namespace

int32_t DLL_Define(const char* dll, const char* function, int32_t, int32_t argCount, const bool* textArgs,
                   bool textResult) {
    const char* fn = function ? function : "";
    if (argCount > DLL_MAX_ARGS) {
        g_OutputConsole->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", fn,
                                argCount);
        return -1;
    }
    if (argCount < 0) argCount = 0;
    bool anyText = false;
    for (int32_t i = 0; i < argCount; ++i) anyText = anyText || textArgs[i];
    if (argCount > DLL_MAX_ARGS_WITH_TEXT && anyText) {
        g_OutputConsole->Output(
            "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n", fn);
        return -1;
    }
    const std::string path = MapLibrary(dll);
    void* module = LoadedModule(path);
    bool loadedNow = false;
    if (!module) {
        std::string error;
        module = Platform_LoadLibrary(path.c_str(), &error);
        if (!module) {
            g_DebugConsole->Output("LoadLibraryA failed with error code %d\n", 126);
            g_DebugConsole->Output("%s\n", error.c_str());
            return -1;
        }
        loadedNow = true;
    }
    auto* f = new DLLFunction;
    f->dllPath = path;
    f->module = module;
    f->name = fn;
    f->address = Platform_FindSymbol(module, fn);
    if (!f->address) {
        int32_t bytes = 0;
        for (int32_t i = 0; i < argCount; ++i) bytes += textArgs[i] ? 4 : 8;
        const std::string decorated = "_" + f->name + "@" + std::to_string(bytes);
        f->address = Platform_FindSymbol(module, decorated.c_str());
        f->stdcall = true;
    }
    if (!f->address) {
        delete f;
        if (loadedNow) Platform_FreeLibrary(module);
        return -1;
    }
    f->argCount = argCount;
    for (int32_t i = 0; i < argCount; ++i) f->argKinds[i] = textArgs[i] ? 1 : 0;
    f->resultKind = textResult ? 1 : 0;
    const int32_t id = static_cast<int32_t>(g_Table.size());
    g_Table.push_back(f);
    if (f->name.find("RegisterCallbacks") != std::string::npos) {
        using PostEvent = HTTP_REQ_CONTEXT* (*)(int32_t, int32_t);
        using CreateMap = int32_t (*)(int32_t, const DsNamedValue*);
        using AddReal = bool (*)(int32_t, const char*, double);
        using AddText = bool (*)(int32_t, const char*, const char*);
        Platform_CallWithPointers(f->address, reinterpret_cast<void*>(static_cast<PostEvent>(Async_PostEvent)),
                                  reinterpret_cast<void*>(static_cast<CreateMap>(DS_MapCreateWithEntries)),
                                  reinterpret_cast<void*>(static_cast<AddReal>(DS_MapAddRealUnchecked)),
                                  reinterpret_cast<void*>(static_cast<AddText>(DS_MapAddStringUnchecked)));
    }
    return id;
}

void DLL_Call(int32_t id, int32_t argCount, const RValue* args, RValue* result) {
    Value_SetReal(result, 0);
    if (id < 0 || id >= static_cast<int32_t>(g_Table.size())) return;
    const DLLFunction* f = g_Table[static_cast<size_t>(id)];
    if (argCount != f->argCount || !f->module || g_DllCallsOff) return;
    double reals[DLL_MAX_ARGS] = {};
    const char* texts[DLL_MAX_ARGS] = {};
    for (int32_t i = 0; i < argCount; ++i) {
        const RValue* a = &args[i];
        switch (Value_Kind(a)) {
            case VALUE_REAL:
            case VALUE_STRING:
            case VALUE_OBJECT:
            case VALUE_INT32:
            case VALUE_INT64:
            case VALUE_BOOL:
                // A text that is no number reads as 0 here, without a report.
                if (Value_Kind(a) == VALUE_STRING) {
                    const char* t = Value_GetStringText(a);
                    reals[i] = t ? std::strtod(t, nullptr) : 0;
                } else {
                    reals[i] = Value_ToReal(const_cast<RValue*>(a));
                }
                break;
            default:
                reals[i] = 0;
        }
        if (Value_Kind(a) == VALUE_PTR) texts[i] = static_cast<const char*>(a->ptr);
        else if (Value_Kind(a) == VALUE_STRING) texts[i] = Value_GetStringText(a);
    }
    double real = 0;
    const char* text = nullptr;
    if (!Platform_CallForeign(f->address, argCount, f->argKinds, reals, texts, f->resultKind != 0, &real, &text))
        return;
    if (f->resultKind != 0) Value_SetString(result, text ? text : "");
    else Value_SetReal(result, real);
}

void DLL_FreeLibrary(const char* dll) {
    const std::string path = MapLibrary(dll);
    bool released = false;
    for (DLLFunction* f : g_Table) {
        if (f->dllPath != path) continue;
        if (f->module && !released) {
            Platform_FreeLibrary(f->module);
            released = true;
        }
        f->module = nullptr;
    }
}

void DLL_SetTableCapacity(int32_t n) {
    if (n != 0) {
        g_Table.reserve(static_cast<size_t>(n));
        return;
    }
    std::vector<void*> modules;
    for (DLLFunction* f : g_Table) {
        if (f->module) {
            bool seen = false;
            for (void* m : modules) seen = seen || m == f->module;
            if (!seen) modules.push_back(f->module);
        }
        delete f;
    }
    for (void* m : modules) Platform_FreeLibrary(m);
    g_Table.clear();
}

int32_t DLL_DefinitionCount() { return static_cast<int32_t>(g_Table.size()); }
