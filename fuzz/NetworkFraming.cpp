// Feeds arbitrary bytes to the stream packet reader (through a real socket
// pair, in the pieces the input's first bytes choose, read in bulk), to the delivery of a
// datagram, and to the reliable-datagram reader: no crash, no read outside
// the bytes received, no unbounded buffer.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/DsBuiltins.h"
#include "core/Globals.h"
#include "net/NetworkEvents.h"
#include "net/NetworkLimits.h"
#include "net/ReliableUdp.h"
#include "net/zvSocket.h"
#include "vm/Services.h"

namespace {
// The event's map and buffer exist while it runs; no handler reads them.
void NoHandlers(bool) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    g_NetworkPerformEvent = NoHandlers;
    // As the runner does: every event empties the one networking map rather
    // than making a new one.
    g_NetworkResetAsyncMap = Network_ResetAsyncMap;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 100000) return 0;
    const size_t piece = size_t(data[0]) * 64 + 1;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    {
        zvSocket s(0);
        s.handle = fds[0];
        s.AllocReceiveBuffer(data[1] & 1 ? NETWORK_CLIENT_BUFFER : 64);
        for (size_t at = 2; at < size; at += piece) {
            const size_t n = size - at < piece ? size - at : piece;
            if (write(fds[1], data + at, n) != ssize_t(n)) break;
            s.ReceiveTCP(nullptr);
        }
        for (int i = 0; i < 4 && s.ReceiveTCP(nullptr); ++i) {
        }
        if (s.receive.size() > size_t(NETWORK_MAX_PACKET) + 16) std::abort();
        // The bulk read stays bounded, and a pass leaves nothing read ahead.
        if (s.inbound.size() > size_t(NETWORK_STREAM_READ_MOST) || s.inStart != s.inEnd) std::abort();
        s.DeliverData(int32_t(size), data);
        if (const uint8_t* p = Rely_Receive(0, data, int32_t(size), "127.0.0.1", 9)) {
            if (p < data || p > data + size) std::abort();
            s.DeliverData(int32_t(size - size_t(p - data)), p);
        }
        Rely_Update();
    }
    close(fds[1]);
    Rely_Reset();
    Buffer_DeleteAll();
    return 0;
}
