#include "runner/Extensions.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/ExternalCalls.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "runner/ChunkDispatch.h"
#include "runner/FrameServices.h"
#include "runner/Random.h"
#include "runner/RunnerErrors.h"
#include "runner/ScriptTable.h"
#include "vm/Constants.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {
std::vector<CExtensionPackage*> g_Packages;
// Indexed by function id.
std::vector<int32_t> g_DllIndex;
std::vector<int32_t> g_CallKind;
std::vector<CExtensionFunction*> g_Functions;
int32_t g_MaxId = 0;

template <typename T>
void Resize(T**& array, int32_t& capacity, int32_t& count, int32_t n) {
    if (n < 0) n = 0;
    for (int32_t i = n; i < count; ++i) {
        delete array[i];
        array[i] = nullptr;
    }
    array = static_cast<T**>(MEMORY_REALLOC(array, static_cast<uint32_t>(n > 0 ? n : 1) * sizeof(T*)));
    for (int32_t i = count; i < n; ++i) array[i] = new T();
    capacity = n;
    count = n;
}

template <typename T>
void FreeArray(T**& array, int32_t count) {
    for (int32_t i = 0; i < count; ++i) delete array[i];
    if (array) Memory_Free(array);
    array = nullptr;
}

void FreeText(char*& text) {
    if (text) Memory_Free(text);
    text = nullptr;
}

const char* Str(const char* t) { return t ? t : ""; }

// Runs each file's initialisation or finalisation function: a script of
// that name first, else a function of the same package.
bool RunEach(bool init) {
    CInstance* dummy = new CInstance(0, 0, 0, -1, false);
    bool ok = true;
    for (CExtensionPackage* p : g_Packages) {
        if (!p) continue;
        for (int32_t f = 0; f < p->fileCount && ok; ++f) {
            const CExtensionFile* file = p->files[f];
            const char* name = init ? file->initFunction : file->finalFunction;
            if (!name || !*name) continue;
            const int32_t script = Script_FindByName(name);
            if (script >= 0) {
                RValue result = Value_Undefined();
                const bool ran = Script_Perform(script, dummy, dummy, 0, &result, nullptr);
                Value_Release(&result);
                if (!ran) {
                    Runner_ShowError("Error running an extension's script", true);
                    ok = false;
                }
                continue;
            }
            const CExtensionFunction* fn = p->FindFunction(name);
            if (!fn) {
                char message[1024];
                std::snprintf(message, sizeof message,
                              init ? "Could not locate initialization function %s" : "Could not locate finalization function %s",
                              name);
                Runner_ShowError(message, true);
                ok = false;
                continue;
            }
            RValue result = Value_Undefined();
            Extension_CallFunction(fn->id, 0, nullptr, &result);
            Value_Release(&result);
        }
    }
    delete dummy;
    return ok;
}
}  // namespace

void Extension_SetText(char** slot, const char* text) {
    FreeText(*slot);
    if (!text) return;
    const size_t n = std::strlen(text) + 1;
    *slot = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(n), false));
    std::memcpy(*slot, text, n);
}

CExtensionFunction::~CExtensionFunction() {
    FreeText(name);
    FreeText(externalName);
    FreeText(text);
}
int32_t CExtensionFunction::GetArgType(int32_t index) const {
    return index >= 0 && index < ARG_SLOTS ? argTypes[index] : 2;
}
void CExtensionFunction::SetArgType(int32_t index, int32_t type) {
    if (index >= 0 && index < ARG_SLOTS) argTypes[index] = type;
}

CExtensionConstant::~CExtensionConstant() {
    FreeText(name);
    FreeText(value);
}

CExtensionFile::~CExtensionFile() {
    FreeText(fileName);
    FreeText(initFunction);
    FreeText(finalFunction);
    FreeArray(functions, functionCount);
    FreeArray(constants, constantCount);
}
void CExtensionFile::SetFunctionCount(int32_t n) { Resize(functions, functionCapacity, functionCount, n); }
void CExtensionFile::SetConstantCount(int32_t n) { Resize(constants, constantCapacity, constantCount, n); }
CExtensionFunction* CExtensionFile::GetFunction(int32_t i) const {
    return i >= 0 && i < functionCount ? functions[i] : nullptr;
}
CExtensionConstant* CExtensionFile::GetConstant(int32_t i) const {
    return i >= 0 && i < constantCount ? constants[i] : nullptr;
}
CExtensionFunction* CExtensionFile::FindFunction(const char* n) const {
    for (int32_t i = 0; i < functionCount; ++i)
        if (functions[i]->name && n && std::strcmp(functions[i]->name, n) == 0) return functions[i];
    return nullptr;
}

CExtensionPackage::CExtensionPackage() { Reset(); }
CExtensionPackage::~CExtensionPackage() {
    FreeText(secondText);
    FreeText(name);
    FreeText(thirdText);
    FreeArray(files, fileCount);
}
void CExtensionPackage::Reset() {
    FreeText(secondText);
    FreeText(thirdText);
    char temp[32];
    std::snprintf(temp, sizeof temp, "temp%d", static_cast<int>(Random_IntBelow(999)));
    Extension_SetText(&name, temp);
    SetFileCount(0);
}
void CExtensionPackage::SetFileCount(int32_t n) { Resize(files, fileCapacity, fileCount, n); }
CExtensionFile* CExtensionPackage::GetFile(int32_t i) const { return i >= 0 && i < fileCount ? files[i] : nullptr; }
CExtensionFunction* CExtensionPackage::FindFunction(const char* n) const {
    for (int32_t i = 0; i < fileCount; ++i)
        if (CExtensionFunction* f = files[i]->FindFunction(n)) return f;
    return nullptr;
}

void Extension_Reset() {
    for (CExtensionPackage* p : g_Packages) delete p;
    g_Packages.clear();
    g_DllIndex.clear();
    g_CallKind.clear();
    g_Functions.clear();
    g_MaxId = 0;
}

bool Extension_LoadChunk(const ChunkBody& chunk) {
    Extension_Reset();
    const DataReader r = chunk.Reader();
    const uint32_t count = r.List(chunk.body, "extension packages");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = r.U32(chunk.body + 4 + 4 * i, "extension package offset");
        if (at == 0) {
            g_Packages.push_back(nullptr);
            continue;
        }
        auto* p = new CExtensionPackage();
        g_Packages.push_back(p);
        Extension_SetText(&p->name, r.StringField(at, "extension package name"));
        Extension_SetText(&p->secondText, r.StringField(at + 4, "extension package text"));
        Extension_SetText(&p->thirdText, r.StringField(at + 8, "extension package text"));
        const uint32_t files = r.List(at + 12, "extension files");
        p->SetFileCount(static_cast<int32_t>(files));
        for (uint32_t j = 0; j < files; ++j) {
            const uint32_t fileAt = r.U32(at + 16 + 4 * j, "extension file offset");
            if (fileAt == 0) continue;
            CExtensionFile* f = p->files[j];
            Extension_SetText(&f->fileName, r.StringField(fileAt, "extension file name"));
            Extension_SetText(&f->finalFunction, r.StringField(fileAt + 4, "extension final function"));
            Extension_SetText(&f->initFunction, r.StringField(fileAt + 8, "extension init function"));
            f->kind = r.I32(fileAt + 12, "extension file kind");
            const uint32_t functions = r.List(fileAt + 16, "extension functions");
            f->SetFunctionCount(static_cast<int32_t>(functions));
            for (uint32_t k = 0; k < functions; ++k) {
                const uint32_t fnAt = r.U32(fileAt + 20 + 4 * k, "extension function offset");
                CExtensionFunction* fn = f->functions[k];
                Extension_SetText(&fn->name, r.StringField(fnAt, "extension function name"));
                fn->id = r.I32(fnAt + 4, "extension function id");
                fn->resultType = r.I32(fnAt + 8, "extension function result type");
                fn->kind = r.I32(fnAt + 12, "extension function kind");
                Extension_SetText(&fn->externalName, r.StringField(fnAt + 16, "extension external name"));
                const uint32_t args = r.List(fnAt + 20, "extension function arguments");
                fn->argCount = static_cast<int32_t>(args);
                for (uint32_t l = 0; l < args; ++l)
                    fn->SetArgType(static_cast<int32_t>(l), r.I32(fnAt + 24 + 4 * l, "extension argument type"));
            }
        }
    }
    return false;
}

bool Extension_Prepare() {
    g_MaxId = 0;
    for (CExtensionPackage*& p : g_Packages) {
        if (!p) continue;
        if (p->name && std::strcmp(p->name, "ZuvoGames") == 0) {
            delete p;
            p = nullptr;
            continue;
        }
        for (int32_t f = 0; f < p->fileCount; ++f)
            for (int32_t c = 0; c < p->files[f]->constantCount; ++c) {
                const CExtensionConstant* k = p->files[f]->constants[c];
                if (!Constant_IsValidName(Str(k->name)))
                    Runner_ShowError((std::string("Constant name ") + Str(k->name) + "  is not valid.").c_str(), false);
            }
        for (int32_t f = 0; f < p->fileCount; ++f)
            for (int32_t k = 0; k < p->files[f]->functionCount; ++k)
                if (p->files[f]->functions[k]->id > g_MaxId) g_MaxId = p->files[f]->functions[k]->id;
    }
    // Ids come from the file: a table a function id could make huge is
    // refused rather than allocated.
    if (g_MaxId > 1 << 20) g_MaxId = 1 << 20;
    const size_t slots = static_cast<size_t>(g_MaxId) + 1;
    g_DllIndex.assign(slots, -1);
    g_CallKind.assign(slots, -1);
    g_Functions.assign(slots, nullptr);
    const std::string& game = File_GameDirectory();
    for (CExtensionPackage* p : g_Packages) {
        if (!p) continue;
        for (int32_t f = 0; f < p->fileCount; ++f) {
            const CExtensionFile* file = p->files[f];
            for (int32_t k = 0; k < file->functionCount; ++k) {
                CExtensionFunction* fn = file->functions[k];
                fn->package = p;
                if (fn->id < 0 || fn->id > g_MaxId) continue;
                g_Functions[static_cast<size_t>(fn->id)] = fn;
                bool text[17];
                for (int32_t a = 0; a < 17; ++a) text[a] = fn->GetArgType(a) == 1;
                // The library is looked for beside the game.
                const std::string path = Str(file->fileName)[0] == '/' ? std::string() : game + Str(file->fileName);
                g_DllIndex[static_cast<size_t>(fn->id)] =
                    DLL_Define(path.c_str(), Str(fn->externalName), fn->resultType == 12 ? 0 : 1,
                               fn->argCount < 0 ? 0 : fn->argCount, text, fn->kind == 1);
                g_CallKind[static_cast<size_t>(fn->id)] = 0;
            }
        }
    }
    return true;
}

int32_t Extension_FindFunctionId(const char* name) {
    for (CExtensionPackage* p : g_Packages) {
        if (!p) continue;
        const CExtensionFunction* f = p->FindFunction(name);
        if (f && f->id >= 0) return f->id;
    }
    return -1;
}

bool Extension_CallFunction(int32_t id, int32_t argCount, RValue* args, RValue* result) {
    if (id < 0 || id > g_MaxId || static_cast<size_t>(id) >= g_CallKind.size()) return false;
    if (g_CallKind[static_cast<size_t>(id)] != 0) return false;
    DLL_Call(g_DllIndex[static_cast<size_t>(id)], argCount, args, result);
    return true;
}

bool Extension_RunInitFunctions() { return RunEach(true); }
bool Extension_RunFinalFunctions() { return RunEach(false); }

int32_t Extension_PackageCount() { return static_cast<int32_t>(g_Packages.size()); }
CExtensionPackage* Extension_GetPackage(int32_t i) {
    return i >= 0 && i < Extension_PackageCount() ? g_Packages[static_cast<size_t>(i)] : nullptr;
}
int32_t Extension_MaxId() { return g_MaxId; }

namespace {
bool CallById(int32_t id, int32_t argc, RValue* args, RValue* result) {
    return Extension_CallFunction(id, argc, args, result);
}
}  // namespace

void Extension_Install() {
    Chunk_SetReader("EXTN", Extension_LoadChunk, Extension_Reset);
    g_FrameServices.extensionsPrepare = Extension_Prepare;
    g_FrameServices.extensionsInit = Extension_RunInitFunctions;
    g_FrameServices.extensionsFinal = Extension_RunFinalFunctions;
    g_RunnerServices.extensionFindByName = Extension_FindFunctionId;
    g_RunnerServices.extensionCall = CallById;
}
