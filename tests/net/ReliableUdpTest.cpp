#include <deque>

#include "core/Checksum.h"
#include "core/Time.h"
#include "net/NetworkLimits.h"
#include "net/NetTestUtil.h"
#include "platform/NetSockets.h"
#include "support/ConsoleCapture.h"

namespace {
constexpr uint32_t LOOPBACK = 0x7F000001;

std::string Datagram(uint8_t type, uint32_t sequence, const std::string& body) {
    std::string d(12, '\0');
    d[4] = char(type);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&d[8]), sequence);
    d += body;
    Net_WriteU32(reinterpret_cast<uint8_t*>(&d[0]), Hash_CRC32(d.data() + 4, int32_t(d.size() - 4)));
    return d;
}

const uint8_t* Receive(const std::string& d, int32_t socket = 0, int port = 4000) {
    return Rely_Receive(socket, reinterpret_cast<const uint8_t*>(d.data()), int32_t(d.size()), "127.0.0.1", port);
}

// A datagram waiting on a plain socket of the test, or "" after the wait.
std::string Next(int h, int ms = 1000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[70000];
    while (std::chrono::steady_clock::now() < until) {
        uint32_t a;
        uint16_t p;
        const int r = NetSocket_RecvFrom(h, buf, sizeof buf, &a, &p);
        if (r >= 0) return std::string(buf, size_t(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "";
}

int PlainUdp() {
    const int h = NetSocket_Create(true);
    NetSocket_Bind(h, LOOPBACK, 0);
    return h;
}

int32_t ReliableSocket() {
    const int32_t id = int32_t(Net("network_create_socket_ext", {R(1), R(0)}));
    Net("network_set_config", {R(2), R(id)});
    return id;
}
int LocalPort(int32_t id) { return NetSocket_LocalPort(g_SocketSlots[id].socket->handle); }
}  // namespace

TEST_F(NetworkTest, ReliableSendWireFormat) {
    const int peer = PlainUdp();
    const int32_t sender = ReliableSocket();
    const int32_t buffer = MakeBuffer("0123456789");
    EXPECT_EQ(Net("network_send_udp", {R(sender), S("127.0.0.1"), R(NetSocket_LocalPort(peer)), R(buffer), R(10)}), 10);
    const std::string d = Next(peer);
    ASSERT_EQ(d.size(), 22u);
    EXPECT_EQ(d, Datagram(1, 1, "0123456789"));
    // An empty payload still goes out and waits for its acknowledgement.
    EXPECT_EQ(Net("network_send_udp", {R(sender), S("127.0.0.1"), R(NetSocket_LocalPort(peer)), R(buffer), R(0)}), -4);
    EXPECT_EQ(Next(peer), Datagram(1, 2, ""));
    EXPECT_EQ(Rely_PendingCount(), 2);
    // The raw send and a plain socket never use the framing.
    Net("network_set_config", {R(3), R(sender)});
    EXPECT_EQ(Net("network_send_udp", {R(sender), S("127.0.0.1"), R(NetSocket_LocalPort(peer)), R(buffer), R(2)}), 14);
    // The counter skips 0 when it wraps: fresh rings are full of zeros.
    Net("network_set_config", {R(2), R(sender)});
    Rely_SetNextSequence(0xFFFFFFFFu);
    Next(peer);
    for (uint32_t expected : {0xFFFFFFFFu, 1u}) {
        Net("network_send_udp", {R(sender), S("127.0.0.1"), R(NetSocket_LocalPort(peer)), R(buffer), R(1)});
        EXPECT_EQ(Next(peer), Datagram(1, expected, "0"));
    }
    NetSocket_Close(peer);
    Buffer_Delete(buffer);
}

TEST_F(NetworkTest, ReliableReceiveChecksEveryDatagram) {
    ConsoleCapture console;
    struct Case {
        std::string datagram;
        int payloadAt;  // -1: nothing delivered
        const char* message;
    };
    std::string corrupt = Datagram(1, 7, "hello");
    corrupt[14] ^= 1;
    std::string plain = Datagram(0, 0, "");
    plain = plain.substr(0, 8) + "raw!";
    Net_WriteU32(reinterpret_cast<uint8_t*>(&plain[0]), Hash_CRC32(plain.data() + 4, int32_t(plain.size() - 4)));
    const Case cases[] = {
        {Datagram(1, 7, "hello"), 12, ""},
        {Datagram(1, 7, "hello"), -1, "Already received packet 7 from 127.0.0.1:4000\n"},
        {corrupt, -1, "RELY: crc on incoming packet from 127.0.0.1:4000 does not match, discarding!\n"},
        {Datagram(9, 8, "x"), -1, "RELY: malformed packet from 127.0.0.1:4000 (unknown type).  discarding!\n"},
        {plain, 8, ""},
        {"ab", -1, "RELY: malformed packet from 127.0.0.1:4000 (unknown type).  discarding!\n"},
        {Datagram(1, 9, "").substr(0, 10), -1, "RELY: crc on incoming packet from 127.0.0.1:4000 does not match, discarding!\n"},
    };
    for (const Case& c : cases) {
        console.Clear();
        const uint8_t* payload = Receive(c.datagram);
        if (c.payloadAt < 0)
            EXPECT_EQ(payload, nullptr);
        else
            EXPECT_EQ(payload, reinterpret_cast<const uint8_t*>(c.datagram.data()) + c.payloadAt);
        EXPECT_EQ(console.Debug(), c.message);
    }
    EXPECT_EQ(Rely_PeerCount(), 1);
}

TEST_F(NetworkTest, AcknowledgementsClearPendingAndFlushWhenTheRingFills) {
    const int peer = PlainUdp();
    const int port = NetSocket_LocalPort(peer);
    const int32_t socket = ReliableSocket();
    const int32_t buffer = MakeBuffer("x");
    for (int i = 0; i < 3; ++i) Net("network_send_udp", {R(socket), S("127.0.0.1"), R(port), R(buffer), R(1)});
    while (!Next(peer, 50).empty()) {
    }
    EXPECT_EQ(Rely_PendingCount(), 3);
    std::string list(8, '\0');
    Net_WriteU32(reinterpret_cast<uint8_t*>(&list[0]), 3);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&list[4]), 1);
    EXPECT_EQ(Receive(Datagram(2, 500, list), socket, port), nullptr);
    EXPECT_EQ(Rely_PendingCount(), 1);  // number 2 still waits

    // 254 numbers within a second are acknowledged at once, in one list.
    for (uint32_t n = 1000; n < 1254; ++n) Receive(Datagram(1, n, "p"), socket, port);
    const std::string acks = Next(peer);
    ASSERT_EQ(acks.size(), 12u + 254 * 4);
    EXPECT_EQ(uint8_t(acks[4]), 2);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(acks.data()) + 12), 500u);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(acks.data()) + 12 + 253 * 4), 1252u);
    EXPECT_EQ(Rely_PendingCount(), 2);  // the acknowledgement list waits for its own
    NetSocket_Close(peer);
    Buffer_Delete(buffer);
}

// Two reliable sockets talk through a relay of the test that loses, doubles
// and reorders datagrams; every payload arrives exactly once.
TEST_F(NetworkTest, ReliableDatagramsSurviveALossyRelay) {
    const int32_t a = ReliableSocket(), b = ReliableSocket();
    const int relay = PlainUdp();
    const int relayPort = NetSocket_LocalPort(relay);
    const uint16_t portA = uint16_t(LocalPort(a)), portB = uint16_t(LocalPort(b));
    constexpr int COUNT = 60;
    std::map<std::string, int> delivered;
    NetEventHandler() = [&](const NetEvent& e) {
        if (e.Type() == 3 && e.R("id") == b) ++delivered[e.data];
    };
    int seen = 0;
    std::deque<std::pair<std::string, uint16_t>> held;
    auto relayStep = [&] {
        char buf[2048];
        uint32_t from;
        uint16_t fromPort;
        for (int r; (r = NetSocket_RecvFrom(relay, buf, sizeof buf, &from, &fromPort)) >= 0;) {
            const uint16_t to = fromPort == portA ? portB : portA;
            const std::string d(buf, size_t(r));
            ++seen;
            if (seen % 20 == 0) continue;  // lost
            if (seen % 7 == 0) NetSocket_SendTo(relay, LOOPBACK, to, d.data(), r);  // doubled
            if (seen % 5 == 0) {
                held.emplace_back(d, to);  // overtaken by the next one
                continue;
            }
            NetSocket_SendTo(relay, LOOPBACK, to, d.data(), r);
            while (!held.empty()) {
                NetSocket_SendTo(relay, LOOPBACK, held.front().second, held.front().first.data(),
                                 int(held.front().first.size()));
                held.pop_front();
            }
        }
    };
    for (int i = 0; i < COUNT; ++i) {
        const int32_t buffer = MakeBuffer("msg-" + std::to_string(i));
        Net("network_send_udp", {R(a), S("127.0.0.1"), R(relayPort), R(buffer), R(Buffer_Get(buffer)->size)});
        Buffer_Delete(buffer);
        relayStep();
        Network_Poll();
    }
    const bool all = PumpUntil(
        [&] {
            relayStep();
            return delivered.size() == COUNT && Rely_PendingCount() <= 2;
        },
        15000);
    EXPECT_TRUE(all) << delivered.size() << " delivered, " << Rely_PendingCount() << " pending";
    for (const auto& [text, times] : delivered) EXPECT_EQ(times, 1) << text;
    NetSocket_Close(relay);
}

namespace {
int64_t s_FakeNow = 0;
int64_t FakeNow() { return s_FakeNow; }
void FakeSleep(int64_t) {}
const TimeSource FAKE_CLOCK{FakeNow, FakeSleep};
}  // namespace

// Senders that never acknowledge (forged addresses) cannot grow the records
// without end: new ones are turned away while every record is recent, take
// the place of long-silent ones (whose acknowledgement lists go with them),
// and acknowledgement lists beyond their bound are given up oldest first.
TEST_F(NetworkTest, ForgedSendersCannotGrowTheReliableRecords) {
    ConsoleCapture console;
    s_FakeNow = 1000000;
    Time_SetSource(&FAKE_CLOCK);
    // A socket id that is not in use: the acknowledgements are made and kept
    // but go nowhere, so the forged ports are never sent to.
    const int32_t socket = 999;
    const NetworkCounters before = g_NetworkCounters;
    const std::string d = Datagram(1, 77, "flood");
    for (int port = 1; port <= RELY_MAX_PEERS + 50; ++port)
        EXPECT_EQ(Receive(d, socket, port) != nullptr, port <= RELY_MAX_PEERS) << port;
    EXPECT_EQ(Rely_PeerCount(), RELY_MAX_PEERS);
    EXPECT_EQ(g_NetworkCounters.relyPeersRefused - before.relyPeersRefused, 50);

    // Each recorded sender is acknowledged once; the lists wait for ever.
    s_FakeNow += 2000000;
    Rely_Update();
    EXPECT_EQ(Rely_PendingCount(), RELY_MAX_PEERS);
    // A sender already recorded is still heard, and keeps its record fresh.
    EXPECT_NE(Receive(Datagram(1, 78, "live"), socket, 1), nullptr);

    // Once the others have been silent long enough, new senders replace them.
    s_FakeNow += RELY_PEER_IDLE_MICROSECONDS;
    EXPECT_NE(Receive(d, socket, 60000), nullptr);
    EXPECT_EQ(Rely_PeerCount(), RELY_MAX_PEERS);
    EXPECT_EQ(Rely_PendingCount(), RELY_MAX_PEERS - 1);  // port 2's list went with it
    EXPECT_EQ(g_NetworkCounters.relyPeersForgotten - before.relyPeersForgotten, 1);
    // The fresh sender 1 stays; a duplicate from it is still recognised.
    EXPECT_EQ(Receive(Datagram(1, 78, "live"), socket, 1), nullptr);
    EXPECT_EQ(Rely_PeerCount(), RELY_MAX_PEERS);

    // One sender flooding new numbers: its unacknowledged lists are bounded.
    // They go to a socket of the test, which never answers.
    Rely_Reset();
    const int sink = PlainUdp();
    const int32_t reliable = ReliableSocket();
    for (uint32_t n = 1; n <= uint32_t(RELY_MAX_ACK_LISTS) + 20; ++n) {
        Receive(Datagram(1, n, "x"), reliable, NetSocket_LocalPort(sink));
        s_FakeNow += 1100000;
        Rely_Update();
    }
    EXPECT_EQ(Rely_PendingCount(), RELY_MAX_ACK_LISTS);
    EXPECT_GE(g_NetworkCounters.relyAckListsDropped - before.relyAckListsDropped, 20);
    NetSocket_Close(sink);
    Time_SetSource(nullptr);
}
