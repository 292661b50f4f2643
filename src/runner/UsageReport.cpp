#include "runner/UsageReport.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Base64.h"
#include "core/Checksum.h"
#include "core/Memory.h"
#include "files/PlatformServices.h"
#include "gfx/Window.h"
#include "input/Gamepad.h"
#include "net/HttpClient.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/GameHeader.h"

std::string g_UsageReportAddress = [] {
    const char* a = std::getenv("MARROWEN_USAGE_REPORT_ADDRESS");
    return std::string(a ? a : "");
}();

namespace {
// The endpoint's check words, wrapped around the data in its digest.
constexpr const char* SALT_BEFORE = "runes";
constexpr const char* SALT_AFTER = "crypt";

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::string Md5Hex(const std::string& text) {
    MD5_Context c;
    MD5_Init(&c);
    MD5_Update(&c, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
    MD5_Final(&c);
    char out[33];
    MD5_DigestText(&c, out);
    return out;
}

void Pair(std::string* out, const char* key, const std::string& value, bool last = false) {
    *out += std::string("\"") + key + "\" : \"" + value + (last ? "\" " : "\", ");
}
}  // namespace

std::string UsageReport_Text() {
    const GameHeader& h = g_GameHeader;
    std::string out = "{";
    char* guid = nullptr;
    Platform_GetMachineGuid(&guid);
    Pair(&out, "mID", Md5Hex(guid ? guid : ""));
    if (guid) Memory_Free(guid);
    Pair(&out, "mUS", Hex(h.guid, 16));
    uint8_t game[16] = {};
    if (h.usageReportAt && g_GameData.bytes && h.usageReportAt + 20 <= g_GameData.size)
        std::memcpy(game, g_GameData.bytes + h.usageReportAt + 4, 16);
    Pair(&out, "mTS", Hex(game, 16));
    Pair(&out, "gN", h.projectName ? h.projectName : "");
    char text[256];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", h.majorVersion, h.minorVersion, h.releaseVersion, h.buildVersion);
    Pair(&out, "gV", text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Platform_GetOSType()));
    Pair(&out, "osT", text);
    const double version = Platform_GetOSVersion();
    if (version == static_cast<double>(static_cast<int64_t>(version)))
        std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(static_cast<int64_t>(version)));
    else
        std::snprintf(text, sizeof text, "%f", version);
    Pair(&out, "osV", text);
    Pair(&out, "osL", Platform_GetLanguage());
    char* region = Platform_GetRegion();
    Pair(&out, "osR", region ? region : "");
    if (region) Memory_Free(region);
    char* hardware = Platform_GetHardwareReport();
    if (hardware) {
        // The platform's members, each ended by a comma: a blank after each.
        for (const char* p = hardware; *p; ++p) {
            out += *p;
            if (*p == ',' && p[1] == '"') out += ' ';
        }
        out += ' ';
        Memory_Free(hardware);
    }
    std::snprintf(text, sizeof text, "%d,%d", g_WindowState.clientWidth, g_WindowState.clientHeight);
    Pair(&out, "win", text);
    std::snprintf(text, sizeof text, "%.2f,%.2f", Platform_GetDpiX(), Platform_GetDpiY());
    Pair(&out, "dpi", text);
    Pair(&out, "micN", "0");
    Pair(&out, "aud", "unknown");  // no audio device is reported here
    uint32_t mask = 0;
    std::string pads;
    for (int i = 0; i < g_GamepadCount; ++i)
        if (g_Gamepads && g_Gamepads[i] && g_Gamepads[i]->connected) {
            mask |= 1u << ((g_GamepadCount - i) & 31);
            std::snprintf(text, sizeof text, "(%d,%d),", g_Gamepads[i]->buttonCount, g_Gamepads[i]->axisCount);
            pads += text;
        }
    std::snprintf(text, sizeof text, "%d,0x%08x,", g_GamepadCount, mask);
    Pair(&out, "gpad", text + pads, true);
    return out + "}";
}

std::string Http_UrlEncode(const std::string& text) {
    std::string out;
    char three[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(three, sizeof three, "%%%02X", c);
            out += three;
        }
    }
    return out;
}

std::string UsageReport_Url(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  9) != Z_OK)
        return "";
    std::vector<char> base64(size * 4 / 3 + 8);
    Base64_Encode(packed.data(), static_cast<int32_t>(size), base64.data());
    const std::string data = base64.data();
    MD5_Context c;
    MD5_Init(&c);
    const std::string salted = std::string(SALT_BEFORE) + data + SALT_AFTER;
    MD5_Update(&c, reinterpret_cast<const uint8_t*>(salted.data()), static_cast<uint32_t>(salted.size()));
    MD5_Final(&c);
    char digest[33];
    MD5_DigestText(&c, digest);
    const int at = std::rand() % 12;
    std::string address = g_UsageReportAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + "/pingback?data=" + Http_UrlEncode(data) + "&validate=" + std::string(digest + 2 * at, 4);
}

void UsageReport_Send() {
    if (g_UsageReportAddress.empty() || !g_GameHeader.usageReportAt || !g_GameData.bytes) return;
    if (g_GameHeader.usageReportAt + 4 > g_GameData.size) return;
    uint32_t on = 0;
    std::memcpy(&on, g_GameData.bytes + g_GameHeader.usageReportAt, 4);
    if (on == 0) return;
    const std::string url = UsageReport_Url(UsageReport_Text());
    if (!url.empty()) Http_Get(url.c_str(), nullptr, nullptr, nullptr);
}
