#include "files/PlatformServices.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Console.h"
#include "core/DsMap.h"
#include "gfx/Graphics.h"
#include "files/FileSystem.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "platform/Process.h"
#include "platform/SystemInfo.h"

namespace {
constexpr double OS_LINUX = 6;
constexpr double DEFAULT_DPI = 96;

// The language codes, searched in this order (the first match wins).
const char* const LANGUAGES[] = {
    "af",  "sq", "gsw", "am",  "ar", "hy",  "as", "az",  "ba",  "eu",  "be",  "bn", "br",  "bg",  "ku",
    "chr", "ca", "zh",  "co",  "hr", "cs",  "da", "prs", "dv",  "nl",  "en",  "et", "fo",  "fil", "fi",
    "fr",  "fy", "gl",  "ka",  "de", "el",  "kl", "gu",  "ha",  "haw", "he",  "hi", "hu",  "is",  "ig",
    "id",  "iu", "ga",  "xh",  "zu", "it",  "ja", "kn",  "kk",  "kh",  "qut", "rw", "kok", "ko",  "ky",
    "lo",  "lv", "lt",  "dsb", "lb", "mk",  "ms", "ml",  "mt",  "mi",  "arn", "mr", "moh", "mn",  "ne",
    "no",  "oc", "or",  "ps",  "pl", "pt",  "ff", "pa",  "quz", "ro",  "rm",  "ru", "sah", "smn", "sa",
    "nso", "tn", "si",  "sk",  "sl", "es",  "sw", "sv",  "syr", "tg",  "tzm", "ta", "tt",  "te",  "th",
    "bo",  "ti", "tr",  "tk",  "uk", "hsb", "ur", "ug",  "uz",  "ca",  "vi",  "cy", "wo",  "ii",  "yo"};
// Locale languages that the table knows under another code: both written
// forms of Norwegian are one language there, and Khmer has its own code.
const char* const ALIASES[][2] = {{"nb", "no"}, {"nn", "no"}, {"km", "kh"}, {"iw", "he"}};

// The language and country parts of a locale name: "da_DK.UTF-8@euro"
// gives "da" and "DK".
void SplitLocale(const std::string& locale, std::string* language, std::string* country) {
    const size_t end = locale.find_first_of(".@");
    const std::string head = locale.substr(0, end);
    const size_t bar = head.find('_');
    *language = head.substr(0, bar);
    *country = bar == std::string::npos ? std::string() : head.substr(bar + 1);
}
}  // namespace

char* OpenURL_Normalise(const char* url) {
    std::string s = url ? url : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    for (size_t at = s.find("//"); at != std::string::npos; at = s.find("//", at)) {
        if (at == 0 || s[at - 1] != ':')
            s.erase(at, 1);
        else
            ++at;
    }
    return Text_Duplicate(s);
}

double OpenURL(const char* url) {
    char* target = OpenURL_Normalise(url);
    char* directory = File_GetCurrentDirectory();
    const bool started = g_PlatformLauncher && g_PlatformLauncher(target, directory);
    Memory_FreeText(directory);
    Memory_FreeText(target);
    if (started) return 0;
    g_DebugConsole->Output("OpenURL: ShellExecute failed.\n");
    g_IoReportError("Could not launch openUrl", false);
    return 1;
}

double Platform_GetOSType() {
    return OS_LINUX;
}

double Platform_GetOSVersion() {
    int major = 0, minor = 0;
    return Platform_GetKernelVersion(&major, &minor) ? major * 65536.0 + minor : -1;
}

int32_t Platform_GetDeviceType() {
    return -1;
}

const char* Platform_LanguageOfLocale(const char* locale) {
    std::string language, country;
    SplitLocale(locale ? locale : "", &language, &country);
    for (char& c : language) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const auto& alias : ALIASES)
        if (language == alias[0]) language = alias[1];
    for (const char* code : LANGUAGES)
        if (language == code) return code;
    return "--";
}

const char* Platform_GetLanguage() {
    return Platform_LanguageOfLocale(Platform_GetLocaleName().c_str());
}

char* Platform_GetRegion() {
    std::string language, country;
    SplitLocale(Platform_GetLocaleName(), &language, &country);
    return Text_Duplicate(country);
}

double Platform_GetDpiX() {
    float x = 0, y = 0;
    return Platform_GetDisplayDpi(&x, &y) ? x : DEFAULT_DPI;
}

double Platform_GetDpiY() {
    float x = 0, y = 0;
    return Platform_GetDisplayDpi(&x, &y) ? y : DEFAULT_DPI;
}

bool Platform_IsNetworkConnected() {
    return Platform_IsNetworkUp();
}

void Platform_GetMachineGuid(char** out) {
    std::string id;
    *out = Text_Duplicate(Platform_GetMachineId(&id) ? id : std::string("NOT SUPPORTED"));
}

int32_t Platform_GetVideoAdapterInfo() {
    const std::vector<PlatformDisplay> displays = Platform_ListDisplays();
    const std::string driver = Platform_VideoDriverName();
    std::vector<std::string> keys;
    std::vector<DsNamedValue> entries;
    char key[255];
    for (size_t i = 0; i < displays.size(); ++i) {
        std::snprintf(key, sizeof key, "video_adapter_%d_name", static_cast<int>(i));
        keys.emplace_back(key);
        std::snprintf(key, sizeof key, "video_adapter_%d_device_name", static_cast<int>(i));
        keys.emplace_back(key);
    }
    for (size_t i = 0; i < displays.size(); ++i) {
        entries.push_back(DsNamedValue{keys[2 * i].c_str(), 0, displays[i].name.c_str()});
        entries.push_back(DsNamedValue{keys[2 * i + 1].c_str(), 0, driver.c_str()});
    }
    return DS_MapCreateWithEntries(static_cast<int32_t>(entries.size()), entries.data());
}

char* Platform_GetHardwareReport() {
    std::string out;
    char piece[512];
    std::snprintf(piece, sizeof piece, "\"cpu\" : \"%s\",", Platform_GetProcessorBrand().c_str());
    out += piece;
    int cores = 0, logical = 0;
    Platform_CountProcessors(&cores, &logical);
    std::snprintf(piece, sizeof piece, "\"cpuN\" : \"%d,%d\",", cores, logical);
    out += piece;
    std::snprintf(piece, sizeof piece, "\"w64\" : \"%s\",", sizeof(void*) == 8 ? "64" : "32");
    out += piece;
    uint64_t total = 0;
    int load = 0;
    Platform_GetMemoryStatus(&total, &load);
    std::snprintf(piece, sizeof piece, "\"phyM\" : \"0x%016llx\",", static_cast<unsigned long long>(total));
    out += piece;
    std::snprintf(piece, sizeof piece, "\"ldM\" : \"%d\",", load);
    out += piece;
    const std::vector<PlatformDisplay> displays = Platform_ListDisplays();
    std::string list;
    for (size_t i = displays.size(); i-- > 0;) {
        const PlatformDisplay& d = displays[i];
        // The memory as the 32-bit figure the report has always carried.
        uint64_t memory = 0;
        Graphics_GetVideoMemory(static_cast<int>(i), &memory);
        std::snprintf(piece, sizeof piece, "(%d,%d,%d,%d,'%s',0x%08x,)", d.width, d.height, d.refreshRate,
                      d.bitsPerPixel, d.name.c_str(), static_cast<uint32_t>(memory));
        list += piece;
    }
    out += "\"mon\" : \"" + std::to_string(displays.size()) + "," + list + "\",";
    return Text_Duplicate(out);
}

double Platform_GetBackBufferWidth() {
    return g_GraphicsSettings.backBufferWidth;
}
double Platform_GetBackBufferHeight() {
    return g_GraphicsSettings.backBufferHeight;
}
