// POSIX sockets behind the network layer. Errors are translated to the
// classic socket numbering so that the layer's messages name them the same
// way on every platform; a non-blocking connect in progress counts as
// "would block".
#include "platform/NetSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
thread_local int t_LastError = 0;

int Translate(int e) {
    switch (e) {
        case 0: return 0;
        case EINTR: return 10004;
        case EBADF: return 10009;
        case EACCES: return 10013;
        case EFAULT: return 10014;
        case EINVAL: return 10022;
        case EMFILE: return 10024;
#if EAGAIN != EWOULDBLOCK
        case EAGAIN:
#endif
        case EWOULDBLOCK:
        case EINPROGRESS: return NETSOCKET_WOULD_BLOCK;
        case EALREADY: return 10037;
        case ENOTSOCK: return 10038;
        case EDESTADDRREQ: return 10039;
        case EPROTOTYPE: return 10041;
        case EPROTONOSUPPORT: return 10043;
        case EOPNOTSUPP: return 10045;
        case EADDRINUSE: return 10048;
        case EADDRNOTAVAIL: return 10049;
        case ENETUNREACH: return 10051;
        case ECONNRESET: return 10054;
        case ENOTCONN: return 10057;
        case ETIMEDOUT: return 10060;
        case ECONNREFUSED: return 10061;
        default: return 10000 + e;
    }
}

int Fail() {
    t_LastError = Translate(errno);
    return -1;
}
int Check(int r) { return r < 0 ? Fail() : r; }

sockaddr_in Address(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

int SetInt(int handle, int level, int option, int value) {
    return Check(setsockopt(handle, level, option, &value, sizeof value));
}

int SetTimeout(int handle, int option, int ms) {
    timeval tv{};
    if (ms > 0) {
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
    }
    return Check(setsockopt(handle, SOL_SOCKET, option, &tv, sizeof tv));
}
}  // namespace

int NetSocket_LastError() { return t_LastError; }

int NetSocket_Create(bool datagram) {
    const int h = datagram ? socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)
                           : socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return h < 0 ? Fail() : h;
}

void NetSocket_Close(int handle) {
    if (handle < 0) return;
    shutdown(handle, SHUT_RDWR);
    close(handle);
}

int NetSocket_SetNoDelay(int handle, bool on) { return SetInt(handle, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0); }

int NetSocket_SetLinger(int handle, bool on, int seconds) {
    linger l{};
    l.l_onoff = on ? 1 : 0;
    l.l_linger = seconds;
    return Check(setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof l));
}

int NetSocket_SetReuseAddress(int handle, bool on) { return SetInt(handle, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0); }
int NetSocket_SetBroadcast(int handle, bool on) { return SetInt(handle, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

int NetSocket_SetNonBlocking(int handle, bool on) {
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) return Fail();
    return Check(fcntl(handle, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK))) < 0 ? -1 : 0;
}

int NetSocket_SetReceiveTimeout(int handle, int ms) { return SetTimeout(handle, SO_RCVTIMEO, ms); }
int NetSocket_SetSendTimeout(int handle, int ms) { return SetTimeout(handle, SO_SNDTIMEO, ms); }
int NetSocket_SetTimeouts(int handle, int receiveMs, int sendMs) {
    const int r = NetSocket_SetReceiveTimeout(handle, receiveMs);
    return r != 0 ? r : NetSocket_SetSendTimeout(handle, sendMs);
}

int NetSocket_PendingError(int handle) {
    int e = 0;
    socklen_t n = sizeof e;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &e, &n) < 0) return Fail();
    return e == 0 ? 0 : Translate(e);
}

int NetSocket_Bind(int handle, uint32_t address, uint16_t port) {
    const sockaddr_in a = Address(address, port);
    return Check(bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a));
}

int NetSocket_Listen(int handle, int backlog) { return Check(listen(handle, backlog)); }

int NetSocket_Accept(int handle) {
    const int h = accept4(handle, nullptr, nullptr, SOCK_CLOEXEC);
    return h < 0 ? Fail() : h;
}

int NetSocket_Connect(int handle, uint32_t address, uint16_t port) {
    const sockaddr_in a = Address(address, port);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
    Fail();
    return t_LastError == NETSOCKET_WOULD_BLOCK ? 1 : -1;
}

int NetSocket_LocalPort(int handle) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&a), &n) < 0) return Fail();
    return ntohs(a.sin_port);
}

bool NetSocket_PeerAddress(int handle, uint32_t* address, uint16_t* port) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&a), &n) < 0) {
        Fail();
        return false;
    }
    *address = ntohl(a.sin_addr.s_addr);
    *port = ntohs(a.sin_port);
    return true;
}

int NetSocket_Send(int handle, const void* data, int size) {
    const ssize_t r = send(handle, size > 0 ? data : "", size > 0 ? static_cast<size_t>(size) : 0, MSG_NOSIGNAL);
    return r < 0 ? Fail() : static_cast<int>(r);
}

int NetSocket_SendTo(int handle, uint32_t address, uint16_t port, const void* data, int size) {
    const sockaddr_in a = Address(address, port);
    const ssize_t r = sendto(handle, data, size > 0 ? static_cast<size_t>(size) : 0, MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return r < 0 ? Fail() : static_cast<int>(r);
}

int NetSocket_Recv(int handle, void* data, int size) {
    if (size <= 0) return 0;
    const ssize_t r = recv(handle, data, static_cast<size_t>(size), MSG_DONTWAIT);
    return r < 0 ? Fail() : static_cast<int>(r);
}

int NetSocket_RecvFrom(int handle, void* data, int size, uint32_t* address, uint16_t* port) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    const ssize_t r = recvfrom(handle, data, size > 0 ? static_cast<size_t>(size) : 0, MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&a), &n);
    if (r < 0) return Fail();
    *address = ntohl(a.sin_addr.s_addr);
    *port = ntohs(a.sin_port);
    return static_cast<int>(r);
}

int NetSocket_BytesAvailable(int handle) {
    int n = 0;
    if (handle < 0 || ioctl(handle, FIONREAD, &n) < 0) return 0;
    return n;
}

int NetSocket_WaitWritable(int handle, int ms) {
    pollfd p{handle, POLLOUT, 0};
    const int r = poll(&p, 1, ms);
    if (r < 0) return Fail();
    return r > 0 && (p.revents & (POLLOUT | POLLERR | POLLHUP)) ? 1 : 0;
}

int NetSocket_PollReadable(const int* handles, int count, uint8_t* ready, int ms) {
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) fds[i] = {handles[i], POLLIN, 0};
    const int r = poll(fds.data(), static_cast<nfds_t>(count), ms);
    if (r < 0) return Fail();
    int n = 0;
    for (int i = 0; i < count; ++i) {
        ready[i] = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
        n += ready[i];
    }
    return n;
}

uint32_t NetSocket_ParseDotted(const char* text) {
    if (!text) return NETSOCKET_NONE;
    return ntohl(inet_addr(text));
}

int NetSocket_Resolve(const char* name, uint32_t* address) {
    addrinfo* list = nullptr;
    const int r = getaddrinfo(name, nullptr, nullptr, &list);
    if (r != 0) return r;
    int result = EAI_NONAME;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        *address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        result = 0;
        break;
    }
    freeaddrinfo(list);
    return result;
}
