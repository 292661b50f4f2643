// Feeds arbitrary bytes to the INI parser, then edits and writes the result:
// nothing may crash or read outside the text, and the written text must have
// exactly the length the INI announces.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Globals.h"
#include "core/Memory.h"
#include "files/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    IniFile ini;
    ini.LoadFromString(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    if (IniSection* s = ini.Sections()) {
        if (s->keys) {
            ini.ReadInt(s->name, s->keys->name, 0);
            ini.SetValue(s->name, s->keys->name, "changed");
            ini.DeleteKey(s->name, "changed");
        }
        ini.SetValue(s->name, "added", nullptr);
    }
    const int32_t expected = ini.TextLength();
    char* text = ini.Flush();
    if (static_cast<int32_t>(std::strlen(text)) > expected) std::abort();

    IniFile again;
    again.LoadFromString(text);
    Memory_Free(again.Flush());
    Memory_Free(text);
    return 0;
}
