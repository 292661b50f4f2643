#include "debug/DebugServer.h"

#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Stream.h"
#include "debug/DebugLink.h"
#include "debug/DebugPackets.h"
#include "platform/LocalSocket.h"

namespace {

constexpr int32_t LOGIN_BYTES = 16;
constexpr int32_t READ_CHUNK = 65536;
constexpr char REFUSAL[] = "TS:BYE";

struct Connection {
    int socket = -1;
    bool loggedIn = false;
    std::vector<uint8_t> in;    // received and not yet handled
    std::vector<uint8_t> out;   // replies the socket could not take yet
    CStream* reply = nullptr;
};

TLocalListener* s_Listener = nullptr;
Connection s_Debugger;  // the one debugger connection; socket -1 when none
// Set while a request is handled: a poll made from inside a handler (a long
// watch serves the link) accepts and refuses but handles no other request,
// which would overwrite the reply being written.
bool s_Handling = false;

uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Writes what waits, then as much of the new bytes as the socket takes; the
// rest waits. False when the connection failed or its client stopped reading.
bool Flush(Connection& c, const uint8_t* data, size_t length) {
    if (!c.out.empty()) {
        const int n = LocalSocket_Write(c.socket, c.out.data(), static_cast<int>(c.out.size()));
        if (n < 0) return false;
        c.out.erase(c.out.begin(), c.out.begin() + n);
    }
    size_t sent = 0;
    if (c.out.empty()) {
        while (sent < length) {
            const size_t chunk = length - sent > (1u << 30) ? (1u << 30) : length - sent;
            const int n = LocalSocket_Write(c.socket, data + sent, static_cast<int>(chunk));
            if (n < 0) return false;
            if (n == 0) break;
            sent += size_t(n);
        }
    }
    if (c.out.size() + (length - sent) > DEBUG_MAX_PENDING) return false;
    c.out.insert(c.out.end(), data + sent, data + length);
    return true;
}

void Drop(Connection& c, bool callbacks) {
    const bool wasLoggedIn = c.loggedIn;
    LocalSocket_Close(c.socket);
    c.socket = -1;
    c.loggedIn = false;
    c.in.clear();
    c.in.shrink_to_fit();
    c.out.clear();
    c.out.shrink_to_fit();
    if (c.reply) {
        Stream_Delete(c.reply);
        c.reply = nullptr;
    }
    if (callbacks && wasLoggedIn) {
        Debug_ResetBreakpoints();
        Debug_SetPaused(false);
        Debug_SetConnected(false);
    }
}

void Accept() {
    for (;;) {
        const int socket = LocalListener_Accept(s_Listener);
        if (socket < 0) return;
        if (s_Debugger.socket >= 0) {
            // One debugger at a time.
            g_DebugConsole->Output("Client Refused: %s\n", "a debugger is connected already");
            LocalSocket_Write(socket, REFUSAL, 6);
            LocalSocket_Close(socket);
            continue;
        }
        s_Debugger.socket = socket;
        s_Debugger.reply = Stream_New(DEBUG_REPLY_BYTES);
        if (!Flush(s_Debugger, reinterpret_cast<const uint8_t*>(DEBUG_GREETING), sizeof DEBUG_GREETING))
            Drop(s_Debugger, false);
    }
}

// Handles what the debugger sent; false when the connection is to go.
bool Serve(Connection& c) {
    uint8_t chunk[READ_CHUNK];
    // Read what waits, but no more than one request's worth beyond a whole
    // request: a flood stays in the socket, not in memory.
    while (c.in.size() < size_t(DEBUG_MAX_REQUEST) + READ_CHUNK) {
        const int n = LocalSocket_Read(c.socket, chunk, READ_CHUNK);
        if (n < 0) return false;
        if (n == 0) break;
        c.in.insert(c.in.end(), chunk, chunk + n);
    }
    size_t at = 0;
    if (!c.loggedIn) {
        if (c.in.size() < size_t(LOGIN_BYTES)) return true;
        const uint8_t* p = c.in.data();
        if (Word(p) != DEBUG_LOGIN_WORD1 || Word(p + 4) != DEBUG_LOGIN_WORD2 || Word(p + 8) != uint32_t(LOGIN_BYTES)) {
            g_OutputConsole->Output("ERROR: login failed\n");
            return false;
        }
        at = LOGIN_BYTES;
        const uint32_t confirm[3] = {DEBUG_LOGIN_WORD1, DEBUG_CONFIRM_WORD2, 12};
        if (!Flush(c, reinterpret_cast<const uint8_t*>(confirm), sizeof confirm)) return false;
        c.loggedIn = true;
        Debug_DestroyPingSocket();
        Debug_SetConnected(true);
    }
    for (int32_t handled = 0; handled < DEBUG_REQUESTS_PER_POLL && c.socket >= 0; ++handled) {
        uint32_t size = 0;
        const DebugFrameStatus status = DebugFrame_Check(c.in.data() + at, c.in.size() - at, &size);
        if (status == DEBUG_FRAME_PARTIAL) break;
        if (status == DEBUG_FRAME_BAD) {
            g_OutputConsole->Output("Debugger sent a malformed request; connection closed\n");
            return false;
        }
        // The request leaves the input first: a handler may poll the
        // server again (a long watch serves the link itself).
        std::vector<uint8_t> request(c.in.begin() + long(at), c.in.begin() + long(at + size));
        c.in.erase(c.in.begin(), c.in.begin() + long(at + size));
        at = 0;
        Stream_SetPosition(c.reply, 0);
        const DebugConnection connection{c.socket, 0};
        s_Handling = true;
        ProcessDebugPacket(connection, c.reply, request.data(), static_cast<int32_t>(size));
        s_Handling = false;
        if (c.socket < 0) return true;  // dropped inside
    }
    if (at) c.in.erase(c.in.begin(), c.in.begin() + long(at));
    return true;
}

}  // namespace

int DebugConnection::Send(const void* data, int length) const {
    if (socket < 0 || socket != s_Debugger.socket || length < 0) return -1;
    if (!Flush(s_Debugger, static_cast<const uint8_t*>(data), size_t(length))) return -1;
    return length;
}

DebugFrameStatus DebugFrame_Check(const uint8_t* data, size_t length, uint32_t* size) {
    if (length == 0) return DEBUG_FRAME_PARTIAL;
    const size_t known = length < 8 ? length : 8;
    static const uint32_t head[2] = {DEBUG_REQUEST_MAGIC, DEBUG_REQUEST_WORD};
    if (std::memcmp(data, head, known) != 0) return DEBUG_FRAME_BAD;
    if (length < 12) return DEBUG_FRAME_PARTIAL;
    const uint32_t n = Word(data + 8);
    if (n < 16 || n > uint32_t(DEBUG_MAX_REQUEST)) return DEBUG_FRAME_BAD;
    if (length < n) return DEBUG_FRAME_PARTIAL;
    *size = n;
    return DEBUG_FRAME_COMPLETE;
}

bool DebugServer_Open(uint16_t port) {
    if (s_Listener) return true;
    s_Listener = LocalListener_Open(port);
    return s_Listener != nullptr;
}

bool DebugServer_Exists() { return s_Listener != nullptr; }
uint16_t DebugServer_Port() { return LocalListener_Port(s_Listener); }

void DebugServer_Poll(int waitMilliseconds) {
    if (!s_Listener) return;
    if (waitMilliseconds > 0) LocalSocket_WaitAny(s_Listener, &s_Debugger.socket, 1, waitMilliseconds);
    Accept();
    if (s_Debugger.socket < 0 || s_Handling) return;
    if (!Serve(s_Debugger)) {
        Drop(s_Debugger, true);
        return;
    }
    // Replies that waited go out as the client reads.
    if (s_Debugger.socket >= 0 && !s_Debugger.out.empty() && !Flush(s_Debugger, nullptr, 0)) Drop(s_Debugger, true);
}

void DebugServer_Close() {
    Drop(s_Debugger, false);
    LocalListener_Close(s_Listener);
    s_Listener = nullptr;
}

int32_t DebugServer_OwnBytes() {
    return static_cast<int32_t>(s_Debugger.in.capacity() + s_Debugger.out.capacity());
}

int32_t DebugServer_ReplyBytes() { return s_Debugger.reply ? Stream_GetSize(s_Debugger.reply) : 0; }
