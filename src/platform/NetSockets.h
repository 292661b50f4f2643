// The operating system's IPv4 sockets, one call each, for the runtime's
// network layer. Handles are plain integers (-1: none). Failures come back
// as negative results; NetSocket_LastError gives the last failure as the
// numbering the network layer prints (the classic socket error codes:
// 10035 would block, 10061 connection refused, ...), 0 when it has none.
// Sends never raise a signal when the peer has gone. Addresses are IPv4 in
// host byte order (127.0.0.1 is 0x7F000001).
#pragma once

#include <cstdint>

constexpr int32_t NETSOCKET_WOULD_BLOCK = 10035;
constexpr uint32_t NETSOCKET_ANY = 0;
constexpr uint32_t NETSOCKET_NONE = 0xFFFFFFFFu;  // also 255.255.255.255

int NetSocket_LastError();

int NetSocket_Create(bool datagram);
// Shuts both directions down, then closes.
void NetSocket_Close(int handle);
int NetSocket_SetNoDelay(int handle, bool on);
// Linger: on with `seconds`, or off.
int NetSocket_SetLinger(int handle, bool on, int seconds);
int NetSocket_SetReuseAddress(int handle, bool on);
int NetSocket_SetBroadcast(int handle, bool on);
int NetSocket_SetNonBlocking(int handle, bool on);
int NetSocket_SetTimeouts(int handle, int receiveMs, int sendMs);
int NetSocket_SetReceiveTimeout(int handle, int ms);
int NetSocket_SetSendTimeout(int handle, int ms);
// The pending error of the socket (0 none), or -1 when it cannot be read.
int NetSocket_PendingError(int handle);

int NetSocket_Bind(int handle, uint32_t address, uint16_t port);
int NetSocket_Listen(int handle, int backlog);
// A waiting connection, or -1.
int NetSocket_Accept(int handle);
// 0 connected, 1 in progress (non-blocking), -1 failed.
int NetSocket_Connect(int handle, uint32_t address, uint16_t port);
// The local port a socket is bound to, or -1.
int NetSocket_LocalPort(int handle);
// The peer's address and port; false when there is none.
bool NetSocket_PeerAddress(int handle, uint32_t* address, uint16_t* port);

int NetSocket_Send(int handle, const void* data, int size);
int NetSocket_SendTo(int handle, uint32_t address, uint16_t port, const void* data, int size);
// Receives never wait: nothing waiting is a failure that would block.
int NetSocket_Recv(int handle, void* data, int size);
int NetSocket_RecvFrom(int handle, void* data, int size, uint32_t* address, uint16_t* port);
// Bytes waiting to be read (for a datagram socket: the next datagram's
// size); 0 when the query fails.
int NetSocket_BytesAvailable(int handle);

// Waits up to `ms` (0: not at all) for the socket to become writable;
// 1 writable, 0 not, -1 failure.
int NetSocket_WaitWritable(int handle, int ms);
// Marks in `ready` (one byte per handle) which handles can be read without
// blocking (data, a waiting connection, or a closed peer); waits up to `ms`.
// The number of ready handles, or -1.
int NetSocket_PollReadable(const int* handles, int count, uint8_t* ready, int ms);

// A dotted quad as the classic parser reads it: NETSOCKET_NONE when it is
// not one (and for 255.255.255.255).
uint32_t NetSocket_ParseDotted(const char* text);
// The first IPv4 address of a name; 0 and `*address` set, else the
// resolver's non-zero error.
int NetSocket_Resolve(const char* name, uint32_t* address);
