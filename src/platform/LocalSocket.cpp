// The debugger link's loopback listener, over the same socket layer as the
// game's network sockets: one place knows the operating system's sockets.
// Connections are non-blocking, so a read or write that would wait answers
// 0 instead.
#include "platform/LocalSocket.h"

#include <vector>

#include "platform/NetSockets.h"

struct TLocalListener {
    int handle;
    uint16_t port;
};

namespace {
constexpr uint32_t LOOPBACK = 0x7F000001;
constexpr int INTERRUPTED = 10004;

// A failed read or write that only has to be tried again later.
bool MustWait() {
    const int e = NetSocket_LastError();
    return e == NETSOCKET_WOULD_BLOCK || e == INTERRUPTED;
}
}  // namespace

TLocalListener* LocalListener_Open(uint16_t port) {
    const int handle = NetSocket_Create(false);
    if (handle < 0) return nullptr;
    NetSocket_SetReuseAddress(handle, true);
    int bound = -1;
    if (NetSocket_Bind(handle, LOOPBACK, port) != 0 || NetSocket_Listen(handle, 5) != 0 ||
        (bound = NetSocket_LocalPort(handle)) < 0 || NetSocket_SetNonBlocking(handle, true) != 0) {
        NetSocket_Close(handle);
        return nullptr;
    }
    return new TLocalListener{handle, uint16_t(bound)};
}

uint16_t LocalListener_Port(const TLocalListener* listener) { return listener ? listener->port : 0; }

int LocalListener_Accept(TLocalListener* listener) {
    if (!listener) return -1;
    const int handle = NetSocket_Accept(listener->handle);
    if (handle < 0) return -1;
    NetSocket_SetNonBlocking(handle, true);
    NetSocket_SetNoDelay(handle, true);
    return handle;
}

void LocalListener_Close(TLocalListener* listener) {
    if (!listener) return;
    NetSocket_Close(listener->handle);
    delete listener;
}

int LocalSocket_Read(int socket, void* data, int size) {
    if (size <= 0) return 0;
    const int n = NetSocket_Recv(socket, data, size);
    if (n > 0) return n;
    if (n == 0) return -1;  // the peer has closed
    return MustWait() ? 0 : -1;
}

int LocalSocket_Write(int socket, const void* data, int size) {
    if (size <= 0) return 0;
    const int n = NetSocket_Send(socket, data, size);
    if (n >= 0) return n;
    return MustWait() ? 0 : -1;
}

void LocalSocket_Close(int socket) { NetSocket_Close(socket); }

void LocalSocket_WaitAny(const TLocalListener* listener, const int* sockets, int count, int milliseconds) {
    std::vector<int> handles;
    if (listener) handles.push_back(listener->handle);
    for (int i = 0; i < count; ++i)
        if (sockets[i] >= 0) handles.push_back(sockets[i]);
    if (handles.empty()) return;
    std::vector<uint8_t> ready(handles.size());
    NetSocket_PollReadable(handles.data(), int(handles.size()), ready.data(), milliseconds);
}

int LocalSocket_Connect(uint16_t port) {
    const int handle = NetSocket_Create(false);
    if (handle < 0) return -1;
    if (NetSocket_Connect(handle, LOOPBACK, port) != 0) {
        NetSocket_Close(handle);
        return -1;
    }
    NetSocket_SetNonBlocking(handle, true);
    return handle;
}

int LocalSocket_ReadWait(int socket, void* data, int size, int milliseconds) {
    uint8_t ready = 0;
    if (NetSocket_PollReadable(&socket, 1, &ready, milliseconds) <= 0) return 0;
    return LocalSocket_Read(socket, data, size);
}
