// Files and folders tested, copied, renamed and deleted, file names taken
// apart, programs started, and the command line and the environment read.
// Tests look in the save area and the game directory; changes happen in the
// save area only.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/FileFamily.h"
#include "core/Console.h"
#include "core/Environment.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "files/IoText.h"
#include "platform/AtomicFile.h"
#include "runner/CommandLine.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
constexpr int32_t ATTR_READONLY = 0x01, ATTR_HIDDEN = 0x02, ATTR_DIRECTORY = 0x10, ATTR_ARCHIVE = 0x20;

std::string SavePath(const char* name) {
    char out[2048] = {};
    File_ResolveSavePath(out, sizeof out, name);
    return out;
}
std::string BundlePath(const char* name) {
    char out[2048] = {};
    File_ResolveBundlePath(out, sizeof out, name);
    return out;
}

struct FindList {
    std::vector<std::string> names;
    int32_t cursor = 0;
    bool active = false;
} g_Find;

void FindClear() {
    g_Find.names.clear();
    g_Find.cursor = 0;
    g_Find.active = false;
}
void FindAdd(const std::string& name) {
    if (name == "." || name == "..") return;
    for (const std::string& n : g_Find.names)
        if (n == name) return;
    g_Find.names.push_back(name);
}

// The attribute bits of a directory entry, the system's view mapped onto
// the script's bits: read-only, hidden (a leading dot), directory, archive
// (every plain file).
int32_t Attributes(const std::string& path, const std::string& name) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    int32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= ATTR_DIRECTORY;
    else a |= ATTR_ARCHIVE;
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) a |= ATTR_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= ATTR_HIDDEN;
    return a & 0x37;
}

// The entries of the pattern's folder whose names match its last part.
void FindAll(const std::string& pattern, int32_t wanted) {
    if (pattern.empty()) return;
    const std::string p = File_NormaliseSeparators(pattern.c_str());
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : p.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) names.push_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        const int32_t a = Attributes(folder + "/" + name, name);
        const bool take = (a & ATTR_DIRECTORY) ? (wanted & ATTR_DIRECTORY) != 0
                                               : (wanted & ~ATTR_DIRECTORY) == 0 || (a & wanted) != 0;
        if (take) FindAdd(name);
    }
}

#define FS_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

FS_BUILTIN(F_FileExists) {
    ArgText name(args, argc, 0);
    Result_Real(result, File_ExistsInBundle(name.Get()) || File_ExistsInSave(name.Get()) ? 1 : 0);
}
FS_BUILTIN(F_FileDelete) {
    ArgText name(args, argc, 0);
    if (!File_ExistsInSave(name.Get())) return;
    Result_Real(result, File_DeleteInSave(name.Get()) ? 1 : 0);
}
FS_BUILTIN(F_FileRename) {
    ArgText from(args, argc, 0), to(args, argc, 1);
    if (!File_ExistsInSave(from.Get())) return;
    const std::string a = SavePath(from.Get()), b = SavePath(to.Get());
    Result_Real(result, !a.empty() && !b.empty() && std::rename(a.c_str(), b.c_str()) == 0 ? 1 : 0);
}
FS_BUILTIN(F_FileCopy) {
    Result_Real(result, -1);
    ArgText from(args, argc, 0), to(args, argc, 1);
    int32_t size = 0;
    uint8_t* block = File_LoadFromSaveOrBundle(from.Get(), &size);
    if (!block) {
        g_OutputConsole->Output("Unable to open source file %s\n", from.Get());
        return;
    }
    const std::string destination = SavePath(to.Get());
    bool ok = !destination.empty();
    if (ok) {
        File_CreatePathDirectories(destination.c_str());
        ok = Platform_WriteFileAtomically(destination.c_str(), block, static_cast<size_t>(size));
    }
    Memory_Free(block);
    if (!ok) {
        g_OutputConsole->Output("Unable to open destination file %s\n", to.Get());
        return;
    }
    Result_Real(result, 0);
}
FS_BUILTIN(F_DirectoryExists) {
    ArgText name(args, argc, 0);
    const std::string s = SavePath(name.Get()), b = BundlePath(name.Get());
    Result_Real(result, (!s.empty() && File_IsDirectory(s.c_str())) || (!b.empty() && File_IsDirectory(b.c_str())) ? 1 : 0);
}
FS_BUILTIN(F_DirectoryCreate) {
    ArgText name(args, argc, 0);
    std::string s = SavePath(name.Get());
    Result_Real(result, !s.empty() && File_CreateDirectoryTree(s.data()) ? 1 : 0);
}
FS_BUILTIN(F_DirectoryDestroy) {
    if (argc < 1 || !Value_GetStringText(&args[0])) return;
    const std::string s = SavePath(Value_GetStringText(&args[0]));
    // The save area itself is never removed, only what lies inside it.
    if (s.empty() || File_AbsolutePath(s.c_str()) + "/" == File_SaveArea()) return;
    File_DeleteDirectoryTree(s.c_str());
}
FS_BUILTIN(F_FileFindFirst) {
    Value_SetString(result, "");
    FindClear();
    ArgText pattern(args, argc, 0);
    const int32_t wanted = ArgInt(args, argc, 1);
    FindAll(SavePath(pattern.Get()), wanted);
    FindAll(BundlePath(pattern.Get()), wanted);
    if (g_Find.names.empty()) return;
    g_Find.active = true;
    g_Find.cursor = 0;
    Value_SetString(result, g_Find.names[0].c_str());
}
FS_BUILTIN(F_FileFindNext) {
    Value_SetString(result, "");
    if (!g_Find.active) return;
    ++g_Find.cursor;
    if (g_Find.cursor < static_cast<int32_t>(g_Find.names.size()))
        Value_SetString(result, g_Find.names[g_Find.cursor].c_str());
}
FS_BUILTIN(F_FileFindClose) {
    if (g_Find.active) FindClear();
}
FS_BUILTIN(F_FileAttributes) {
    ArgText name(args, argc, 0);
    const char* n = name.Get();
    const std::string path = File_ExistsInSave(n) ? SavePath(n) : File_ExistsInBundle(n) ? BundlePath(n) : "";
    if (path.empty()) {
        Result_Real(result, 0);
        return;
    }
    char* base = File_GetName(path.c_str());
    Result_Real(result, Attributes(path, base ? base : ""));
    Memory_FreeText(base);
}

void TextResult(RValue* result, char* text) {
    Value_SetString(result, text ? text : "");
    if (text) Memory_Free(text);
}
FS_BUILTIN(F_FilenameName) {
    ArgText p(args, argc, 0);
    TextResult(result, p.Missing() ? nullptr : File_GetName(p.Get()));
}
FS_BUILTIN(F_FilenameDrive) {
    ArgText p(args, argc, 0);
    TextResult(result, p.Missing() ? nullptr : File_GetDrive(p.Get()));
}
FS_BUILTIN(F_FilenameExt) {
    ArgText p(args, argc, 0);
    TextResult(result, p.Missing() ? nullptr : File_GetExtension(p.Get()));
}

// The directory of a name, or of its mapped path when it has none; false
// when it has none and is in neither place.
bool DirectoryOf(const char* path, std::string* dir) {
    char* d = File_GetDirectory(path);
    *dir = d ? d : "";
    Memory_FreeText(d);
    if (!dir->empty()) return true;
    const std::string mapped = File_ExistsInSave(path) ? SavePath(path) : File_ExistsInBundle(path) ? BundlePath(path) : "";
    if (mapped.empty()) return false;
    d = File_GetDirectory(mapped.c_str());
    *dir = d ? d : "";
    Memory_FreeText(d);
    return true;
}
FS_BUILTIN(F_FilenamePath) {
    Value_SetString(result, "");
    if (argc < 1 || !Value_GetStringText(&args[0])) {
        Vm_ReportError("null string passed to filename_path", true);
        return;
    }
    std::string dir;
    if (!DirectoryOf(Value_GetStringText(&args[0]), &dir) || dir.empty()) return;
    const char last = dir.back();
    if (last != '\\' && last != '/') dir += "\\";
    Value_SetString(result, dir.c_str());
}
FS_BUILTIN(F_FilenameDir) {
    Value_SetString(result, "");
    if (argc < 1 || !Value_GetStringText(&args[0])) {
        Vm_ReportError("null string passed to filename_dir", true);
        return;
    }
    std::string dir;
    DirectoryOf(Value_GetStringText(&args[0]), &dir);
    if (dir.size() >= 2 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    Value_SetString(result, dir.c_str());
}
FS_BUILTIN(F_FilenameChangeExt) {
    ArgText p(args, argc, 0), e(args, argc, 1);
    const std::string path = p.Get(), ext = e.Get();
    const size_t dot = path.rfind('.');
    std::string out;
    if (dot != std::string::npos) out = path.substr(0, dot) + ext;
    else if (!ext.empty() && ext[0] != '.') out = path + "." + ext;
    else out = path + ext;
    Value_SetString(result, out.c_str());
}

FS_BUILTIN(F_ExecuteProgram) {
    ArgText program(args, argc, 0), arguments(args, argc, 1);
    char* dir = File_GetCurrentDirectory();
    const bool ok = Platform_RunProgram(program.Get(), arguments.Get(), dir, ArgBool(args, argc, 2));
    Memory_FreeText(dir);
    Result_Real(result, ok ? 0 : -1);
    if (!ok) g_OutputConsole->Output("Cannot execute %s\n", program.Get());
}
FS_BUILTIN(F_ExecuteShell) {
    Result_Real(result, 0);
    if (argc < 1 || !Value_GetStringText(&args[0])) return;
    const char* program = Value_GetStringText(&args[0]);
    ArgText arguments(args, argc, 1);
    char* dir = File_GetCurrentDirectory();
    const bool ok = Platform_ShellExecute(program, arguments.Get(), dir);
    Memory_FreeText(dir);
    if (!ok) {
        Result_Real(result, -1);
        g_OutputConsole->Output("Cannot execute %s\n", program);
    }
}

FS_BUILTIN(F_ParameterCount) { Result_Real(result, CommandLine_ArgumentCount()); }
FS_BUILTIN(F_ParameterString) {
    const char* p = CommandLine_Argument(ArgInt(args, argc, 0));
    Value_SetString(result, p ? p : "");
}
FS_BUILTIN(F_EnvironmentGetVariable) {
    ArgText name(args, argc, 0);
    char* value = name.Missing() ? nullptr : Platform_GetEnvVar(name.Get());
    TextResult(result, value);
}
}  // namespace

void FileSystemBuiltins_Register() {
    Builtin_AddFunction("file_exists", F_FileExists, 1, 0);
    Builtin_AddFunction("file_delete", F_FileDelete, 1, 0);
    Builtin_AddFunction("file_rename", F_FileRename, 2, 0);
    Builtin_AddFunction("file_copy", F_FileCopy, 2, 0);
    Builtin_AddFunction("directory_exists", F_DirectoryExists, 1, 0);
    Builtin_AddFunction("directory_create", F_DirectoryCreate, 1, 0);
    Builtin_AddFunction("directory_destroy", F_DirectoryDestroy, 1, 0);
    Builtin_AddFunction("file_find_first", F_FileFindFirst, 2, 0);
    Builtin_AddFunction("file_find_next", F_FileFindNext, 0, 0);
    Builtin_AddFunction("file_find_close", F_FileFindClose, 0, 0);
    Builtin_AddFunction("file_attributes", F_FileAttributes, 2, 0);
    Builtin_AddFunction("filename_name", F_FilenameName, 1, 0);
    Builtin_AddFunction("filename_path", F_FilenamePath, 1, 0);
    Builtin_AddFunction("filename_dir", F_FilenameDir, 1, 0);
    Builtin_AddFunction("filename_drive", F_FilenameDrive, 1, 0);
    Builtin_AddFunction("filename_ext", F_FilenameExt, 1, 0);
    Builtin_AddFunction("filename_change_ext", F_FilenameChangeExt, 2, 0);
    Builtin_AddFunction("execute_program", F_ExecuteProgram, 3, 0);
    Builtin_AddFunction("execute_shell", F_ExecuteShell, 2, 0);
    Builtin_AddFunction("parameter_count", F_ParameterCount, 0, 0);
    Builtin_AddFunction("parameter_string", F_ParameterString, 1, 0);
    Builtin_AddFunction("environment_get_variable", F_EnvironmentGetVariable, 1, 0);
}
