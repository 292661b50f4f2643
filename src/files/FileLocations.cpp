#include "files/FileLocations.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileSystem.h"
#include "files/IoText.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

FileList* g_OpenDialogFiles = nullptr;
FileList* g_SaveDialogFiles = nullptr;

namespace {
std::string s_GameDirectory;
std::string s_WorkingDirectory;
std::string s_SaveArea;
std::string s_ParentWorkingDirectory;

std::string AsDirectory(const char* directory) {
    if (!directory || !*directory) return {};
    std::string d = File_AbsolutePath(directory);
    if (d.empty() || d.back() != '/') d.push_back('/');
    return d;
}

// True when `path` is the directory `dir` (kept with a trailing '/') or lies
// inside it; `rest` gets what follows the directory, starting with '/' (or
// empty when the path is the directory itself). The test is by whole
// components, so "/games/x2" does not lie inside "/games/x".
bool IsInside(const std::string& path, const std::string& dir, std::string* rest) {
    if (dir.empty()) return false;
    std::string base = dir;
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") {
        if (path.empty() || path[0] != '/') return false;
        *rest = path;
        return true;
    }
    if (path.compare(0, base.size(), base) != 0) return false;
    if (path.size() == base.size()) {
        rest->clear();
        return true;
    }
    if (path[base.size()] != '/') return false;
    *rest = path.substr(base.size());
    return true;
}

std::string Join(const std::string& dir, const std::string& rest) {
    size_t skip = 0;
    while (skip < rest.size() && rest[skip] == '/') ++skip;
    return dir + rest.substr(skip);
}

std::string CurrentDirectory() {
    std::error_code ec;
    std::string cur = fs::current_path(ec).string();
    if (!cur.empty() && cur.back() != '/') cur.push_back('/');
    return cur;
}

void Output(char* out, size_t size, const std::string& result) {
    if (!out || size == 0) return;
    if (result.size() >= size) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
}

size_t Utf8Length(const char* text, size_t bytes) {
    size_t n = 0;
    for (size_t i = 0; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// The byte length of the first `chars` UTF-8 characters of `text`, or
// npos when it has fewer.
size_t Utf8Prefix(const char* text, size_t chars) {
    size_t i = 0, n = 0;
    while (text[i]) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == chars) return i;
            ++n;
        }
        ++i;
    }
    return n == chars ? i : std::string::npos;
}

bool EqualNoCaseAscii(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

std::string File_MapName(const char* name, bool save) {
    char buffer[2048];
    if (save)
        File_ResolveSavePath(buffer, sizeof buffer, name);
    else
        File_ResolveBundlePath(buffer, sizeof buffer, name);
    return buffer;
}

void File_SetGameDirectory(const char* directory) { s_GameDirectory = AsDirectory(directory); }
void File_SetWorkingDirectory(const char* directory) { s_WorkingDirectory = AsDirectory(directory); }
void File_SetSaveArea(const char* directory) { s_SaveArea = AsDirectory(directory); }
void File_SetParentWorkingDirectory(const char* directory) {
    s_ParentWorkingDirectory = AsDirectory(directory);
}
const std::string& File_GameDirectory() { return s_GameDirectory; }
const std::string& File_SaveArea() { return s_SaveArea; }

std::string File_DefaultSaveArea(const char* gameName) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    if (base.back() != '/') base.push_back('/');
    return base + (gameName && *gameName ? gameName : "Marrowen") + "/";
}

void FileList_Add(FileList** list, const char* text, bool prefix) {
    if (!list || !text) return;
    auto* entry = static_cast<FileList*>(MEMORY_ALLOC(sizeof(FileList), true));
    entry->next = *list;
    entry->text = Text_Duplicate(text);
    entry->prefix = prefix;
    *list = entry;
}

bool FileList_Contains(const FileList* list, const char* path) {
    if (!path) return false;
    for (const FileList* e = list; e; e = e->next) {
        if (e->prefix) {
            size_t chars = Utf8Length(e->text, std::strlen(e->text));
            size_t bytes = Utf8Prefix(path, chars);
            if (bytes != std::string::npos && bytes == std::strlen(e->text) &&
                std::strncmp(path, e->text, bytes) == 0)
                return true;
        } else if (EqualNoCaseAscii(e->text, path)) {
            return true;
        }
    }
    return false;
}

bool FileList_ContainsPrefix(const FileList* list, const char* path) {
    if (!path) return false;
    for (const FileList* e = list; e; e = e->next) {
        if (!e->prefix) continue;
        size_t n = std::strlen(e->text);
        if (std::strncmp(path, e->text, n) == 0) return true;
    }
    return false;
}

std::string File_AbsolutePath(const char* name) {
    std::string n = File_NormaliseSeparators(name);
    if (n.empty()) return {};
    fs::path p(n);
    if (!p.is_absolute()) {
        std::error_code ec;
        p = fs::current_path(ec) / p;
    }
    return p.lexically_normal().string();
}

void File_ResolveBundlePath(char* out, size_t size, const char* name) {
    if (!name) return Output(out, size, {});
    const std::string full = File_AbsolutePath(name);
    const std::string cur = CurrentDirectory();
    std::string rest, ignored;
    std::string result;
    if (IsInside(full, cur, &rest)) {
        result = IsInside(full, s_GameDirectory, &ignored) || s_GameDirectory.empty()
                     ? full
                     : Join(s_GameDirectory, rest);
    } else if (IsInside(full, s_WorkingDirectory, &rest)) {
        result = Join(s_GameDirectory, rest);
    } else if (FileList_Contains(g_OpenDialogFiles, full.c_str())) {
        result = full;
    }
    Output(out, size, result);
}

void File_ResolveSavePath(char* out, size_t size, const char* name) {
    if (!name) return Output(out, size, {});
    const std::string full = File_AbsolutePath(name);
    const bool picked = FileList_Contains(g_SaveDialogFiles, full.c_str());
    std::string rest;
    std::string result;
    bool found = true;
    if (IsInside(full, CurrentDirectory(), &rest) || IsInside(full, s_WorkingDirectory, &rest)) {
        result = Join(s_SaveArea, rest);
    } else if (IsInside(full, s_SaveArea, &rest)) {
        result = full;
    } else {
        found = false;
    }
    if (found) {
        if (picked) g_OutputConsole->Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
    } else if (IsInside(full, s_ParentWorkingDirectory, &rest)) {
        result = full;
        if (picked)
            g_OutputConsole->Output("Warning! Save location - redirected to  parent app working dir: '%s'\n",
                                    result.c_str());
    } else if (picked) {
        result = full;
    } else {
        g_OutputConsole->Output("Error! not allowing save with filename '%s'.", full.c_str());
    }
    Output(out, size, result);
}

bool File_CanOpenForReading(const char* path) {
    if (!path || !*path) return false;
    FILE* f = File_OpenUTF8(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

FILE* File_OpenUTF8(const char* path, const char* mode) {
    if (!path || !*path || !mode) return nullptr;
    std::string p = File_FindOnDisk(File_NormaliseSeparators(path));
    std::error_code ec;
    // A directory opens for reading on this system; it is not a file.
    if (fs::is_directory(fs::path(p), ec)) return nullptr;
    return std::fopen(p.c_str(), mode);
}

uint8_t* File_ReadWhole(const char* path, int32_t* size) {
    FILE* f = File_OpenUTF8(path, "rb");
    if (!f) return nullptr;
    std::setvbuf(f, nullptr, _IOFBF, 32768);
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (length < 0 || length >= INT32_MAX) {
        std::fclose(f);
        return nullptr;
    }
    auto n = static_cast<uint32_t>(length);
    auto* block = static_cast<uint8_t*>(MEMORY_ALLOC(n > 0 ? n : 1, true));
    size_t got = n > 0 ? std::fread(block, 1, n, f) : 0;
    std::fclose(f);
    if (size) *size = static_cast<int32_t>(got);
    return block;
}

void File_CreatePathDirectories(const char* path) {
    if (!path) return;
    char copy[2048];
    std::strncpy(copy, path, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    char* cut = std::strrchr(copy, '\\');
    if (!cut) cut = std::strrchr(copy, '/');
    if (!cut) return;
    *cut = '\0';
    if (!copy[0]) return;
    std::string onDisk = File_FindOnDisk(File_NormaliseSeparators(copy));
    File_CreateDirectoryTree(onDisk.data());
}

bool File_ExistsInBundle(const char* name) { return File_CanOpenForReading(File_MapName(name, false).c_str()); }
bool File_ExistsInSave(const char* name) { return File_CanOpenForReading(File_MapName(name, true).c_str()); }

uint8_t* File_LoadFromBundle(const char* name, int32_t* size) {
    return File_ReadWhole(File_MapName(name, false).c_str(), size);
}
uint8_t* File_LoadFromSave(const char* name, int32_t* size) {
    return File_ReadWhole(File_MapName(name, true).c_str(), size);
}

uint8_t* File_LoadFromSaveOrBundle(const char* name, int32_t* size) {
    *size = 0;
    if (!name) return nullptr;
    if (File_ExistsInSave(name)) return File_LoadFromSave(name, size);
    if (File_ExistsInBundle(name)) return File_LoadFromBundle(name, size);
    return nullptr;
}

bool File_WriteToSave(const char* name, const void* data, int32_t size) {
    std::string path = File_MapName(name, true);
    if (path.empty() || size < 0) return false;
    File_CreatePathDirectories(path.c_str());
    path = File_FindOnDisk(path);
    return Platform_WriteFileAtomically(path.c_str(), data, static_cast<size_t>(size));
}

bool File_StoreImage(const char* name, const uint8_t* bytes, size_t size) {
    return size <= size_t(INT32_MAX) && File_WriteToSave(name, bytes, static_cast<int32_t>(size));
}

bool File_DeleteInSave(const char* name) {
    std::string path = File_MapName(name, true);
    if (path.empty()) return false;
    std::error_code ec;
    fs::path p(File_FindOnDisk(path));
    if (fs::is_directory(p, ec)) return false;
    return fs::remove(p, ec);
}
