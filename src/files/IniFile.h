// INI files held wholly in memory.
//
// The text is read once and parsed into singly linked records; every new
// record goes to the head of its list, so sections (and the keys inside each
// section) sit in the reverse of the order in which they were read or first
// created, and writing follows list order. Duplicates are kept: a lookup
// takes the first match in list order, which is the one that came last in
// the file. Names compare byte for byte. Values are plain text, never
// unescaped; every value is written back in double quotes.
//
// Reads come from the save area when the file exists there, else from the
// game directory; writes go to the save area (FileLocations.h). A file over
// 1 MB, or one with control bytes other than tab and line ends, is damaged:
// it reads as empty, a damaged copy in the save area is kept aside once as
// "<name>.bad", and the next close writes a clean file. A write that would
// leave the file's bytes as they are is skipped; one that fails is told
// once on the output console, with the file and the reason.
#pragma once

#include <cstdint>
#include <string>

struct IniKey {
    IniKey* next;
    char* name;
    char* value;  // never null once set
};

// A file as an INI last saw it: where, whether it was there, its size and
// its modification time.
struct IniDiskStamp {
    std::string path;
    bool exists = false;
    uintmax_t size = 0;
    int64_t modified = 0;
    bool operator==(const IniDiskStamp&) const = default;
};

struct IniSection {
    IniSection* next;
    IniKey* keys;
    char* name;
    void FreeKeys();
};

class IniFile {
public:
    // Reads and parses the file at once, whatever `preload` says.
    IniFile(const char* name, bool preload);
    IniFile();  // empty and nameless (Clear)
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    void Clear();
    bool LoadFromString(const char* text);
    // The same for `length` bytes that may hold zero bytes.
    bool LoadFromString(const char* text, int32_t length);
    // Parses the held text, reading the file first when none is held; false
    // when nothing could be read.
    bool Load();

    IniSection* FindSection(const char* section) const;
    IniKey* FindKey(const char* section, const char* key) const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    bool SetValue(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    int32_t TextLength() const;
    // The whole INI as a new text (Memory_Free); written to the file first
    // when changed and named.
    char* Flush();

    const char* Name() const { return name; }
    bool IsDirty() const { return dirty; }
    IniSection* Sections() const { return sections; }
    // Whether the file this INI was read from or last wrote is still as it
    // saw it, so that its parsed form stands for it.
    bool MatchesDisk() const;

private:
    bool ReadNamedFile();
    bool IsSpaceOrComment() const;
    void SkipSpaceAndComments();
    IniSection* ParseSection();
    IniKey* ParseKey();
    void FreeAll();

    char* name = nullptr;
    int32_t length = 0;
    IniSection* sections = nullptr;
    int32_t cursor = 0;
    char* text = nullptr;
    int32_t line = 0;
    bool dirty = false;
    IniDiskStamp seen;      // the named file as last read or written
    std::string seenBytes;  // its bytes then
};

// The current INI of the script built-ins (null when none is open).
extern IniFile* g_CurrentIni;

// Opening a name whose file is unchanged on disk (size and modification
// time) since it was last closed takes up the parsed form kept then instead
// of reading the file again.
void Ini_Open(const char* name);
void Ini_OpenFromString(const char* text);
// The closed INI's text (Memory_Free), or null when none was open.
char* Ini_Close();
double Ini_ReadReal(const char* section, const char* key, double defaultValue);
void Ini_WriteReal(const char* section, const char* key, double value);

// The settings of section "Windows" of "options.ini" and the command-line
// switches that take precedence over them. The start-up fills the switches,
// calls Options_ReadWindowsSettings and applies the result to the device and
// the frame pacing.
struct WindowsSettings {
    bool createTexturesOnDemand = false;
    bool singleVertexBuffer = true;
    bool noVertexBuffer = false;
    bool manualVsync = false;
    int sleepMargin = 10;
    bool commandLineVertexBuffer = false;  // "-multivb" or "-novb" given
    bool commandLineSleepMargin = false;   // "-sleepmargin" given
};
void Options_ReadWindowsSettings(const IniFile* ini, WindowsSettings* settings);
