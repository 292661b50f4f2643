#include "input/GamepadMapping.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "files/IoText.h"

GamepadMapping* g_GamepadMappings = nullptr;

const char* const g_GamepadElementKeys[GAMEPAD_MAPPING_ELEMENTS] = {
    "a",     "b",         "x",          "y",    "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide", "start", "leftstick", "rightstick", "dpup", "dpdown",
    "dpleft", "dpright", "leftx", "lefty", "rightx", "righty", "back"};

// The built-in database holds the one DirectInput mapping whose text this
// runtime knows in full; it is a Windows line, so on this platform it is
// listed but never found for a device.
const char g_GamepadMappingDatabase[] =
    "# Windows - DINPUT\n"
    "6d0416c2000000000000504944564944,Generic DirectInput Controller,a:b1,b:b2,back:b8,dpdown:h0.4,"
    "dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,"
    "rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b0,y:b3,"
    "platform:Windows,\n";

namespace {
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

void ParseValue(GamepadElement* e, const char* value) {
    switch (value[0]) {
        case 'a':
            *e = GamepadElement{GAMEPAD_AXIS, std::atoi(value + 1), -1};
            break;
        case 'b':
            *e = GamepadElement{GAMEPAD_BUTTON, std::atoi(value + 1), -1};
            break;
        case 'h': {
            // The hat number is taken as one digit: the mask is read from the
            // third character on, past the full stop when it stands there
            // (so "h12.4" reads as hat 12 with mask 2).
            const char* mask = std::strlen(value) > 2 ? value + 2 : "";
            if (*mask == '.') ++mask;
            *e = GamepadElement{GAMEPAD_HAT, std::atoi(value + 1), std::atoi(mask)};
            break;
        }
        default:
            g_DebugConsole->Output("Unable to parse gamepad mapping value - %s", value);
            break;
    }
}

void FreeMapping(GamepadMapping* m) {
    Memory_FreeText(m->guid);
    Memory_FreeText(m->name);
    Memory_Free(m);
}
}  // namespace

GamepadMapping* GamepadMapping_AddFromString(const char* text) {
    if (!text) return nullptr;
    std::string copy = text;
    const size_t c1 = copy.find(',');
    if (c1 == std::string::npos) return nullptr;
    const size_t c2 = copy.find(',', c1 + 1);
    if (c2 == std::string::npos) return nullptr;

    auto* m = static_cast<GamepadMapping*>(MEMORY_ALLOC(sizeof(GamepadMapping), true));
    m->guid = Text_Duplicate(std::string_view(copy).substr(0, c1));
    m->name = Text_Duplicate(std::string_view(copy).substr(c1 + 1, c2 - c1 - 1));
    m->platform = -1;
    for (GamepadElement& e : m->elements) e = GamepadElement{GAMEPAD_UNMAPPED, -1, -1};
    m->next = g_GamepadMappings;
    g_GamepadMappings = m;

    size_t pos = c2 + 1;
    while (pos < copy.size()) {
        size_t end = copy.find(',', pos);
        if (end == std::string::npos) end = copy.size();
        std::string field = copy.substr(pos, end - pos);
        const size_t colon = field.find(':');
        if (colon == std::string::npos) break;
        std::string key = field.substr(0, colon), value = field.substr(colon + 1);
        if (EqualNoCase(key.c_str(), "platform")) {
            m->platform = EqualNoCase(value.c_str(), "mac os x") ? 1 : EqualNoCase(value.c_str(), "linux") ? 6 : 0;
        } else if (!value.empty()) {
            for (int i = 0; i < GAMEPAD_MAPPING_ELEMENTS; ++i) {
                if (EqualNoCase(key.c_str(), g_GamepadElementKeys[i])) {
                    ParseValue(&m->elements[i], value.c_str());
                    break;
                }
            }
        }
        pos = end + 1;
    }
    return m;
}

int GamepadMapping_AddFromText(const char* text, int length) {
    if (!text || length <= 0) return 0;
    std::string copy(text, static_cast<size_t>(length));
    int added = 0;
    size_t pos = 0;
    while (pos < copy.size()) {
        size_t end = copy.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = copy.size();
        std::string line = copy.substr(pos, end - pos);
        pos = copy.find_first_not_of("\r\n", end);
        if (pos == std::string::npos) pos = copy.size();
        // A zero byte ends a line's text as it ends the C string it was.
        line = line.c_str();
        if (line.empty() || line[0] == '#') continue;
        if (GamepadMapping_AddFromString(line.c_str()))
            ++added;
        else
            g_DebugConsole->Output("Unable to parse mapping string - %s\n", line.c_str());
    }
    return added;
}

int GamepadMapping_AddFromFile(const char* fileName) {
    int32_t size = 0;
    uint8_t* block = File_LoadFromSaveOrBundle(fileName, &size);
    if (!block) return 0;
    const int n = GamepadMapping_AddFromText(reinterpret_cast<const char*>(block), size);
    Memory_Free(block);
    return n;
}

GamepadMapping* GamepadMapping_FindByGuid(const uint8_t guid[16]) {
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", guid[i]);
    for (GamepadMapping* m = g_GamepadMappings; m; m = m->next)
        if (m->platform == GAMEPAD_MAPPING_PLATFORM && EqualNoCase(m->guid, hex)) return m;
    return nullptr;
}

char* GamepadMapping_WriteAll() {
    std::string out;
    char number[32];
    for (GamepadMapping* m = g_GamepadMappings; m; m = m->next) {
        out += m->guid;
        out += ',';
        out += m->name;
        out += ",platform:";
        out += m->platform == 1 ? "Mac OS X" : m->platform == 6 ? "linux" : "Windows";
        out += ',';
        for (int i = 0; i < GAMEPAD_MAPPING_ELEMENTS; ++i) {
            const GamepadElement& e = m->elements[i];
            if (e.kind == GAMEPAD_UNMAPPED) continue;
            out += g_GamepadElementKeys[i];
            if (e.kind == GAMEPAD_HAT)
                std::snprintf(number, sizeof number, ":h%d.%d,", e.index, e.hatMask);
            else
                std::snprintf(number, sizeof number, ":%c%d,", e.kind == GAMEPAD_AXIS ? 'a' : 'b', e.index);
            out += number;
        }
        out += '\n';
    }
    return Text_Duplicate(out);
}

void GamepadMapping_FreeAll() {
    while (GamepadMapping* m = g_GamepadMappings) {
        g_GamepadMappings = m->next;
        FreeMapping(m);
    }
}
