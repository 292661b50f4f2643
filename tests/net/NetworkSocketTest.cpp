#include <cstring>

#include "net/NetTestUtil.h"
#include "platform/NetSockets.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"

namespace {
constexpr uint32_t LOOPBACK = 0x7F000001;

std::string Framed(const std::string& payload) {
    std::string out(12, '\0');
    Net_WriteU32(reinterpret_cast<uint8_t*>(&out[0]), 0xDEADC0DE);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&out[4]), 12);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&out[8]), uint32_t(payload.size()));
    return out + payload;
}

// A plain client of the test connected to a server of the runtime; the
// server accepts it in the poll.
int RawClient(int32_t server) {
    const int h = NetSocket_Create(false);
    EXPECT_EQ(NetSocket_Connect(h, LOOPBACK, uint16_t(ServerPort(server))), 0);
    return h;
}

void SendAll(int h, const std::string& bytes) {
    ASSERT_EQ(NetSocket_Send(h, bytes.data(), int(bytes.size())), int(bytes.size()));
}

std::string ReadSome(int h, int want, int ms = 2000) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (int(got.size()) < want && std::chrono::steady_clock::now() < until) {
        Network_Poll();
        char buf[4096];
        const int r = NetSocket_Recv(h, buf, sizeof buf);
        if (r > 0) got.append(buf, size_t(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}
}  // namespace

TEST_F(NetworkTest, SlotsAreTakenLowestFirstAndReportWhenFull) {
    ErrorCapture errors;
    for (int i = 0; i < NETWORK_SOCKET_SLOTS; ++i) ASSERT_EQ(Net("network_create_socket", {R(0)}), i);
    EXPECT_EQ(Net("network_create_socket", {R(0)}), -1);
    EXPECT_EQ(Net("network_create_server", {R(0), R(0), R(4)}), -1);
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Cannot allocate any more sockets",
                                                           "Cannot allocate anymore sockets"}));
    Net("network_destroy", {R(17)});
    Net("network_destroy", {R(5000)});
    EXPECT_EQ(Net("network_create_socket", {R(0)}), 17);
}

TEST_F(NetworkTest, ArgumentChecksAndTheirMessages) {
    ErrorCapture errors;
    struct Case {
        const char* name;
        std::vector<double> args;
        double result;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"network_create_server", {0, 0, 1015}, -1,
         "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server", {0, 0, 0}, -1, "Maximum number of clients for server cannot be less than 1"},
        {"network_create_server", {2, 0, 4}, -1, "Error: Bluetooth not yet implemented"},
        {"network_create_server", {3, 0, 4}, -1, nullptr},
        {"network_create_server", {4, 0, 4}, -1, nullptr},
        {"network_connect_raw", {-1, 0, 80}, 0, "Illegal socket index"},
        {"network_send_packet", {40, 0, 10}, -1, nullptr},
        {"network_send_raw", {40, 0, 10}, -1, nullptr},
        {"network_send_broadcast", {0, 9, 777, 4}, -1, "Illegal Buffer ID"},
        {"network_set_config", {5, 0}, -1, "network_set_config : unknown parameter"},
        {"network_set_config", {2, 900}, 0, nullptr},
        {"network_set_timeout", {900, 10, 10}, 0, nullptr},
    };
    for (const Case& c : cases) {
        errors.Clear();
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        if (!std::strcmp(c.name, "network_connect_raw")) args[1] = S("127.0.0.1");
        EXPECT_EQ(Net(c.name, args), c.result) << c.name;
        if (c.message)
            EXPECT_EQ(errors.Only(), c.message) << c.name;
        else
            EXPECT_TRUE(errors.Messages().empty()) << c.name;
    }
    // No failed creation leaves a slot behind.
    EXPECT_EQ(Net("network_create_socket", {R(2)}), 0);
    EXPECT_EQ(errors.Messages().back(), "Error: Bluetooth not yet implemented");
    EXPECT_EQ(Net("network_create_server", {R(0), R(0), R(1014)}), 1);
    EXPECT_EQ(CallBuiltin("network_resolve", {S("localhost")}).Text(), "127.0.0.1");
    EXPECT_EQ(CallBuiltin("network_resolve", {S("10.1.2.3")}).Text(), "10.1.2.3");
}

TEST_F(NetworkTest, HandshakeFramedPacketsAndDisconnect) {
    const int32_t server = int32_t(Net("network_create_server", {R(0), R(0), R(4)}));
    const int32_t client = int32_t(Net("network_create_socket", {R(0)}));
    ConsoleCapture console;
    // The blocking connect serves this program's own server meanwhile, so the
    // handshake completes inside the call, connect event included.
    EXPECT_EQ(Net("network_connect", {R(client), S("127.0.0.1"), R(ServerPort(server))}), 0);
    EXPECT_NE(console.Debug().find("Socket Connected.\n"), std::string::npos);
    ASSERT_EQ(CountType(1), 1u);
    const NetEvent connected = NetEvents()[0];
    EXPECT_EQ(connected.R("id"), server);
    EXPECT_EQ(connected.R("port"), ServerPort(server));
    EXPECT_EQ(connected.text.at("ip"), "127.0.0.1");
    EXPECT_TRUE(connected.gated);
    const int32_t accepted = int32_t(connected.R("socket"));

    const int32_t buffer = MakeBuffer("0123456789");
    EXPECT_EQ(Net("network_send_packet", {R(client), R(buffer), R(10)}), 22);
    EXPECT_EQ(Net("network_send_raw", {R(client), R(buffer), R(0)}), 0);
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 1; }));
    const NetEvent& data = NetEvents().back();
    EXPECT_EQ(data.data, "0123456789");
    EXPECT_EQ(data.R("id"), accepted);
    EXPECT_FALSE(data.gated);
    EXPECT_FALSE(Buffer_Get(int32_t(data.R("buffer"))));  // gone after the event

    // The accepted client answers through its own id; the sender reads it.
    EXPECT_EQ(Net("network_send_packet", {R(accepted), R(buffer), R(4)}), 16);
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(NetEvents().back().data, "0123");
    EXPECT_EQ(NetEvents().back().R("id"), client);
    EXPECT_EQ(NetEvents().back().R("port"), ServerPort(server));

    NetEvents().clear();
    Net("network_destroy", {R(client)});
    ASSERT_TRUE(PumpUntil([] { return CountType(2) == 1; }));
    EXPECT_EQ(NetEvents().back().R("socket"), accepted);
    EXPECT_EQ(NetEvents().back().R("port"), ServerPort(server));
    EXPECT_EQ(Network_SlotSocket(accepted), nullptr);
    Buffer_Delete(buffer);
}

TEST_F(NetworkTest, NonBlockingConnectsReportTheirOutcome) {
    Net("network_set_config", {R(1), R(1)});
    Net("network_set_config", {R(0), R(300)});
    const int32_t server = int32_t(Net("network_create_server", {R(0), R(0), R(4)}));
    const int32_t client = int32_t(Net("network_create_socket", {R(0)}));
    EXPECT_EQ(Net("network_connect", {R(client), S("localhost"), R(ServerPort(server))}), 0);
    ASSERT_TRUE(PumpUntil([] { return CountType(4) == 1; }));
    EXPECT_EQ(NetEvents().back().R("succeeded"), 1);
    EXPECT_EQ(NetEvents().back().R("socket"), client);
    EXPECT_EQ(NetEvents().back().R("port"), ServerPort(server));
    EXPECT_EQ(CountType(1), 1u);

    // Nobody listens on the port (bound and kept, so that no connect can
    // take it as its own): failure once the time-out passed.
    const int probe = NetSocket_Create(false);
    NetSocket_Bind(probe, LOOPBACK, 0);
    const int closedPort = NetSocket_LocalPort(probe);
    const int32_t lonely = int32_t(Net("network_create_socket", {R(0)}));
    EXPECT_EQ(Net("network_connect_raw", {R(lonely), S("127.0.0.1"), R(closedPort)}), 0);
    ASSERT_TRUE(PumpUntil([] { return CountType(4) == 2; }));
    EXPECT_EQ(NetEvents().back().R("succeeded"), 0);
    EXPECT_EQ(NetEvents().back().R("id"), lonely);
    NetSocket_Close(probe);
}

TEST_F(NetworkTest, RawServerAcceptsAtOnceAndPassesBytesAsRead) {
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(4)}));
    const int h = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 1; }));
    EXPECT_EQ(ReadSome(h, 1, 50), "");  // no greeting
    SendAll(h, "hello");
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(NetEvents().back().data, "hello");
    NetSocket_Close(h);
    ASSERT_TRUE(PumpUntil([] { return CountType(2) == 1; }));
}

TEST_F(NetworkTest, StreamAssemblyOfFramedUnframedAndForgedData) {
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(4)}));
    const int h = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 1; }));
    auto dataEvents = [] {
        std::vector<std::string> out;
        for (const NetEvent& e : NetEvents())
            if (e.Type() == 3) out.push_back(e.data);
        return out;
    };
    // A packet in pieces (header whole in the first), then two in one write.
    const std::string one = Framed("piecewise");
    SendAll(h, one.substr(0, 14));
    for (int i = 0; i < 5; ++i) Network_Poll();
    SendAll(h, one.substr(14));
    SendAll(h, Framed("a") + Framed("bc"));
    ASSERT_TRUE(PumpUntil([&] { return dataEvents().size() == 3; }));
    EXPECT_EQ(dataEvents(), (std::vector<std::string>{"piecewise", "a", "bc"}));

    // Larger than the 4096-byte client buffer: it grows to the packet.
    NetEvents().clear();
    const std::string big(100000, 'x');
    SendAll(h, Framed(big));
    ASSERT_TRUE(PumpUntil([&] { return dataEvents().size() == 1; }));
    EXPECT_EQ(dataEvents()[0], big);

    // The debugger's header is assembled to its total and delivered whole.
    NetEvents().clear();
    std::string debug(20, 'd');
    Net_WriteU32(reinterpret_cast<uint8_t*>(&debug[0]), 0xBE11C0DE);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&debug[4]), 44);
    Net_WriteU32(reinterpret_cast<uint8_t*>(&debug[8]), 20);
    SendAll(h, debug);
    ASSERT_TRUE(PumpUntil([&] { return dataEvents().size() == 1; }));
    EXPECT_EQ(dataEvents()[0], debug);

    // A forged header announcing 4 GB is not waited for: its bytes come as
    // they are and the buffer stays small.
    NetEvents().clear();
    std::string forged = Framed("zz");
    Net_WriteU32(reinterpret_cast<uint8_t*>(&forged[8]), 0xFFFFFFF0u);
    SendAll(h, forged);
    ASSERT_TRUE(PumpUntil([&] { return !dataEvents().empty(); }));
    std::string joined;
    for (const std::string& d : dataEvents()) joined += d;
    EXPECT_EQ(joined, forged.substr(12));
    EXPECT_LT(g_SocketSlots[int32_t(NetEvents().back().R("id"))].socket->receive.size(), size_t(1) << 20);
    NetSocket_Close(h);
}

// The stream is read in bulk and cut into packets: a header cut by the end
// of a bulk read is still a header, packets of every size come out whole
// and in order, and a pass run inside an event goes on where the outer one
// stopped, so no packet is lost or delivered twice.
TEST_F(NetworkTest, PacketsReadInBulkComeOutWholeAndInOrder) {
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(2)}));
    const int h = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 1; }));
    std::vector<std::string> sent;
    // 4090 bytes: the next header lies across the first read's 4096.
    sent.push_back(std::string(4090 - 12, 'a'));
    sent.push_back("bcd");
    for (int i = 0; i < 60; ++i) sent.push_back(std::string(size_t(i * 397 % 1500 + 1), char('A' + i % 26)));
    sent.push_back(std::string(20000, 'z'));
    std::string stream;
    for (const std::string& p : sent) stream += Framed(p);
    std::vector<std::string> got;
    NetEventHandler() = [&](const NetEvent& e) {
        if (e.Type() != 3) return;
        got.push_back(e.data);
        if (got.size() == 1) Network_Poll();  // a pass inside the event
    };
    SendAll(h, stream);
    ASSERT_TRUE(PumpUntil([&] { return got.size() >= sent.size(); }));
    for (int i = 0; i < 20; ++i) Network_Poll();
    EXPECT_EQ(got, sent);
    NetSocket_Close(h);
}

TEST_F(NetworkTest, FullServerRefusesAndBadLoginIsDropped) {
    ConsoleCapture console;
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(2)}));
    const int a = RawClient(server), b = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 2; }));
    const int c = RawClient(server);
    EXPECT_EQ(ReadSome(c, 6), "TS:BYE");
    EXPECT_NE(console.Debug().find("Client Refused: 127.0.0.1\n"), std::string::npos);
    EXPECT_EQ(g_SocketSlots[server].server->clientCount, 2);
    NetSocket_Close(a);
    ASSERT_TRUE(PumpUntil([] { return CountType(2) == 1; }));
    const int d = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 3; }));

    // A framed server's client that answers the greeting wrongly.
    const int32_t framed = int32_t(Net("network_create_server", {R(0), R(0), R(2)}));
    NetEvents().clear();
    const int e = RawClient(framed);
    EXPECT_EQ(ReadSome(e, 18), std::string("FM:Xqqpkl-Eczkfjy", 18));
    SendAll(e, std::string(16, 'q'));
    ASSERT_TRUE(PumpUntil([&] { return console.Debug().find("ERROR: login failed\n") != std::string::npos; }));
    EXPECT_TRUE(NetEvents().empty());
    EXPECT_EQ(g_SocketSlots[framed].server->clientCount, 0);
    for (int h : {b, c, d, e}) NetSocket_Close(h);
}

TEST_F(NetworkTest, DatagramsOfSocketsAndServers) {
    const int32_t receiver = int32_t(Net("network_create_socket_ext", {R(1), R(0)}));
    const int receiverPort = NetSocket_LocalPort(g_SocketSlots[receiver].socket->handle);
    const int32_t sender = int32_t(Net("network_create_socket", {R(1)}));
    const int32_t buffer = MakeBuffer("0123456789");
    EXPECT_EQ(Net("network_send_udp", {R(sender), S("127.0.0.1"), R(receiverPort), R(buffer), R(10)}), 22);
    EXPECT_EQ(Net("network_send_udp_raw", {R(sender), S("127.0.0.1"), R(receiverPort), R(buffer), R(3)}), 3);
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(NetEvents()[0].data, "0123456789");
    EXPECT_EQ(NetEvents()[1].data, "012");
    EXPECT_EQ(NetEvents()[1].R("id"), receiver);
    EXPECT_EQ(NetEvents()[1].text.at("ip"), "127.0.0.1");

    // A datagram server: the event carries the server's id and the sender.
    const int32_t server = int32_t(Net("network_create_server", {R(1), R(0), R(4)}));
    NetEvents().clear();
    EXPECT_EQ(Net("network_send_udp", {R(sender), S("127.0.0.1"), R(ServerPort(server)), R(buffer), R(5)}), 17);
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(NetEvents()[0].R("id"), server);
    EXPECT_EQ(NetEvents()[0].data, "01234");
    EXPECT_EQ(NetEvents()[0].R("port"), NetSocket_LocalPort(g_SocketSlots[sender].socket->handle));

    // A zero-length datagram is read past, not left blocking the queue.
    const int raw = NetSocket_Create(true);
    NetSocket_SendTo(raw, LOOPBACK, uint16_t(receiverPort), "", 0);
    NetSocket_SendTo(raw, LOOPBACK, uint16_t(receiverPort), "after", 5);
    NetEvents().clear();
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(NetEvents()[0].data, "after");
    NetSocket_Close(raw);
    Buffer_Delete(buffer);
}

TEST_F(NetworkTest, BroadcastReachesTheLoopback) {
    Network_BroadcastAddress = 0x7FFFFFFF;  // 127.255.255.255
    const int32_t receiver = int32_t(Net("network_create_socket_ext", {R(1), R(0)}));
    const int port = NetSocket_LocalPort(g_SocketSlots[receiver].socket->handle);
    const int32_t tcp = int32_t(Net("network_create_socket", {R(0)}));
    const int32_t buffer = MakeBuffer("ping");
    EXPECT_EQ(Net("network_send_broadcast", {R(tcp), R(port), R(buffer), R(4)}), 4);
    EXPECT_EQ(Net("network_send_broadcast", {R(300), R(port), R(buffer), R(4)}), -1);
    EXPECT_TRUE(PumpUntil([] { return CountType(3) == 1; }));
    if (!NetEvents().empty()) EXPECT_EQ(NetEvents()[0].data, "ping");
    Network_BroadcastAddress = 0xFFFFFFFFu;
    Buffer_Delete(buffer);
}

TEST_F(NetworkTest, SocketsAndServersDestroyedInTheirOwnEvents) {
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(4)}));
    const int a = RawClient(server), b = RawClient(server);
    ASSERT_TRUE(PumpUntil([] { return CountType(1) == 2; }));
    // The first data event destroys its own client; the poll goes on.
    NetEventHandler() = [](const NetEvent& e) {
        if (e.Type() == 3 && e.data == "first") Net("network_destroy", {R(e.R("id"))});
    };
    SendAll(a, "first");
    SendAll(b, "second");
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 2; }));
    // Now the server itself goes from inside an event of its own pass; its
    // remaining client stays open under its id.
    NetEventHandler() = [server](const NetEvent& e) {
        if (e.Type() == 3) Net("network_destroy", {R(server)});
    };
    SendAll(b, "third");
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 3; }));
    EXPECT_EQ(g_SocketSlots[server].used, 0);
    const int32_t survivor = int32_t(NetEvents().back().R("id"));
    EXPECT_NE(Network_SlotOwnSocket(survivor), nullptr);
    EXPECT_EQ(g_SocketSlots[survivor].serverClient, 0);
    NetEventHandler() = nullptr;
    SendAll(b, "fourth");  // now read as a socket of its own
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 4; }));
    EXPECT_EQ(NetEvents().back().data, "fourth");
    NetSocket_Close(a);
    NetSocket_Close(b);
}

TEST_F(NetworkTest, TraceDumpsSendsAndReceives) {
    Network_TraceEnabled = true;
    ConsoleCapture console;
    const int32_t receiver = int32_t(Net("network_create_socket_ext", {R(1), R(0)}));
    const int port = NetSocket_LocalPort(g_SocketSlots[receiver].socket->handle);
    const int32_t server = int32_t(Net("network_create_server_raw", {R(0), R(0), R(4)}));
    const int32_t client = int32_t(Net("network_create_socket", {R(0)}));
    ASSERT_EQ(Net("network_connect_raw", {R(client), S("127.0.0.1"), R(ServerPort(server))}), 0);
    const int32_t udp = int32_t(Net("network_create_socket", {R(1)}));
    const int32_t buffer = MakeBuffer("ABCDEFGHIJKLMNOPqr!t");
    console.Clear();
    Net("network_send_packet", {R(client), R(buffer), R(20)});
    EXPECT_EQ(console.Debug(),
              "WRI : 00000000 ::  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50\t A B C D E F G H I J K L M N O P\n"
              "00000010 ::  71 72 21 74\t q r . t\n");
    Net("network_send_udp_raw", {R(udp), S("127.0.0.1"), R(port), R(buffer), R(2)});
    ASSERT_TRUE(PumpUntil([] { return CountType(3) == 2; }));
    EXPECT_NE(console.Debug().find("RCV : 00000000 ::  41 42\t A B\n"), std::string::npos);
    Buffer_Delete(buffer);
}
