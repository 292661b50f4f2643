#include "platform/LocalSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

struct TLocalListener {
    int fd;
    uint16_t port;
};

namespace {
sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }
}  // namespace

TLocalListener* LocalListener_Open(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = Loopback(port);
    socklen_t length = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 5) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        close(fd);
        return nullptr;
    }
    NonBlocking(fd);
    return new TLocalListener{fd, ntohs(a.sin_port)};
}

uint16_t LocalListener_Port(const TLocalListener* listener) { return listener ? listener->port : 0; }

int LocalListener_Accept(TLocalListener* listener) {
    if (!listener) return -1;
    const int fd = accept4(listener->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return -1;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void LocalListener_Close(TLocalListener* listener) {
    if (!listener) return;
    close(listener->fd);
    delete listener;
}

int LocalSocket_Read(int socket, void* data, int size) {
    if (size <= 0) return 0;
    const ssize_t n = recv(socket, data, static_cast<size_t>(size), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

int LocalSocket_Write(int socket, const void* data, int size) {
    if (size <= 0) return 0;
    const ssize_t n = send(socket, data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return static_cast<int>(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

void LocalSocket_Close(int socket) {
    if (socket >= 0) close(socket);
}

void LocalSocket_WaitAny(const TLocalListener* listener, const int* sockets, int count, int milliseconds) {
    constexpr int MOST = 16;
    pollfd p[MOST];
    int n = 0;
    if (listener) p[n++] = pollfd{listener->fd, POLLIN, 0};
    for (int i = 0; i < count && n < MOST; ++i)
        if (sockets[i] >= 0) p[n++] = pollfd{sockets[i], POLLIN, 0};
    if (n > 0) poll(p, static_cast<nfds_t>(n), milliseconds);
}

int LocalSocket_Connect(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = Loopback(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int LocalSocket_ReadWait(int socket, void* data, int size, int milliseconds) {
    pollfd p{socket, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return 0;
    return LocalSocket_Read(socket, data, size);
}
