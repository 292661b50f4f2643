#include "files/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "files/IoHooks.h"
#include "files/IoText.h"

IniFile* g_CurrentIni = nullptr;

namespace {
constexpr uintmax_t LARGEST_INI = 1 << 20;
constexpr size_t KEPT_INIS = 8;

std::string Resolved(const char* name, bool save) {
    const std::string path = File_MapName(name, save);
    return path.empty() ? path : File_FindOnDisk(path);
}

IniDiskStamp StampOf(const std::string& path) {
    IniDiskStamp stamp;
    stamp.path = path;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return stamp;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return stamp;
    const auto modified = std::filesystem::last_write_time(path, ec);
    if (ec) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.modified = modified.time_since_epoch().count();
    return stamp;
}

// The file a named INI reads: the save area's copy when there is one, else
// the game directory's (which need not exist).
IniDiskStamp SourceOf(const char* name, bool* inSave) {
    IniDiskStamp save = StampOf(Resolved(name, true));
    *inSave = save.exists;
    return save.exists ? save : StampOf(Resolved(name, false));
}

bool IsText(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
    }
    return true;
}

// Each problem of the INI files is told once a process.
void TellOnce(const std::string& message) {
    static std::set<std::string> told;
    if (told.insert(message).second) g_OutputConsole->Output("%s\n", message.c_str());
}

// The parsed forms of closed INIs, newest first; kept for the whole process
// (never destroyed, so that they stay reachable to the end).
std::vector<IniFile*>& Kept() {
    static auto* kept = new std::vector<IniFile*>();
    return *kept;
}
bool IsSpaceOrCommentByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == ';';
}

char* CopyRange(const char* from, const char* to) {
    return Text_Duplicate(std::string_view(from, static_cast<size_t>(to - from)));
}

template <typename T>
T* NewRecord() {
    return static_cast<T*>(MEMORY_ALLOC(sizeof(T), true));
}

void FreeKey(IniKey* key) {
    Memory_FreeText(key->name);
    Memory_FreeText(key->value);
    Memory_Free(key);
}
}  // namespace

void IniSection::FreeKeys() {
    Memory_FreeText(name);
    name = nullptr;
    for (IniKey* k = keys; k;) {
        IniKey* next = k->next;
        FreeKey(k);
        k = next;
    }
    keys = nullptr;
}

IniFile::IniFile(const char* fileName, bool) {
    name = Text_Duplicate(fileName);
    Load();
}

// Reads the named file into the held text, or keeps none when the file is
// missing or damaged.
bool IniFile::ReadNamedFile() {
    bool inSave = false;
    seen = SourceOf(name, &inSave);
    if (!seen.exists) return false;
    const char* damage = seen.size > LARGEST_INI ? "larger than 1 MB" : nullptr;
    int32_t size = 0;
    uint8_t* block = damage ? nullptr : File_ReadWhole(seen.path.c_str(), &size);
    if (!damage && !block) return false;
    if (block && !IsText(reinterpret_cast<char*>(block), static_cast<size_t>(size))) damage = "not text";
    if (!damage) {
        text = reinterpret_cast<char*>(block);
        length = size;
        seenBytes.assign(text, static_cast<size_t>(size));
        return true;
    }
    Memory_Free(block);
    std::string message = std::string(name) + " is damaged (" + damage + "): the defaults are used";
    if (inSave) {
        // The first damaged copy is kept for a person to look at; the clean
        // write replaces any later one.
        const std::string aside = seen.path + ".bad";
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec)) {
            std::filesystem::rename(seen.path, aside, ec);
            if (!ec) message += ", the file is kept as " + aside;
        }
    }
    TellOnce(message);
    seen = IniDiskStamp{};
    dirty = true;
    return false;
}

bool IniFile::MatchesDisk() const {
    if (!name) return false;
    bool inSave = false;
    return SourceOf(name, &inSave) == seen;
}

IniFile::IniFile() { Clear(); }

IniFile::~IniFile() {
    FreeAll();
    Memory_FreeText(name);
}

void IniFile::FreeAll() {
    for (IniSection* s = sections; s;) {
        IniSection* next = s->next;
        s->FreeKeys();
        Memory_Free(s);
        s = next;
    }
    sections = nullptr;
    Memory_FreeText(text);
    text = nullptr;
}

void IniFile::Clear() {
    name = nullptr;
    length = 0;
    sections = nullptr;
    cursor = 0;
    text = nullptr;
    line = 0;
    dirty = false;
}

bool IniFile::LoadFromString(const char* source) {
    return LoadFromString(source ? source : "", source ? static_cast<int32_t>(std::strlen(source)) : 0);
}

bool IniFile::LoadFromString(const char* source, int32_t size) {
    Memory_FreeText(text);
    text = Text_Duplicate(std::string_view(source, size > 0 ? static_cast<size_t>(size) : 0));
    length = size > 0 ? size : 0;
    return Load();
}

bool IniFile::IsSpaceOrComment() const { return cursor < length && IsSpaceOrCommentByte(text[cursor]); }

void IniFile::SkipSpaceAndComments() {
    while (IsSpaceOrComment()) {
        char c = text[cursor];
        if (c == '#' || c == ';') {
            while (cursor < length && text[cursor] != '\r' && text[cursor] != '\n') ++cursor;
            if (cursor < length) {
                if (text[cursor] == '\r' && cursor + 1 < length && text[cursor + 1] == '\n')
                    cursor += 2;
                else
                    ++cursor;
                ++line;
            }
        } else {
            if (c == '\n') ++line;
            ++cursor;
        }
    }
}

IniSection* IniFile::ParseSection() {
    SkipSpaceAndComments();
    while (cursor < length && text[cursor] != '[') ++cursor;
    if (cursor >= length) return nullptr;
    const int32_t start = ++cursor;
    while (cursor < length && text[cursor] != ']') ++cursor;
    if (cursor >= length) return nullptr;
    auto* section = NewRecord<IniSection>();
    section->name = CopyRange(text + start, text + cursor);
    ++cursor;
    return section;
}

IniKey* IniFile::ParseKey() {
    SkipSpaceAndComments();
    if (cursor >= length || text[cursor] == '[') return nullptr;

    // The name runs to the next "=" anywhere further on, line ends included,
    // less the run of blanks and comment characters just before it.
    const int32_t nameStart = cursor;
    int32_t runStart = -1;
    while (cursor < length && text[cursor] != '=') {
        if (IsSpaceOrCommentByte(text[cursor])) {
            if (runStart < 0) runStart = cursor;
        } else {
            runStart = -1;
        }
        ++cursor;
    }
    if (cursor >= length) return nullptr;
    const int32_t nameEnd = runStart >= 0 ? runStart : cursor;

    // A value that would start on a later line drops the key; the cursor stays
    // where the skipping stopped, so that line is parsed normally.
    const int32_t lineBefore = line;
    ++cursor;
    SkipSpaceAndComments();
    if (line != lineBefore) return nullptr;

    char stop1 = '#', stop2 = ';';
    bool quoted = false;
    if (cursor < length && (text[cursor] == '"' || text[cursor] == '\'')) {
        stop1 = stop2 = text[cursor];
        quoted = true;
        ++cursor;
    }
    const int32_t valueStart = cursor;
    int32_t trailing = -1;
    if (!(cursor < length && text[cursor] == '\n')) {
        while (cursor < length) {
            char c = text[cursor];
            if (c == '\r' || c == stop1 || c == stop2) break;
            if (c == ' ' || c == '\t') {
                if (trailing < 0) trailing = cursor;
            } else {
                trailing = -1;
            }
            ++cursor;
            if (cursor < length && text[cursor] == '\n') break;
        }
    }
    const int32_t valueEnd = (!quoted && trailing >= 0) ? trailing : cursor;

    if (quoted && cursor < length && text[cursor] == stop1) {
        while (cursor < length && text[cursor] != '\r' && text[cursor] != '\n') ++cursor;
    }

    auto* key = NewRecord<IniKey>();
    key->name = CopyRange(text + nameStart, text + nameEnd);
    key->value = CopyRange(text + valueStart, text + valueEnd);
    return key;
}

bool IniFile::Load() {
    if (!text && (!name || !ReadNamedFile())) return false;
    cursor = 0;
    line = 0;
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        cursor = 3;

    IniSection* current = ParseSection();
    if (current) {
        current->next = sections;
        sections = current;
    }
    while (cursor < length) {
        if (IniKey* key = ParseKey()) {
            key->next = current->keys;
            current->keys = key;
        } else if (cursor < length && text[cursor] == '[') {
            IniSection* section = ParseSection();
            if (!section) break;
            section->next = sections;
            sections = section;
            current = section;
        }
    }
    Memory_FreeText(text);
    text = nullptr;
    length = 0;
    return true;
}

IniSection* IniFile::FindSection(const char* section) const {
    if (!section) return nullptr;
    for (IniSection* s = sections; s; s = s->next)
        if (std::strcmp(s->name, section) == 0) return s;
    return nullptr;
}

IniKey* IniFile::FindKey(const char* section, const char* key) const {
    IniSection* s = FindSection(section);
    if (!s || !key) return nullptr;
    for (IniKey* k = s->keys; k; k = k->next)
        if (std::strcmp(k->name, key) == 0) return k;
    return nullptr;
}

int IniFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    IniKey* k = FindKey(section, key);
    return k ? std::atoi(k->value) : defaultValue;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* defaultValue) const {
    IniKey* k = FindKey(section, key);
    return k ? k->value : defaultValue;
}

bool IniFile::SetValue(const char* section, const char* key, const char* value) {
    dirty = true;
    if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key && value && std::strcmp(key, "INI_FILE_FLUSH") == 0 && std::strcmp(value, "NOW") == 0)
            Memory_FreeText(Flush());
        return true;
    }
    if (!section || !key) return false;
    IniKey* k = FindKey(section, key);
    if (!k) {
        IniSection* s = FindSection(section);
        if (!s) {
            s = NewRecord<IniSection>();
            s->name = Text_Duplicate(section);
            s->next = sections;
            sections = s;
        }
        k = NewRecord<IniKey>();
        k->name = Text_Duplicate(key);
        k->next = s->keys;
        s->keys = k;
    }
    char* copy = Text_Duplicate(value ? value : "");
    Memory_FreeText(k->value);
    k->value = copy;
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    IniSection* s = FindSection(section);
    if (!s || !key) return false;
    for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, key) == 0) {
            IniKey* k = *link;
            *link = k->next;
            FreeKey(k);
            dirty = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section) {
    if (!section) return false;
    for (IniSection** link = &sections; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, section) == 0) {
            IniSection* s = *link;
            *link = s->next;
            s->FreeKeys();
            Memory_Free(s);
            dirty = true;
            return true;
        }
    }
    return false;
}

int32_t IniFile::TextLength() const {
    int64_t total = 0;
    for (IniSection* s = sections; s; s = s->next) {
        total += static_cast<int64_t>(std::strlen(s->name)) + 4;
        for (IniKey* k = s->keys; k; k = k->next)
            total += static_cast<int64_t>(std::strlen(k->name) + std::strlen(k->value)) + 5;
    }
    return total > INT32_MAX - 1 ? INT32_MAX - 1 : static_cast<int32_t>(total);
}

char* IniFile::Flush() {
    const int32_t total = TextLength();
    auto* out = static_cast<char*>(MEMORY_ALLOC(uint64_t(total) + 1, false));
    char* p = out;
    char* const end = out + total;
    auto put = [&](const char* s, size_t n) {
        n = n < static_cast<size_t>(end - p) ? n : static_cast<size_t>(end - p);
        std::memcpy(p, s, n);
        p += n;
    };
    for (IniSection* s = sections; s; s = s->next) {
        put("[", 1);
        put(s->name, std::strlen(s->name));
        put("]\r\n", 3);
        for (IniKey* k = s->keys; k; k = k->next) {
            put(k->name, std::strlen(k->name));
            put("=\"", 2);
            put(k->value, std::strlen(k->value));
            put("\"\r\n", 3);
        }
    }
    if (dirty && name) {
        // The save-area write makes the directories it needs; none are made
        // at the name as given, which may lie outside the save area.
        const std::string path = Resolved(name, true);
        const std::string bytes(out, static_cast<size_t>(p - out));
        if (!(seen.exists && seen == StampOf(path) && bytes == seenBytes)) {
            if (File_WriteToSave(name, out, static_cast<int32_t>(p - out))) {
                seen = StampOf(Resolved(name, true));
                seenBytes = bytes;
            } else {
                TellOnce(path.empty() ? std::string("Could not write ") + name + ": it lies outside the save area"
                                      : std::string("Could not write ") + name + " (" + path + "): " +
                                            std::strerror(errno));
            }
        }
        dirty = false;
    }
    *p = '\0';
    return out;
}

void Ini_Open(const char* name) {
    if (!name) return;
    Memory_FreeText(Ini_Close());
    std::vector<IniFile*>& list = Kept();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (std::strcmp((*it)->Name(), name) != 0) continue;
        IniFile* kept = *it;
        list.erase(it);
        if (kept->MatchesDisk()) {
            g_CurrentIni = kept;
            return;
        }
        delete kept;
        break;
    }
    g_CurrentIni = new IniFile(name, false);
}


void Ini_OpenFromString(const char* text) {
    Memory_FreeText(Ini_Close());
    auto* ini = new IniFile();
    ini->LoadFromString(text ? text : "");
    g_CurrentIni = ini;
}

char* Ini_Close() {
    if (!g_CurrentIni) return nullptr;
    char* out = g_CurrentIni->Flush();
    if (g_CurrentIni->Name()) {
        std::vector<IniFile*>& list = Kept();
        list.insert(list.begin(), g_CurrentIni);
        if (list.size() > KEPT_INIS) {
            delete list.back();
            list.pop_back();
        }
    } else {
        delete g_CurrentIni;
    }
    g_CurrentIni = nullptr;
    return out;
}

double Ini_ReadReal(const char* section, const char* key, double defaultValue) {
    if (!g_CurrentIni) {
        g_IoReportError("Trying to read from undefined INI file", false);
        return defaultValue;
    }
    IniKey* k = g_CurrentIni->FindKey(section, key);
    return k ? std::atof(k->value) : defaultValue;
}

void Ini_WriteReal(const char* section, const char* key, double value) {
    if (!g_CurrentIni) {
        g_IoReportError("Trying to change undefined INI file", false);
        return;
    }
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    g_CurrentIni->SetValue(section, key, buffer);
}

void Options_ReadWindowsSettings(const IniFile* ini, WindowsSettings* settings) {
    if (!ini || !settings) return;
    auto value = [&](const char* key) -> const char* {
        IniKey* k = ini->FindKey("Windows", key);
        return k && k->value && *k->value ? k->value : nullptr;
    };
    if (const char* v = value("CreateTexturesOnDemand")) settings->createTexturesOnDemand = std::atoi(v) != 0;
    if (const char* v = value("VertexBufferMethod"); v && !settings->commandLineVertexBuffer) {
        switch (std::atoi(v)) {
            case 0:
                settings->singleVertexBuffer = true;
                settings->noVertexBuffer = false;
                break;
            case 1:
                settings->singleVertexBuffer = false;
                settings->noVertexBuffer = false;
                break;
            case 2:
                settings->singleVertexBuffer = false;
                settings->noVertexBuffer = true;
                break;
            default:
                break;
        }
    }
    if (const char* v = value("AlternateSyncMethod"); v && !settings->manualVsync)
        settings->manualVsync = std::atoi(v) != 0;
    if (const char* v = value("SleepMargin"); v && !settings->commandLineSleepMargin) {
        int margin = std::atoi(v);
        settings->sleepMargin = margin > 0 ? margin : 0;
    }
}
