// The socket object behind every script socket and every client a server
// accepts: an operating-system socket (and a second one for broadcasts),
// the buffers in which incoming bytes are assembled into packets, and the
// state of a connect and its handshake in progress.
//
// Incoming stream data is cut into packets: a 12-byte probe decides
// whether a framed packet (header {0xDEADC0DE, 12, length}) follows, whose
// total size is then awaited, or unframed bytes, which are handed over as
// they were read in the pass. Each packet or datagram becomes one
// networking event, raised inside the reading pass.
//
// The stream is read from the socket in bulk into `inbound` and the packets
// are cut from there: one system call serves many packets, and a packet
// read whole is handed over from where it lies. Only a packet that is still
// arriving is assembled in the receive buffer (`held` bytes of `expected`).
// A pass always leaves `inbound` empty unless the socket went away, so a
// server's readiness poll of the socket never misses bytes read ahead.
//
// A script may destroy the socket from inside that event. The object then
// only closes its handles and is marked doomed while a pass holds it
// (`SocketHold`); the pass sees the mark after the event, stops at once and
// the last holder deletes the object.
#pragma once

#include <cstdint>
#include <vector>

class zvServer;

enum SocketState : int32_t { SOCKET_NEW = 0, SOCKET_LOGIN = 1, SOCKET_CONNECTED = 2, SOCKET_CLOSED = 3 };

class zvSocket {
public:
    explicit zvSocket(int32_t type);
    // Over an accepted handle; `withBuffer` gives it a 4096-byte receive buffer.
    zvSocket(int handle, int32_t type, bool withBuffer);
    ~zvSocket();
    zvSocket(const zvSocket&) = delete;
    zvSocket& operator=(const zvSocket&) = delete;

    // Operating-system primitives.
    void CreateOSSocket();
    int32_t Open();
    int32_t SetTimeouts(int32_t receiveMs, int32_t sendMs);
    int32_t SetAbortiveClose();
    int32_t Bind(uint32_t address, uint16_t port);
    int32_t Listen(int32_t backlog);
    int Accept();
    int32_t Recv(void* data, int32_t size);
    // The sender's dotted address goes into `sender` (16 bytes).
    int32_t RecvFrom(void* data, int32_t size, char* sender, int32_t* senderPort);
    int32_t BytesAvailable() const;
    int32_t Send(const void* data, int32_t size);
    void Close();
    // The TCP connect (no handshake): 0 connected or in progress, negative on failure.
    int32_t Connect(const char* host, int32_t port);
    // 0, -1 (host not resolved), -2 (send failed), -3 (fewer bytes went out).
    int32_t SendTo(const char* host, int32_t port, const void* data, int32_t size);
    int32_t SendBroadcast(int32_t port, const void* data, int32_t size);

    // The socket object.
    void AllocReceiveBuffer(int32_t size);
    void FreeBuffers();
    void Destroy();
    int32_t ConnectWithHandshake(const char* host, int32_t port);
    void PollConnect();
    int32_t HandshakeStep();  // 0 failed (closed), 1 in progress, 2 connected
    int32_t WaitForBytes(int32_t timeoutMs, int32_t count);
    int32_t ReadAvailable(int32_t count);
    int32_t SendPacket(const void* data, int32_t size);
    int32_t SendUDP(const char* host, int32_t port, const void* data, int32_t size, bool framed);
    bool ReceiveTCP(zvServer* server);
    bool ReadPacketHeader();
    // Up to `want` bytes of the stream: those read ahead first, then the
    // socket's, as many as have arrived. 0 when none has.
    int32_t ReadStream(uint8_t* to, int32_t want);
    void FlushPacket(zvServer* server);
    void ReceiveUDP();
    // Null bytes: the receive buffer.
    void DeliverData(int32_t length, const uint8_t* bytes);
    void ReadPeerAddress();

    bool HasReceiveBuffer() const { return !receive.empty(); }

private:
    // One bulk read of the socket into the empty `inbound`; bytes read.
    int32_t RefillInbound();
    // Hands over a whole packet lying in `inbound`: its size, 0 when none lies there.
    int32_t TakeWholePacket(zvServer* server);
    bool PassDone(int64_t passBytes);

public:

    int handle = -1;
    int broadcastHandle = -1;
    int32_t type;
    int32_t state = SOCKET_NEW;
    bool connecting = false;
    bool connectRefused = false;  // the connect in progress has failed; it ends at the time-out
    bool handshakeNeeded = false;
    bool handshaking = false;
    bool reliable = false;
    int32_t handshakePhase = 0;
    int64_t phaseStart = 0;
    int64_t connectStart = 0;
    std::vector<uint8_t> receive;
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> delivery;
    int32_t id = -1;
    char address[64] = {};
    int32_t port = 0;
    int32_t otherPort = 0;
    int32_t receiveTimeout;
    int32_t sendTimeout;
    int32_t expected = 0;  // total size of the packet being assembled; 0 unknown, -1 unframed
    int32_t held = 0;
    // Stream bytes read ahead and not yet cut: [inStart, inEnd) of inbound.
    std::vector<uint8_t> inbound;
    int32_t inStart = 0;
    int32_t inEnd = 0;
    bool inDrained = false;  // the socket had no more when this pass last read it

    // Passes holding the object, and whether it was destroyed meanwhile.
    int32_t holds = 0;
    bool doomed = false;
};

// Deletes the socket, or, while a pass holds it, closes its handles and
// leaves the deletion to the last holder.
void Socket_Release(zvSocket* socket);

class SocketHold {
public:
    explicit SocketHold(zvSocket* s) : socket_(s) { ++s->holds; }
    ~SocketHold();
    SocketHold(const SocketHold&) = delete;
    SocketHold& operator=(const SocketHold&) = delete;

private:
    zvSocket* socket_;
};

// Little-endian words of the wire formats.
inline uint32_t Net_ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Net_WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
