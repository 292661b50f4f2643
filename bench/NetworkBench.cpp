// Two endpoints on the loopback: framed TCP packets of 64 bytes and 16 KB
// sent with network_send_packet and received through the networking event,
// and reliable datagrams of 64 bytes through a relay that loses one in 20;
// each beside a plain socket pair moving the same bytes (the 12-byte frame
// header and the payload; the same datagrams through the same relay).
// Figures are delivered packets per second (items_per_second).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/DsBuiltins.h"
#include "core/Globals.h"
#include "core/String.h"
#include "net/NetworkBuiltins.h"
#include "net/NetworkEvents.h"
#include "net/ReliableUdp.h"
#include "net/SocketSlots.h"
#include "net/zvServer.h"
#include "net/zvSocket.h"
#include "platform/NetSockets.h"
#include "vm/BuiltinFunction.h"

namespace {
constexpr uint32_t LOOPBACK = 0x7F000001;
constexpr int BATCH = 8;            // framed packets in flight per round
constexpr int DATAGRAM_BATCH = 64;  // datagrams per round
constexpr int DATAGRAM_SIZE = 64;

int64_t g_Delivered = 0;
void CountEvent(bool) {
    ++g_Delivered;
}

double Call(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    Builtin_FindFunction(name, &id);
    RValue result = Value_Real(0);
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    pointers.push_back(nullptr);
    Builtin_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), id, pointers.data());
    for (RValue& a : args) Value_Release(&a);
    return result.real;
}
RValue Text(const char* text) {
    RValue v;
    Value_MakeString(&v, text);
    v.flags = 0;
    return v;
}

void StartRuntime() {
    static bool started = false;
    if (!started) {
        Globals_StartUp();
        Network_RegisterBuiltins();
        started = true;
    }
    g_NetworkResetAsyncMap = Network_ResetAsyncMap;
    g_NetworkPerformEvent = CountEvent;
}

void BM_FramedPacket(benchmark::State& state) {
    StartRuntime();
    const int32_t size = int32_t(state.range(0));
    const int32_t server =
        int32_t(Call("network_create_server", {Value_Real(0), Value_Real(0), Value_Real(4)}));
    const int port = g_SocketSlots[server].server->listening->port;
    const int32_t client = int32_t(Call("network_create_socket", {Value_Real(0)}));
    Call("network_connect", {Value_Real(client), Text("127.0.0.1"), Value_Real(port)});
    while (g_Delivered < 1) Network_Poll();  // the server's connect event
    const int32_t buffer = Buffer_Create(size, BUFFER_FIXED, 1);
    std::memset(Buffer_Get(buffer)->GetData(), 'x', size_t(size));
    int64_t delivered = 0;
    for (auto _ : state) {
        g_Delivered = 0;
        for (int i = 0; i < BATCH; ++i)
            Call("network_send_packet", {Value_Real(client), Value_Real(buffer), Value_Real(size)});
        while (g_Delivered < BATCH) Network_Poll();
        delivered += g_Delivered;
    }
    state.SetItemsProcessed(delivered);
    Buffer_Delete(buffer);
    Network_DestroyAll();
}

void BM_PlainPair(benchmark::State& state) {
    const int size = int(state.range(0)) + 12;
    const int listener = NetSocket_Create(false);
    NetSocket_Bind(listener, LOOPBACK, 0);
    NetSocket_Listen(listener, 1);
    const int writer = NetSocket_Create(false);
    NetSocket_Connect(writer, LOOPBACK, uint16_t(NetSocket_LocalPort(listener)));
    const int reader = NetSocket_Accept(listener);
    NetSocket_SetNoDelay(writer, true);
    std::vector<char> out(size_t(size), 'x'), in(size_t(size) * BATCH);
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) NetSocket_Send(writer, out.data(), size);
        for (int got = 0; got < size * BATCH;) {
            const int r = NetSocket_Recv(reader, in.data() + got, size * BATCH - got);
            if (r > 0) got += r;
        }
        benchmark::DoNotOptimize(in.data());
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
    for (int h : {reader, writer, listener}) NetSocket_Close(h);
}

// Forwards what reached the relay to the other side, losing every 20th.
struct Relay {
    int handle = NetSocket_Create(true);
    uint16_t a = 0, b = 0;
    int64_t seen = 0, lost = 0;
    Relay() {
        NetSocket_Bind(handle, LOOPBACK, 0);
        NetSocket_SetNonBlocking(handle, true);
    }
    ~Relay() { NetSocket_Close(handle); }
    uint16_t Port() const { return uint16_t(NetSocket_LocalPort(handle)); }
    void Step() {
        char data[2048];
        uint32_t from;
        uint16_t fromPort;
        for (int r; (r = NetSocket_RecvFrom(handle, data, sizeof data, &from, &fromPort)) >= 0;) {
            if (++seen % 20 == 0) {
                ++lost;
                continue;
            }
            NetSocket_SendTo(handle, LOOPBACK, fromPort == a ? b : a, data, r);
        }
    }
};

void BM_ReliableDatagrams(benchmark::State& state) {
    StartRuntime();
    Rely_Reset();
    const int32_t sender = int32_t(Call("network_create_socket_ext", {Value_Real(1), Value_Real(0)}));
    const int32_t receiver = int32_t(Call("network_create_socket_ext", {Value_Real(1), Value_Real(0)}));
    for (int32_t s : {sender, receiver}) Call("network_set_config", {Value_Real(2), Value_Real(s)});
    Relay relay;
    relay.a = uint16_t(NetSocket_LocalPort(g_SocketSlots[sender].socket->handle));
    relay.b = uint16_t(NetSocket_LocalPort(g_SocketSlots[receiver].socket->handle));
    const int32_t buffer = Buffer_Create(DATAGRAM_SIZE, BUFFER_FIXED, 1);
    int64_t delivered = 0;
    g_Delivered = 0;
    for (auto _ : state) {
        const int64_t lostBefore = relay.lost, start = g_Delivered;
        for (int i = 0; i < DATAGRAM_BATCH; ++i)
            Call("network_send_udp", {Value_Real(sender), Text("127.0.0.1"), Value_Real(relay.Port()),
                                      Value_Real(buffer), Value_Real(DATAGRAM_SIZE)});
        // What the relay lost comes back with the resends, seconds later:
        // the round ends when everything not lost has arrived.
        while (g_Delivered - start < DATAGRAM_BATCH - (relay.lost - lostBefore)) {
            relay.Step();
            Network_Poll();
        }
        delivered += g_Delivered - start;
    }
    state.SetItemsProcessed(delivered);
    Buffer_Delete(buffer);
    Network_DestroyAll();
    Rely_Reset();
}

void BM_PlainDatagrams(benchmark::State& state) {
    const int sender = NetSocket_Create(true), receiver = NetSocket_Create(true);
    for (int h : {sender, receiver}) {
        NetSocket_Bind(h, LOOPBACK, 0);
        NetSocket_SetNonBlocking(h, true);
    }
    Relay relay;
    relay.a = uint16_t(NetSocket_LocalPort(sender));
    relay.b = uint16_t(NetSocket_LocalPort(receiver));
    // The same bytes as a reliable datagram: its 12-byte header and payload.
    std::vector<char> out(DATAGRAM_SIZE + 12, 'x'), in(2048);
    int64_t delivered = 0;
    for (auto _ : state) {
        const int64_t lostBefore = relay.lost;
        int64_t got = 0;
        for (int i = 0; i < DATAGRAM_BATCH; ++i)
            NetSocket_SendTo(sender, LOOPBACK, relay.Port(), out.data(), int(out.size()));
        while (got < DATAGRAM_BATCH - (relay.lost - lostBefore)) {
            relay.Step();
            uint32_t from;
            uint16_t port;
            while (NetSocket_RecvFrom(receiver, in.data(), int(in.size()), &from, &port) >= 0) ++got;
        }
        delivered += got;
    }
    state.SetItemsProcessed(delivered);
    for (int h : {sender, receiver}) NetSocket_Close(h);
}
}  // namespace

BENCHMARK(BM_FramedPacket)->Arg(64)->Arg(16384)->UseRealTime();
BENCHMARK(BM_PlainPair)->Arg(64)->Arg(16384)->UseRealTime();
BENCHMARK(BM_ReliableDatagrams)->UseRealTime();
BENCHMARK(BM_PlainDatagrams)->UseRealTime();

BENCHMARK_MAIN();
