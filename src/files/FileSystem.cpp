#include "files/FileSystem.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/FileDialogs.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

namespace {
char* s_TempDirectory = nullptr;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

fs::path ToPath(const char* path) { return fs::path(File_NormaliseSeparators(path)); }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string File_NormaliseSeparators(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string File_FindOnDisk(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(fs::path(path), ec)) return path;
    // Rebuild the path component by component; the first component that is
    // not found in any case ends the search and the rest is kept as given.
    std::string done;
    size_t pos = 0;
    if (path[0] == '/') {
        done = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        std::string dir = done.empty() ? "." : done;
        std::string next = done + part;
        if (!part.empty() && part != "." && part != ".." && !fs::exists(fs::path(next), ec)) {
            bool found = false;
            for (fs::directory_iterator it(fs::path(dir), ec), last; !ec && it != last; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (EqualNoCase(name, part)) {
                    next = done + name;
                    found = true;
                    break;
                }
            }
            if (!found) return done + path.substr(pos);
        }
        done = next;
        if (end == path.size()) break;
        done += '/';
        pos = end + 1;
    }
    return done;
}

bool File_IsFile(const char* path) {
    if (!path || !*path) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(File_FindOnDisk(File_NormaliseSeparators(path))), ec);
}

bool File_IsDirectory(const char* path) {
    if (!path || !*path) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(File_FindOnDisk(File_NormaliseSeparators(path))), ec);
}

bool File_CreateDirectory(const char* path) {
    if (!path || !*path) return false;
    std::error_code ec;
    return fs::create_directory(ToPath(path), ec);
}

bool File_IsDotEntry(const char* name) {
    return name && (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0);
}

void File_StripTrailingBackslash(char* path) {
    if (!path) return;
    size_t n = std::strlen(path);
    if (n >= 2 && IsSeparator(path[n - 1])) path[n - 1] = '\0';
}

bool File_CreateDirectoryTree(char* path) {
    if (!path || !*path) return false;
    File_StripTrailingBackslash(path);
    // "/" and "C:" alike: nothing left to create.
    if (std::strlen(path) <= 2 || File_IsDirectory(path)) return true;
    char* parent = File_GetDirectory(path);
    bool ok = true;
    if (std::strcmp(parent, path) != 0) {
        ok = File_CreateDirectoryTree(parent) && File_CreateDirectory(path);
    }
    Memory_FreeText(parent);
    return ok;
}

bool File_DeleteDirectoryTree(const char* path) {
    if (!path || !*path) return false;
    fs::path root = ToPath(path);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(root, ec))) return false;
    // Read-only entries are made writable first, as deleting them must not
    // fail on their permission bits alone.
    for (fs::recursive_directory_iterator it(root, ec), last; !ec && it != last; it.increment(ec)) {
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    ec.clear();
    return fs::remove_all(root, ec) > 0 && !ec;
}

char* File_GetCurrentDirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return Text_Duplicate(ec ? std::string() : p.string());
}

void File_InitTempDirectory() {
    const char* value = nullptr;
    for (const char* name : {"TMPDIR", "temp", "tmp", "TEMP", "TMP"}) {
        value = std::getenv(name);
        if (value && *value) break;
        value = nullptr;
    }
    Memory_FreeText(s_TempDirectory);
    s_TempDirectory = Text_Duplicate(value ? value : "/tmp");
}

char* File_GetTempDirectory() {
    if (!s_TempDirectory) File_InitTempDirectory();
    return Text_Duplicate(s_TempDirectory);
}

void File_StartUp() { File_InitTempDirectory(); }
void File_ShutDown() {}

char* File_GetDirectory(const char* path) {
    if (!path) return Text_Duplicate("");
    const char* last = nullptr;
    for (const char* p = path; *p; ++p)
        if (IsSeparator(*p)) last = p;
    if (!last || last == path) return Text_Duplicate("");
    return Text_Duplicate(std::string_view(path, static_cast<size_t>(last - path)));
}

char* File_GetName(const char* path) {
    if (!path) return Text_Duplicate("");
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (IsSeparator(*p)) name = p + 1;
    return Text_Duplicate(name);
}

char* File_GetExtension(const char* path) {
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    return Text_Duplicate(dot ? dot : "");
}

char* File_GetDrive(const char* path) {
    if (path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return Text_Duplicate(std::string_view(path, 2));
    return Text_Duplicate("");
}

char* File_ChooseGameFile() {
    std::string chosen;
    FileDialogRequest request{};
    request.filter = "All Files (*.*)|*.*";
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.defaultName = "";
    if (!g_FileDialogProvider || !g_FileDialogProvider(request, &chosen) || chosen.empty()) return nullptr;
    return Text_Duplicate(chosen);
}

bool Platform_ShellExecute(const char* file, const char* parameters, const char* directory) {
    if (!file || !*file) return false;
    if (parameters && *parameters) {
        std::vector<std::string> argv = {File_NormaliseSeparators(file)};
        for (auto& word : Platform_SplitCommandLine(parameters)) argv.push_back(word);
        return Platform_Spawn(argv, directory, false);
    }
    return g_PlatformLauncher && g_PlatformLauncher(file, directory);
}

bool Platform_RunProgram(const char* program, const char* arguments, const char* directory, bool wait) {
    if (!program || !*program) return false;
    std::vector<std::string> argv = {File_NormaliseSeparators(program)};
    for (auto& word : Platform_SplitCommandLine(arguments)) argv.push_back(word);
    return Platform_Spawn(argv, directory, wait, wait ? g_IoProcessMessages : nullptr);
}
