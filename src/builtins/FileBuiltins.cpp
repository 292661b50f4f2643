// The numbered binary and text files (file_bin_*, file_text_*) and the
// single-file text API (file_*), with the registrar of the whole file
// family.
//
// Every handle is memory-backed: the file is read whole when it opens
// (from the save area when it is there, else from the game directory) and a
// writable one is written back whole to the save area when it closes, through
// the save-area mapping and an atomic write. The single-file API keeps the
// same rule (slot 0), so that no name a game gives writes outside the save
// area and no half-written file is left behind.
#include <cstdio>
#include <cstring>
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/FileFamily.h"
#include "buffers/Buffer.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "files/IniBuiltins.h"
#include "files/IoText.h"
#include "files/LoadSaveFile.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
constexpr int32_t FILE_SLOTS = 32;
constexpr size_t PATH_BYTES = 1024;

struct BinarySlot {
    std::string name;  // as the game gave it
    std::string path;
    int32_t mode = 0;  // 0 read, 1 write, 2 read-write
    LoadSaveFile* handle = nullptr;
    bool used = false;
};
struct TextSlot {
    std::string name;
    LoadSaveFile* handle = nullptr;
    int32_t state = 0;  // 0 free, 1 reading, 2 writing
};
BinarySlot g_Binary[FILE_SLOTS];
TextSlot g_Text[FILE_SLOTS];

void Report(const char* message) { Vm_ReportError(message, false); }

std::string SavePath(const char* name) {
    char out[PATH_BYTES] = {};
    File_ResolveSavePath(out, sizeof out, name);
    return out;
}
std::string BundlePath(const char* name) {
    char out[PATH_BYTES] = {};
    File_ResolveBundlePath(out, sizeof out, name);
    return out;
}

// A handle over the file's current bytes (save area first, then the game
// directory) or, without `read` or when the file is nowhere, an empty one;
// null when it must be read and is nowhere. A writable handle writes to the
// save path of `name` when it closes.
LoadSaveFile* OpenHandle(const char* name, bool read, bool writable, bool append, bool text) {
    int32_t size = 0;
    uint8_t* block = read ? File_LoadFromSaveOrBundle(name, &size) : nullptr;
    if (read && !block && !writable) return nullptr;
    auto* file = new LoadSaveFile;
    file->data = new Buffer_Standard(size > 0 ? size : 1, BUFFER_GROW, 1);
    if (block) {
        if (size > 0) std::memcpy(file->data->data, block, static_cast<size_t>(size));
        file->data->usedSize = size;
        if (text && !writable && size > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF)
            file->data->position = 3;
        Memory_Free(block);
    }
    if (append) file->data->position = file->data->usedSize;
    file->text = text;
    if (writable) {
        file->writable = true;
        file->name = Text_Duplicate(name);
    }
    return file;
}

int32_t FreeBinarySlot() {
    for (int32_t i = 1; i < FILE_SLOTS; ++i)
        if (!g_Binary[i].used) return i;
    return -1;
}
int32_t FreeTextSlot() {
    for (int32_t i = 1; i < FILE_SLOTS; ++i)
        if (g_Text[i].state == 0) return i;
    return -1;
}

BinarySlot* BinaryArg(RValue* args, int32_t argc, const char* message) {
    const int32_t f = ArgInt(args, argc, 0);
    if (f < 1 || f >= FILE_SLOTS || !g_Binary[f].used) {
        Report(message);
        return nullptr;
    }
    return &g_Binary[f];
}
TextSlot* TextArg(RValue* args, int32_t argc, int32_t state) {
    const int32_t f = ArgInt(args, argc, 0);
    if (f < 1 || f >= FILE_SLOTS || g_Text[f].state != state) {
        Report(state == 1 ? "File is not opened for reading." : "File not opened for writing.");
        return nullptr;
    }
    return &g_Text[f];
}

void CloseBinary(BinarySlot& s) {
    LoadSave_Close(s.handle);
    s.handle = nullptr;
    s.path.clear();
    s.used = false;
}

#define FILE_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

FILE_BUILTIN(F_FileBinOpen) {
    Result_Real(result, -1);
    const int32_t slot = FreeBinarySlot();
    if (slot < 0) {
        Report("Cannot open another file (maximum exceeded).");
        return;
    }
    ArgText name(args, argc, 0);
    int32_t mode = ArgInt(args, argc, 1);
    BinarySlot& s = g_Binary[slot];
    if (s.handle) CloseBinary(s);
    const char* n = name.Get();
    s.path = File_ExistsInSave(n) ? SavePath(n) : File_ExistsInBundle(n) ? BundlePath(n) : SavePath(n);
    if (mode != 0 && mode != 1) mode = 2;
    // Mode 1 starts empty; mode 2 keeps the content with the position at 0.
    s.handle = OpenHandle(n, mode != 1, mode != 0, false, false);
    if (!s.handle || s.path.empty()) {
        if (s.handle) LoadSave_Close(s.handle);
        s.handle = nullptr;
        g_OutputConsole->Output("Error opening binary file %s\n", n);
        return;
    }
    s.name = n;
    s.mode = mode;
    s.used = true;
    Result_Real(result, slot);
}

FILE_BUILTIN(F_FileBinRewrite) {
    BinarySlot* s = BinaryArg(args, argc, "Trying to rewrite unopened file.");
    if (!s) return;
    // What was written so far reaches the save area before the file starts
    // again, empty and writable.
    LoadSave_Close(s->handle);
    s->handle = OpenHandle(s->name.c_str(), false, true, false, false);
    s->mode = 1;
}

FILE_BUILTIN(F_FileBinClose) {
    BinarySlot* s = BinaryArg(args, argc, "Trying to close unopened file.");
    if (s) CloseBinary(*s);
}

FILE_BUILTIN(F_FileBinPosition) {
    BinarySlot* s = BinaryArg(args, argc, "File is not opened.");
    if (s) Result_Real(result, LoadSave_Tell(s->handle));
}

FILE_BUILTIN(F_FileBinSize) {
    BinarySlot* s = BinaryArg(args, argc, "File is not opened.");
    if (!s) return;
    const int32_t at = LoadSave_Tell(s->handle);
    LoadSave_Seek(s->handle, 0, 2);
    Result_Real(result, LoadSave_Tell(s->handle));
    LoadSave_Seek(s->handle, at, 0);
}

FILE_BUILTIN(F_FileBinSeek) {
    BinarySlot* s = BinaryArg(args, argc, "File is not opened.");
    if (s) LoadSave_Seek(s->handle, ArgInt(args, argc, 1), 0);
}

FILE_BUILTIN(F_FileBinReadByte) {
    BinarySlot* s = BinaryArg(args, argc, "File is not opened.");
    if (!s) return;
    uint8_t byte = 0;
    if (s->mode != 1 && LoadSave_Read(&byte, 1, 1, s->handle) == 1) {
        Result_Real(result, byte);
        return;
    }
    Report("Error reading byte.");
    Result_Real(result, 0);
}

FILE_BUILTIN(F_FileBinWriteByte) {
    BinarySlot* s = BinaryArg(args, argc, "File is not opened.");
    if (!s || s->mode == 0) return;
    const uint8_t byte = static_cast<uint8_t>(ArgInt(args, argc, 1));
    LoadSave_Write(&byte, 1, 1, s->handle);
}

int32_t TakeTextSlot(RValue* result) {
    Result_Real(result, -1);
    const int32_t slot = FreeTextSlot();
    if (slot < 0) Report("Cannot open another file (maximum exceeded).");
    return slot;
}

FILE_BUILTIN(F_FileTextOpenFromString) {
    const int32_t slot = TakeTextSlot(result);
    if (slot < 0) return;
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_STRING) {
        g_OutputConsole->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = Value_GetStringText(&args[0]);
    const int32_t n = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    auto* file = new LoadSaveFile;
    file->data = new Buffer_Standard(n > 0 ? n : 1, BUFFER_GROW, 1);
    if (n > 0) std::memcpy(file->data->data, text, static_cast<size_t>(n));
    file->data->usedSize = n;
    file->text = true;
    g_Text[slot] = {"FileFromString", file, 1};
    Result_Real(result, slot);
}

FILE_BUILTIN(F_FileTextOpenRead) {
    const int32_t slot = TakeTextSlot(result);
    if (slot < 0) return;
    ArgText name(args, argc, 0);
    const char* n = name.Get();
    const bool inSave = File_ExistsInSave(n);
    if (!inSave && !File_ExistsInBundle(n)) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", n);
        return;
    }
    const std::string path = inSave ? SavePath(n) : BundlePath(n);
    LoadSaveFile* file = OpenHandle(n, true, false, false, true);
    if (!file) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    g_Text[slot] = {path, file, 1};
    Result_Real(result, slot);
}

void OpenTextForWriting(RValue* result, RValue* args, int32_t argc, bool append) {
    const int32_t slot = TakeTextSlot(result);
    if (slot < 0) return;
    ArgText name(args, argc, 0);
    const std::string path = SavePath(name.Get());
    if (path.empty()) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", name.Get());
        return;
    }
    // Appending starts from the save area's copy, else the game's own.
    LoadSaveFile* file = OpenHandle(name.Get(), append, true, append, true);
    g_Text[slot] = {path, file, 2};
    Result_Real(result, slot);
}
FILE_BUILTIN(F_FileTextOpenWrite) { OpenTextForWriting(result, args, argc, false); }
FILE_BUILTIN(F_FileTextOpenAppend) { OpenTextForWriting(result, args, argc, true); }

void CloseText(TextSlot& s) {
    LoadSave_Close(s.handle);
    s = TextSlot{};
}

FILE_BUILTIN(F_FileTextClose) {
    const int32_t f = ArgInt(args, argc, 0);
    if (f < 1 || f >= FILE_SLOTS) {
        Report("Trying to close text file that has not been opened.");
        return;
    }
    if (g_Text[f].state != 0) CloseText(g_Text[f]);
}

// The text up to (not including) the line end, which stays unread.
std::string ReadToLineEnd(LoadSaveFile* file) {
    std::string text;
    for (;;) {
        const int32_t c = LoadSave_GetChar(file);
        if (c < 0) break;
        if (c == '\r' || c == '\n') {
            LoadSave_Seek(file, -1, 1);
            break;
        }
        if (c != 0xFF) text.push_back(static_cast<char>(c));
    }
    return text;
}
// The text up to and including the next LF (CR kept).
std::string ReadLine(LoadSaveFile* file) {
    std::string text;
    for (;;) {
        const int32_t c = LoadSave_GetChar(file);
        if (c < 0) break;
        text.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return text;
}

FILE_BUILTIN(F_FileTextReadString) {
    TextSlot* s = TextArg(args, argc, 1);
    if (s) Value_SetString(result, ReadToLineEnd(s->handle).c_str());
}
FILE_BUILTIN(F_FileTextReadln) {
    TextSlot* s = TextArg(args, argc, 1);
    if (s) Value_SetString(result, ReadLine(s->handle).c_str());
}
FILE_BUILTIN(F_FileTextReadReal) {
    TextSlot* s = TextArg(args, argc, 1);
    if (!s) return;
    double v = 0;
    LoadSave_ReadReal(s->handle, &v);
    Result_Real(result, v);
}
FILE_BUILTIN(F_FileTextEof) {
    TextSlot* s = TextArg(args, argc, 1);
    if (s) Result_Real(result, LoadSave_Eof(s->handle) ? 1 : 0);
}
FILE_BUILTIN(F_FileTextEoln) {
    TextSlot* s = TextArg(args, argc, 1);
    if (s) Result_Real(result, LoadSave_IsEoln(s->handle) ? 1 : 0);
}
FILE_BUILTIN(F_FileTextWriteString) {
    TextSlot* s = TextArg(args, argc, 2);
    if (!s || argc < 2) return;
    const char* text = Value_GetArgString(args, 1);
    if (text) LoadSave_WriteText(s->handle, text);
}
FILE_BUILTIN(F_FileTextWriteReal) {
    TextSlot* s = TextArg(args, argc, 2);
    if (!s) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g ", ArgReal(args, argc, 1));
    LoadSave_WriteText(s->handle, text);
}
FILE_BUILTIN(F_FileTextWriteln) {
    TextSlot* s = TextArg(args, argc, 2);
    if (s) LoadSave_WriteText(s->handle, "\n");
}

// The single-file API: slot 0 of the text table.
TextSlot& Single() { return g_Text[0]; }
void CloseSingle() {
    if (Single().state != 0) CloseText(Single());
}
bool SingleIs(int32_t state, const char* message) {
    if (Single().state == state && Single().handle) return true;
    Report(message);
    return false;
}

FILE_BUILTIN(F_FileOpenRead) {
    ArgText name(args, argc, 0);
    CloseSingle();
    LoadSaveFile* file = OpenHandle(name.Get(), true, false, false, true);
    if (file) Single() = {name.Get(), file, 1};
}
void OpenSingleForWriting(RValue* args, int32_t argc, bool append, const char* message) {
    if (argc < 1 || !Value_GetStringText(&args[0])) {
        Report(message);
        return;
    }
    const char* name = Value_GetStringText(&args[0]);
    CloseSingle();
    if (SavePath(name).empty()) return;
    Single() = {name, OpenHandle(name, append, true, append, true), 2};
}
FILE_BUILTIN(F_FileOpenWrite) { OpenSingleForWriting(args, argc, false, "Error opening file for writing."); }
FILE_BUILTIN(F_FileOpenAppend) { OpenSingleForWriting(args, argc, true, "Error opening file for appending."); }
FILE_BUILTIN(F_FileClose) { CloseSingle(); }
FILE_BUILTIN(F_FileEof) {
    if (SingleIs(1, "File is not opened for reading.")) Result_Real(result, LoadSave_Eof(Single().handle) ? 1 : 0);
}
FILE_BUILTIN(F_FileReadString) {
    if (!SingleIs(1, "File not opened for reading.")) return;
    std::string text;
    for (int32_t c; text.size() < 1023 && (c = LoadSave_GetChar(Single().handle)) >= 0;) {
        if (c == '\n' || c == '\r') break;
        text.push_back(static_cast<char>(c));
    }
    Value_SetString(result, text.c_str());
}
FILE_BUILTIN(F_FileReadReal) {
    if (!SingleIs(1, "File not opened for reading.")) return;
    double v = 0;
    LoadSave_ReadReal(Single().handle, &v);
    Result_Real(result, v);
}
FILE_BUILTIN(F_FileReadln) {
    if (!SingleIs(1, "File not opened for reading.")) return;
    std::string text;
    for (int32_t c; text.size() < 1023 && (c = LoadSave_GetChar(Single().handle)) >= 0;) {
        text.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    Value_SetString(result, text.c_str());
}
FILE_BUILTIN(F_FileWriteString) {
    if (!SingleIs(2, "File not opened for writing.")) return;
    const char* text = argc > 0 ? Value_GetArgString(args, 0) : nullptr;
    if (text) LoadSave_WriteText(Single().handle, text);
}
FILE_BUILTIN(F_FileWriteReal) {
    if (!SingleIs(2, "File not opened for writing.")) return;
    char text[64];
    std::snprintf(text, sizeof text, "%10.4f", ArgReal(args, argc, 0));
    LoadSave_WriteText(Single().handle, text);
}
FILE_BUILTIN(F_FileWriteln) {
    if (SingleIs(2, "File not opened for writing.")) LoadSave_WriteText(Single().handle, "\n");
}
}  // namespace

void FileFunctions_Register() {
    FileFunctions_Shutdown();
    Builtin_AddFunction("file_bin_open", F_FileBinOpen, 2, 0);
    Builtin_AddFunction("file_bin_rewrite", F_FileBinRewrite, 1, 0);
    Builtin_AddFunction("file_bin_close", F_FileBinClose, 1, 0);
    Builtin_AddFunction("file_bin_position", F_FileBinPosition, 1, 0);
    Builtin_AddFunction("file_bin_size", F_FileBinSize, 1, 0);
    Builtin_AddFunction("file_bin_seek", F_FileBinSeek, 2, 0);
    Builtin_AddFunction("file_bin_read_byte", F_FileBinReadByte, 1, 0);
    Builtin_AddFunction("file_bin_write_byte", F_FileBinWriteByte, 2, 0);
    Builtin_AddFunction("file_text_open_from_string", F_FileTextOpenFromString, 1, 0);
    Builtin_AddFunction("file_text_open_read", F_FileTextOpenRead, 1, 0);
    Builtin_AddFunction("file_text_open_write", F_FileTextOpenWrite, 1, 0);
    Builtin_AddFunction("file_text_open_append", F_FileTextOpenAppend, 1, 0);
    Builtin_AddFunction("file_text_close", F_FileTextClose, 1, 0);
    Builtin_AddFunction("file_text_read_string", F_FileTextReadString, 1, 0);
    Builtin_AddFunction("file_text_read_real", F_FileTextReadReal, 1, 0);
    Builtin_AddFunction("file_text_readln", F_FileTextReadln, 1, 0);
    Builtin_AddFunction("file_text_eof", F_FileTextEof, 1, 0);
    Builtin_AddFunction("file_text_eoln", F_FileTextEoln, 1, 0);
    Builtin_AddFunction("file_text_write_string", F_FileTextWriteString, 2, 0);
    Builtin_AddFunction("file_text_write_real", F_FileTextWriteReal, 2, 0);
    Builtin_AddFunction("file_text_writeln", F_FileTextWriteln, 1, 0);
    Builtin_AddFunction("file_open_read", F_FileOpenRead, 1, 0);
    Builtin_AddFunction("file_open_write", F_FileOpenWrite, 1, 0);
    Builtin_AddFunction("file_open_append", F_FileOpenAppend, 1, 0);
    Builtin_AddFunction("file_close", F_FileClose, 0, 0);
    Builtin_AddFunction("file_read_string", F_FileReadString, 0, 0);
    Builtin_AddFunction("file_read_real", F_FileReadReal, 0, 0);
    Builtin_AddFunction("file_readln", F_FileReadln, 0, 0);
    Builtin_AddFunction("file_eof", F_FileEof, 0, 0);
    Builtin_AddFunction("file_write_string", F_FileWriteString, 1, 0);
    Builtin_AddFunction("file_write_real", F_FileWriteReal, 1, 0);
    Builtin_AddFunction("file_writeln", F_FileWriteln, 0, 0);
    FileSystemBuiltins_Register();
    Ini_RegisterBuiltins();
    NetworkFileBuiltins_Register();
}

void FileFunctions_Shutdown() {
    for (BinarySlot& s : g_Binary)
        if (s.used || s.handle) CloseBinary(s);
    // Text files still open are dropped: what was written to them since
    // they opened is not saved.
    for (TextSlot& s : g_Text) {
        if (s.state == 0) continue;
        if (s.handle) s.handle->writable = false;
        CloseText(s);
    }
}
