#include "net/zvSocket.h"

#include <algorithm>
#include <cstring>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/Console.h"
#include "core/Time.h"
#include "net/NetworkEvents.h"
#include "net/NetworkLimits.h"
#include "net/ReliableUdp.h"
#include "net/SocketSlots.h"
#include "net/Winsock.h"
#include "net/zvServer.h"
#include "platform/NetSockets.h"

namespace {
void CloseHandle(int& h) {
    if (h == -1) return;
    NetSocket_Close(h);
    h = -1;
}

bool Expired(int64_t since) {
    return Time_GetMicroseconds() - since > int64_t(Network_ConnectTimeout) * 1000;
}

void WriteLogin(uint8_t out[NETWORK_LOGIN_BYTES]) {
    Net_WriteU32(out, NETWORK_LOGIN_WORD1);
    Net_WriteU32(out + 4, NETWORK_LOGIN_WORD2);
    Net_WriteU32(out + 8, NETWORK_LOGIN_BYTES);
    Net_WriteU32(out + 12, 0);
}

bool IsAnswer(const uint8_t* p) {
    return Net_ReadU32(p) == NETWORK_ANSWER_WORD1 && Net_ReadU32(p + 4) == NETWORK_ANSWER_WORD2 &&
           Net_ReadU32(p + 8) == uint32_t(NETWORK_ANSWER_BYTES);
}

// The total size (header included) that 12 header bytes announce, or -1
// when they are no header.
int64_t AnnouncedTotal(const uint8_t* header) {
    const uint32_t magic = Net_ReadU32(header), word = Net_ReadU32(header + 4);
    const uint32_t length = Net_ReadU32(header + 8);
    if (magic == NETWORK_PACKET_MAGIC && word == uint32_t(NETWORK_HEADER_BYTES))
        return int64_t(length) + NETWORK_HEADER_BYTES;
    if (magic == NETWORK_DEBUG_MAGIC && word == NETWORK_DEBUG_WORD && length >= uint32_t(NETWORK_HEADER_BYTES))
        return length;
    return -1;
}
}  // namespace

zvSocket::zvSocket(int32_t t)
    : type(t), receiveTimeout(NETWORK_DEFAULT_TIMEOUT_MS), sendTimeout(NETWORK_DEFAULT_TIMEOUT_MS) {
    Network_LastError = 0;
}

zvSocket::zvSocket(int h, int32_t t, bool withBuffer) : zvSocket(t) {
    handle = h;
    if (withBuffer) AllocReceiveBuffer(NETWORK_CLIENT_BUFFER);
}

zvSocket::~zvSocket() {
    FreeBuffers();
    CloseHandle(handle);
    CloseHandle(broadcastHandle);
}

void Socket_Release(zvSocket* socket) {
    if (!socket) return;
    if (socket->holds > 0) {
        socket->Close();
        CloseHandle(socket->broadcastHandle);
        socket->doomed = true;
        return;
    }
    delete socket;
}

SocketHold::~SocketHold() {
    if (--socket_->holds == 0 && socket_->doomed) delete socket_;
}

// Operating-system primitives.

void zvSocket::CreateOSSocket() { handle = NetSocket_Create(type == 1); }

int32_t zvSocket::Open() {
    if (type != 0 && type != 1) return -1;
    if (handle == -1) {
        handle = NetSocket_Create(type == 1);
        if (handle == -1) {
            g_DebugConsole->Output("Error: Can't create socket\n");
            return -1;
        }
    }
    if (type == 0) {
        int32_t r = NetSocket_SetNoDelay(handle, true);
        if (r != 0) {
            g_DebugConsole->Output("Error (0x%8x): Could not set socket option\n", NetSocket_LastError());
            return r;
        }
        r = NetSocket_SetLinger(handle, false, 0);
        if (r != 0) {
            g_DebugConsole->Output("Error (0x%08x): Could not set socket option\n", NetSocket_LastError());
            return r;
        }
    }
    if (NetSocket_SetNonBlocking(handle, true) != 0) g_DebugConsole->Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(receiveTimeout, sendTimeout);
}

int32_t zvSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs) {
    receiveTimeout = receiveMs;
    sendTimeout = sendMs;
    if (handle == -1) return -1;
    const int32_t r = NetSocket_SetReceiveTimeout(handle, receiveMs);
    if (r != 0) return r;
    return NetSocket_SetSendTimeout(handle, sendMs);
}

int32_t zvSocket::SetAbortiveClose() {
    const int32_t r = NetSocket_SetLinger(handle, true, 0);
    if (r < 0) {
        g_DebugConsole->Output("Error (0x%08x): Could not set socket option\n", NetSocket_LastError());
        return r;
    }
    return 0;
}

int32_t zvSocket::Bind(uint32_t address, uint16_t p) {
    int32_t r = NetSocket_Bind(handle, address, p);
    if (r >= 0) return r;
    g_DebugConsole->Output("Error (0x%8x): Can't bind port\n", NetSocket_LastError());
    g_DebugConsole->Output("Setting SO_REUSEADDR and retrying...");
    NetSocket_SetReuseAddress(handle, true);
    r = NetSocket_Bind(handle, address, p);
    if (r < 0) g_DebugConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", NetSocket_LastError());
    return r;
}

int32_t zvSocket::Listen(int32_t backlog) {
    const int32_t r = NetSocket_Listen(handle, backlog);
    if (r < 0) g_DebugConsole->Output("Error: Can't listen to socket\n");
    return r;
}

int zvSocket::Accept() {
    const int h = NetSocket_Accept(handle);
    if (h < 0) {
        Winsock_ReportLastError();
        return -1;
    }
    return h;
}

int32_t zvSocket::Recv(void* data, int32_t size) { return NetSocket_Recv(handle, data, size); }

int32_t zvSocket::RecvFrom(void* data, int32_t size, char* sender, int32_t* senderPort) {
    uint32_t a = 0;
    uint16_t p = 0;
    const int32_t r = NetSocket_RecvFrom(handle, data, size, &a, &p);
    if (r >= 0) {
        Network_FormatAddress(a, sender);
        *senderPort = p;
    }
    return r;
}

int32_t zvSocket::BytesAvailable() const { return NetSocket_BytesAvailable(handle); }

int32_t zvSocket::Send(const void* data, int32_t size) {
    if (handle == -1) return -1;
    return NetSocket_Send(handle, data, size);
}

void zvSocket::Close() { CloseHandle(handle); }

int32_t zvSocket::Connect(const char* host, int32_t p) {
    uint32_t a = 0;
    if (!Winsock_ResolveAddress(host, &a)) return -1;
    Network_FormatAddress(a, address);
    port = p;
    if (handle == -1) handle = NetSocket_Create(false);
    inStart = inEnd = 0;  // nothing read ahead belongs to the new connection
    NetSocket_SetNoDelay(handle, true);
    const int32_t nb = NetSocket_SetNonBlocking(handle, true);
    if (nb != 0) g_DebugConsole->Output("ioctlsocket failed with error: %ld\n", long(nb));
    const int r = NetSocket_Connect(handle, a, uint16_t(p));
    Network_LastError = 0;
    if (r < 0) {
        g_DebugConsole->Output("Error (0x%8x): Could not set socket option\n", NetSocket_LastError());
        CloseHandle(handle);
        Network_LastError = -1;
        return -1;
    }
    if (Network_NonBlockingConnect) {
        connecting = true;
        connectRefused = false;
        connectStart = Time_GetMicroseconds();
        return 0;
    }
    // A socket reported ready with an error pending (a refused connect) has
    // not connected: it fails like a time-out instead of passing as done.
    const int ready = NetSocket_WaitWritable(handle, Network_ConnectTimeout);
    if (ready == 1 && NetSocket_PendingError(handle) == 0) {
        NetSocket_SetNonBlocking(handle, false);
        return 0;
    }
    g_DebugConsole->Output("Socket timeout connecting\n");
    CloseHandle(handle);
    Network_LastError = -1;
    return -1;
}

int32_t zvSocket::SendTo(const char* host, int32_t p, const void* data, int32_t size) {
    uint32_t a = 0;
    if (!Winsock_ResolveAddress(host, &a)) return -1;
    const int32_t r = handle == -1 ? -1 : NetSocket_SendTo(handle, a, uint16_t(p), data, size);
    if (r < 0) return -2;
    return r < size ? -3 : 0;
}

int32_t zvSocket::SendBroadcast(int32_t p, const void* data, int32_t size) {
    if (broadcastHandle == -1) {
        broadcastHandle = NetSocket_Create(true);
        if (broadcastHandle == -1) return -1;
        NetSocket_SetBroadcast(broadcastHandle, true);
    }
    const int32_t r = NetSocket_SendTo(broadcastHandle, Network_BroadcastAddress, uint16_t(p), data, size);
    if (r < 0) return -2;
    return r < size ? -3 : 0;
}

// The socket object.

void zvSocket::AllocReceiveBuffer(int32_t size) { receive.assign(size_t(size), 0); }

void zvSocket::FreeBuffers() {
    std::vector<uint8_t>().swap(receive);
    std::vector<uint8_t>().swap(sendBuffer);
    std::vector<uint8_t>().swap(delivery);
    std::vector<uint8_t>().swap(inbound);
    inStart = inEnd = 0;
}

void zvSocket::Destroy() {
    FreeBuffers();
    CloseHandle(handle);
    CloseHandle(broadcastHandle);
}

int32_t zvSocket::ConnectWithHandshake(const char* host, int32_t p) {
    const int32_t r = Connect(host, p);
    if (r != 0) return r;
    if (Network_NonBlockingConnect) {
        handshakeNeeded = true;
        return 0;
    }
    SocketHold hold(this);
    const int32_t got = WaitForBytes(NETWORK_HANDSHAKE_WAIT_MS, NETWORK_GREETING_BYTES);
    if (doomed) return -1;
    if (got != NETWORK_GREETING_BYTES || receive.size() < size_t(NETWORK_GREETING_BYTES) ||
        std::strncmp(reinterpret_cast<const char*>(receive.data()), NETWORK_GREETING, NETWORK_GREETING_BYTES) != 0) {
        Close();
        return -1;
    }
    uint8_t login[NETWORK_LOGIN_BYTES];
    WriteLogin(login);
    Send(login, NETWORK_LOGIN_BYTES);
    const int32_t answered = WaitForBytes(NETWORK_HANDSHAKE_WAIT_MS, NETWORK_ANSWER_BYTES);
    if (doomed) return -1;
    if (answered >= NETWORK_ANSWER_BYTES && IsAnswer(receive.data())) {
        g_DebugConsole->Output("Socket Connected.\n");
        return 0;
    }
    Close();
    return -1;
}

int32_t zvSocket::WaitForBytes(int32_t timeoutMs, int32_t count) {
    const int64_t start = Time_GetMicroseconds();
    int32_t got = 0;
    for (;;) {
        got = ReadAvailable(count);
        if (got > 0 || doomed) break;
        // The servers of this program answer meanwhile.
        Network_PollServers();
        if (doomed || Time_GetMicroseconds() - start > int64_t(timeoutMs) * 1000) break;
        uint8_t ready = 0;
        if (handle != -1) NetSocket_PollReadable(&handle, 1, &ready, 1);
    }
    return got;
}

int32_t zvSocket::ReadAvailable(int32_t count) {
    if (receive.empty() || handle == -1) return 0;
    int32_t total = 0;
    for (;;) {
        const int32_t pending = BytesAvailable();
        if (pending <= 0) break;
        int32_t space = int32_t(receive.size()) - total;
        if (pending > space) {
            receive.resize(receive.size() + size_t(pending - space) + NETWORK_HANDSHAKE_GROWTH);
            space = int32_t(receive.size()) - total;
        }
        const int32_t r = Recv(receive.data() + total, std::min(count, space));
        if (r <= 0) break;
        total += r;
        if (r == count) break;
    }
    return total;
}

void zvSocket::PollConnect() {
    if (connecting) {
        // Reading the pending error clears it, so a refusal seen once is
        // kept: the socket must not pass as connected at the next look.
        const bool writable = !connectRefused && NetSocket_WaitWritable(handle, 0) == 1;
        if (writable && NetSocket_PendingError(handle) != 0) connectRefused = true;
        if (writable && !connectRefused) {
            connectStart = 0;
            connecting = false;
            if (handshakeNeeded) {
                handshakePhase = 0;
                handshaking = true;
            } else {
                Network_RaiseConnectResult(id, true);
            }
        } else if (Expired(connectStart)) {
            connectStart = 0;
            connecting = false;
            connectRefused = false;
            CloseHandle(handle);
            Network_RaiseConnectResult(id, false);
        }
        return;
    }
    if (!handshaking) return;
    const int32_t r = HandshakeStep();
    if (r == 0) {
        connectStart = 0;
        connecting = false;
        handle = -1;
        handshaking = false;
        Network_RaiseConnectResult(id, false);
    } else if (r == 2) {
        handshaking = false;
        Network_RaiseConnectResult(id, true);
    }
}

int32_t zvSocket::HandshakeStep() {
    switch (handshakePhase) {
        case 0:
            phaseStart = Time_GetMicroseconds();
            g_DebugConsole->Output("handshake start %lld\n", static_cast<long long>(phaseStart));
            handshakePhase = 1;
            return 1;
        case 1: {
            const int32_t n = BytesAvailable();
            g_DebugConsole->Output("handshake wait1 peek %d\n", n);
            const bool expired = Expired(phaseStart);
            if (expired && n == 0) {
                g_DebugConsole->Output("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(phaseStart),
                                       static_cast<long long>(Time_GetMicroseconds()));
                Close();
                return 0;
            }
            if (!expired && n < NETWORK_GREETING_BYTES) {
                g_DebugConsole->Output("handshake wait1 %d < %d\n", n, NETWORK_GREETING_BYTES);
                return 1;
            }
            if (n != NETWORK_GREETING_BYTES) {
                Close();
                return 0;
            }
            char greeting[NETWORK_GREETING_BYTES];
            const int32_t r = Recv(greeting, NETWORK_GREETING_BYTES);
            g_DebugConsole->Output("handshake wait1 read %d\n", r);
            if (r < NETWORK_GREETING_BYTES || std::strncmp(greeting, NETWORK_GREETING, NETWORK_GREETING_BYTES) != 0) {
                Close();
                return 0;
            }
            uint8_t login[NETWORK_LOGIN_BYTES];
            WriteLogin(login);
            Send(login, NETWORK_LOGIN_BYTES);
            phaseStart = Time_GetMicroseconds();
            handshakePhase = 3;
            return 1;
        }
        case 3: {
            const int32_t n = BytesAvailable();
            g_DebugConsole->Output("handshake wait2 peek %d\n", n);
            if (n < NETWORK_ANSWER_BYTES) {
                if (Expired(phaseStart)) {
                    Close();
                    return 0;
                }
                return 1;
            }
            uint8_t answer[NETWORK_ANSWER_BYTES];
            const int32_t r = Recv(answer, NETWORK_ANSWER_BYTES);
            if (r < NETWORK_ANSWER_BYTES || !IsAnswer(answer)) {
                Close();
                return 0;
            }
            g_DebugConsole->Output("Socket Connected.\n");
            return 2;
        }
        default:
            return 1;
    }
}

int32_t zvSocket::SendPacket(const void* data, int32_t size) {
    if (size < 0) size = 0;
    if (Network_TraceEnabled) {
        g_DebugConsole->Output("WRI : ");
        Network_HexDump(g_DebugConsole, static_cast<const uint8_t*>(data), size);
    }
    const size_t total = size_t(size) + NETWORK_HEADER_BYTES;
    if (sendBuffer.size() < total) sendBuffer.resize(total);
    if (size > 0) std::memcpy(sendBuffer.data() + NETWORK_HEADER_BYTES, data, size_t(size));
    Net_WriteU32(sendBuffer.data(), NETWORK_PACKET_MAGIC);
    Net_WriteU32(sendBuffer.data() + 4, NETWORK_HEADER_BYTES);
    Net_WriteU32(sendBuffer.data() + 8, uint32_t(size));
    return Send(sendBuffer.data(), int32_t(total));
}

int32_t zvSocket::SendUDP(const char* host, int32_t p, const void* data, int32_t size, bool framed) {
    if (size < 0) size = 0;
    const int32_t h = framed ? NETWORK_HEADER_BYTES : 0;
    const size_t total = size_t(h) + size_t(size);
    if (sendBuffer.size() < total) sendBuffer.resize(total);
    if (size > 0) std::memcpy(sendBuffer.data() + h, data, size_t(size));
    if (framed) {
        Net_WriteU32(sendBuffer.data(), NETWORK_PACKET_MAGIC);
        Net_WriteU32(sendBuffer.data() + 4, NETWORK_HEADER_BYTES);
        Net_WriteU32(sendBuffer.data() + 8, uint32_t(size));
    }
    const int32_t r = SendTo(host, p, sendBuffer.data(), int32_t(total));
    return r < 0 ? r : int32_t(total);
}

bool zvSocket::ReadPacketHeader() {
    if (receive.size() < size_t(NETWORK_HEADER_BYTES)) receive.resize(NETWORK_HEADER_BYTES);
    const int32_t r = ReadStream(receive.data(), NETWORK_HEADER_BYTES);
    if (r <= 0) return false;
    held = r;
    if (r < NETWORK_HEADER_BYTES) {
        expected = -1;
        return true;
    }
    int64_t total = AnnouncedTotal(receive.data());
    if (total > NETWORK_MAX_PACKET) {
        ++g_NetworkCounters.oversizedHeaders;
        total = -1;
    }
    expected = int32_t(total);
    if (expected > int32_t(receive.size())) receive.resize(size_t(expected));
    return true;
}

int32_t zvSocket::RefillInbound() {
    inStart = inEnd = 0;
    if (inDrained || handle == -1) return 0;
    if (inbound.empty()) inbound.resize(NETWORK_STREAM_READ_FIRST);
    const int32_t r = Recv(inbound.data(), int32_t(inbound.size()));
    if (r <= 0) {
        inDrained = true;
        return 0;
    }
    if (r < int32_t(inbound.size()))
        inDrained = true;  // read again at the next pass, not at once for nothing
    else if (inbound.size() < size_t(NETWORK_STREAM_READ_MOST))
        inbound.resize(inbound.size() * 2);
    inEnd = r;
    return r;
}

int32_t zvSocket::ReadStream(uint8_t* to, int32_t want) {
    int32_t got = 0;
    while (got < want) {
        if (inStart == inEnd) {
            // A piece as large as the whole read-ahead goes straight to its place.
            if (want - got >= int32_t(inbound.size()) && !inDrained && handle != -1) {
                const int32_t r = Recv(to + got, want - got);
                if (r <= 0 || r < want - got) inDrained = true;
                if (r > 0) got += r;
                break;
            }
            if (RefillInbound() == 0) break;
        }
        const int32_t n = std::min(want - got, inEnd - inStart);
        std::memcpy(to + got, inbound.data() + inStart, size_t(n));
        inStart += n;
        got += n;
    }
    return got;
}

namespace {
void HandOver(zvSocket* s, zvServer* server, const uint8_t* bytes, int32_t length) {
    if (server)
        server->HandlePacket(s, bytes, length);
    else
        s->DeliverData(length, bytes);
}
}  // namespace

void zvSocket::FlushPacket(zvServer* server) {
    HandOver(this, server, receive.data(), held);
    if (doomed) return;
    held = 0;
    expected = 0;
}

int32_t zvSocket::TakeWholePacket(zvServer* server) {
    if (inEnd - inStart < NETWORK_HEADER_BYTES) return 0;
    const uint8_t* at = inbound.data() + inStart;
    const int64_t total = AnnouncedTotal(at);
    if (total < NETWORK_HEADER_BYTES || total > inEnd - inStart) return 0;
    // Taken before the event runs: a pass inside it goes on from behind the
    // packet. The bytes are copied out before any script runs.
    inStart += int32_t(total);
    HandOver(this, server, at, int32_t(total));
    return int32_t(total);
}

// Whether a pass has read its share. It is cut only with nothing read
// ahead: a server polls the socket itself to know when to read again.
bool zvSocket::PassDone(int64_t passBytes) {
    if (passBytes < NETWORK_PASS_BYTES || inStart != inEnd) return false;
    ++g_NetworkCounters.passesCut;
    return true;
}

bool zvSocket::ReceiveTCP(zvServer* server) {
    SocketHold hold(this);
    bool readSomething = false;
    int64_t passBytes = 0;
    inDrained = false;
    for (;;) {
        if (handle == -1) break;
        if (expected == 0) {
            if (inStart == inEnd) RefillInbound();
            if (const int32_t taken = TakeWholePacket(server)) {
                if (doomed) return true;
                readSomething = true;
                passBytes += taken;
                if (PassDone(passBytes)) break;
                continue;
            }
            if (!ReadPacketHeader()) break;
            readSomething = true;
        }
        const int32_t capacity = int32_t(receive.size());
        const int32_t want = expected > 0 ? expected - held : capacity - held;
        if (want > 0) {
            const int32_t r = ReadStream(receive.data() + held, want);
            if (r <= 0) break;
            held += r;
            passBytes += r;
            readSomething = true;
        } else if (!(expected > 0 && held >= expected)) {
            break;
        }
        if (expected > 0 && held >= expected) {
            HandOver(this, server, receive.data(), held);
            if (doomed) return true;
            expected = 0;
            held = 0;
        }
        if (held >= capacity && held > 0) {
            if (expected == -1 && capacity >= NETWORK_MAX_UNFRAMED) {
                FlushPacket(server);
                if (doomed) return true;
            } else {
                receive.resize(size_t(capacity) * 2);
            }
        }
        if (PassDone(passBytes)) break;
    }
    if ((expected == 0 || expected == -1) && held > 0) FlushPacket(server);
    return readSomething;
}

void zvSocket::ReceiveUDP() {
    SocketHold hold(this);
    for (int32_t count = 0;; ++count) {
        if (handle == -1) return;
        if (count >= NETWORK_PASS_DATAGRAMS) {
            ++g_NetworkCounters.passesCut;
            return;
        }
        const int32_t n = BytesAvailable();
        while (n > int32_t(receive.size())) receive.resize(receive.size() + NETWORK_DATAGRAM_GROWTH);
        // A zero-length datagram reads as nothing pending but still sits in
        // the queue; the receive never waits, so try it all the same.
        char sender[16];
        int32_t senderPort = 0;
        const int32_t r = RecvFrom(receive.data(), int32_t(receive.size()), sender, &senderPort);
        if (r <= 0) return;
        std::memcpy(address, sender, sizeof sender);
        port = senderPort;
        if (reliable) {
            const uint8_t* payload = Rely_Receive(id, receive.data(), r, sender, senderPort);
            if (payload) DeliverData(r - int32_t(payload - receive.data()), payload);
        } else {
            DeliverData(r, nullptr);
        }
        if (doomed) return;
    }
}

void zvSocket::DeliverData(int32_t length, const uint8_t* bytes) {
    if (!bytes) bytes = receive.data();
    if (length <= 0) return;  // an empty packet makes no buffer and no event
    if (Network_TraceEnabled) {
        g_DebugConsole->Output("RCV : ");
        Network_HexDump(g_DebugConsole, bytes, length);
    }
    if (delivery.size() < size_t(length)) delivery.resize(size_t(length));
    std::memcpy(delivery.data(), bytes, size_t(length));
    const uint8_t* payload = delivery.data();
    int32_t size = length;
    if (length >= NETWORK_HEADER_BYTES && Net_ReadU32(payload) == NETWORK_PACKET_MAGIC &&
        Net_ReadU32(payload + 4) == uint32_t(NETWORK_HEADER_BYTES)) {
        // A header that announces more than arrived gives what arrived.
        const uint32_t announced = Net_ReadU32(payload + 8);
        size = int32_t(std::min<uint32_t>(announced, uint32_t(length - NETWORK_HEADER_BYTES)));
        payload += NETWORK_HEADER_BYTES;
    }
    if (size <= 0) return;
    const int32_t buffer = Buffer_Create(size, BUFFER_FIXED, 1);
    IBuffer* made = Buffer_Get(buffer);
    if (!made) return;
    std::memcpy(made->data, payload, size_t(size));
    ++g_NetworkCounters.packetsDelivered;
    Network_RaiseData(id, buffer, size);
    // The script may have deleted the buffer during the event, and a new one
    // may have taken its index since.
    if (Buffer_Get(buffer) == made) Buffer_Delete(buffer);
}

void zvSocket::ReadPeerAddress() {
    uint32_t a = 0;
    uint16_t p = 0;
    if (!NetSocket_PeerAddress(handle, &a, &p)) return;
    Network_FormatAddress(a, address);
    otherPort = p;
}
