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
// game directory; writes go to the save area (FileLocations.h).
#pragma once

#include <cstdint>

struct IniKey {
    IniKey* next;
    char* name;
    char* value;  // never null once set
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

private:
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
};

// The current INI of the script built-ins (null when none is open).
extern IniFile* g_CurrentIni;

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
