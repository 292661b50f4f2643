#include "net/Winsock.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "net/NetworkLimits.h"
#include "platform/NetSockets.h"

bool Network_WinsockStarted = false;
int32_t Network_LastError = 0;
int32_t Network_ConnectTimeout = NETWORK_CONNECT_TIMEOUT_MS;
bool Network_NonBlockingConnect = false;
bool Network_TraceEnabled = false;
uint32_t Network_BroadcastAddress = 0xFFFFFFFFu;
NetworkCounters g_NetworkCounters{};

int32_t Winsock_Init() {
    // POSIX sockets need no start-up; the layer keeps the call so that the
    // started flag means the same as everywhere else.
    return 0;
}

void Winsock_EnsureStarted() {
    if (Network_WinsockStarted) return;
    Winsock_Init();
    Network_WinsockStarted = true;
}

void Winsock_ReportLastError() {
    static const struct {
        int code;
        const char* text;
    } texts[] = {
        {10004, "Error (WSAEINTR): interrupted system call\n"},
        {10009, "Error (WSAEBADF): bad file number\n"},
        {10013, "Error (WSAEACCES): permission denied\n"},
        {10014, "Error (WSAEFAULT): bad address\n"},
        {10022, "Error (WSAEINVAL): invalid argument\n"},
        {10024, "Error (WSAEMFILE): too many open files\n"},
        {10035, "Error (WSAEWOULDBLOCK): operation would block\n"},
        {10036, "Error (WSAEINPROGRESS): operation now in progress\n"},
        {10037, "Error (WSAEALREADY): operation already in progress\n"},
        {10038, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
        {10039, "Error (WSAEDESTADDRREQ): destination address required\n"},
        {10041, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
        {10043, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
        {10045, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
        {10060, "Error (WSAETIMEDOUT): Connection timed out.\n"},
        {10061, "Error (WSAECONNREFUSED): Connection refused.\n"},
        {10108, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
    };
    const int code = NetSocket_LastError();
    for (const auto& t : texts)
        if (t.code == code) g_DebugConsole->Output("%s", t.text);
}

bool Winsock_ResolveAddress(const char* name, uint32_t* address) {
    if (!name) return false;
    if (!std::strcmp(name, "localhost")) name = "127.0.0.1";
    const uint32_t parsed = NetSocket_ParseDotted(name);
    if (parsed != NETSOCKET_NONE) {
        *address = parsed;
        return true;
    }
    Network_LastError = NetSocket_Resolve(name, address);
    return Network_LastError == 0;
}

void Network_FormatAddress(uint32_t a, char out[16]) {
    std::snprintf(out, 16, "%d.%d.%d.%d", int(a >> 24), int((a >> 16) & 255), int((a >> 8) & 255), int(a & 255));
}

bool Winsock_ResolveToText(const char* name, char out[16]) {
    uint32_t a = 0;
    if (!Winsock_ResolveAddress(name, &a)) return false;
    Network_FormatAddress(a, out);
    return true;
}

void Network_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t length) {
    for (int32_t row = 0; row < length; row += 16) {
        const int32_t n = length - row < 16 ? length - row : 16;
        char line[128];
        int at = std::snprintf(line, sizeof line, "%08x :: ", row);
        for (int32_t i = 0; i < n; ++i) at += std::snprintf(line + at, sizeof line - at, " %02x", bytes[row + i]);
        at += std::snprintf(line + at, sizeof line - at, "\t");
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char c = bytes[row + i];
            at += std::snprintf(line + at, sizeof line - at, " %c", std::isalnum(c) ? c : '.');
        }
        console->Output("%s\n", line);
    }
}
