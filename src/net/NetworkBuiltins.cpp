// The network_* built-ins: argument checks, results and messages over the
// socket slots. Messages are non-fatal error reports; every other bad id or
// buffer gives the built-in's default result silently.
#include "net/NetworkBuiltins.h"

#include <algorithm>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/ValueArgs.h"
#include "files/BuiltinArgs.h"
#include "core/String.h"
#include "net/NetworkSend.h"
#include "net/ReliableUdp.h"
#include "net/SocketSlots.h"
#include "net/Winsock.h"
#include "net/zvServer.h"
#include "net/zvSocket.h"
#include "platform/NetSockets.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
void Report(const char* message) { Vm_ReportError(message, false); }

// Arguments past the count read as 0.
int32_t ArgInt(const RValue* args, int32_t argc, int32_t i) { return i < argc ? Value_GetArgInt32(args, i) : 0; }
bool ArgBool(const RValue* args, int32_t argc, int32_t i) { return i < argc && Value_GetArgBool(args, i); }
const char* HostText(const ArgText& text) { return text.Get() ? text.Get() : ""; }
void Result_Real(RValue* result, double d) { Value_SetReal(result, d); }

// The bytes a send takes from a buffer: from its first byte, at most what
// the buffer holds (a larger or negative size is cut to it).
int32_t SendSize(const IBuffer* b, int32_t size) { return std::clamp(size, 0, b->size); }

int32_t CreateSocket(int32_t type) {
    Winsock_EnsureStarted();
    if (type == 2) Report("Error: Bluetooth not yet implemented");
    const int32_t slot = Network_AllocSocketSlot();
    if (slot < 0) {
        Report("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new zvSocket(type);
    g_SocketSlots[slot].socket = socket;
    socket->id = slot;
    socket->AllocReceiveBuffer(NETWORK_SOCKET_BUFFER);
    return slot;
}

void F_NetworkCreateSocket(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    const int32_t slot = CreateSocket(ArgInt(args, argc, 0));
    if (slot < 0) return;
    zvSocket* socket = g_SocketSlots[slot].socket;
    if (socket->type == 1 || socket->type == 4) socket->CreateOSSocket();
    Result_Real(result, slot);
}

void F_NetworkCreateSocketExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    const int32_t port = ArgInt(args, argc, 1);
    const int32_t slot = CreateSocket(ArgInt(args, argc, 0));
    if (slot < 0) return;
    zvSocket* socket = g_SocketSlots[slot].socket;
    socket->CreateOSSocket();
    if (socket->type != 3 && (socket->handle == -1 || socket->Bind(NETSOCKET_ANY, uint16_t(port)) < 0)) {
        Network_DestroySlot(slot);
        return;
    }
    Result_Real(result, slot);
}

void CreateServer(RValue* result, int32_t argc, RValue* args, bool raw) {
    Result_Real(result, -1);
    Winsock_EnsureStarted();
    const int32_t maxClients = ArgInt(args, argc, 2);
    if (maxClients > NETWORK_MAX_CLIENTS) {
        Vm_ReportError(
            "Maximum number of clients for server must be less than 1014 on this platform", false);
        return;
    }
    if (maxClients < 1) {
        Report("Maximum number of clients for server cannot be less than 1");
        return;
    }
    const int32_t type = ArgInt(args, argc, 0);
    if (type == 2) Report("Error: Bluetooth not yet implemented");
    const int32_t slot = Network_AllocSocketSlot();
    if (slot < 0) {
        Report("Cannot allocate anymore sockets");
        return;
    }
    auto* server = new zvServer(raw);
    SocketSlot& entry = g_SocketSlots[slot];
    entry.server = server;
    if (server->Open(type, ArgInt(args, argc, 1), maxClients) < 0) {
        delete server;
        entry = SocketSlot{};
        return;
    }
    server->SetId(slot);
    Result_Real(result, slot);
}

void F_NetworkCreateServer(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CreateServer(result, argc, args, false);
}
void F_NetworkCreateServerRaw(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CreateServer(result, argc, args, true);
}

void Connect(RValue* result, int32_t argc, RValue* args, bool handshake) {
    Result_Real(result, 0);
    Winsock_EnsureStarted();
    if (handshake && argc != 3) {
        Report("Illegal argument count");
        return;
    }
    zvSocket* socket = Network_SlotOwnSocket(ArgInt(args, argc, 0));
    if (!socket) {
        Report("Illegal socket index");
        return;
    }
    if (argc < 3) return;
    ArgText host(args, 1);
    const int32_t port = ArgInt(args, argc, 2);
    Result_Real(result, handshake ? socket->ConnectWithHandshake(HostText(host), port)
                                  : socket->Connect(HostText(host), port));
}

void F_NetworkConnect(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Connect(result, argc, args, true);
}
void F_NetworkConnectRaw(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Connect(result, argc, args, false);
}

void Send(RValue* result, int32_t argc, RValue* args, bool framed) {
    Result_Real(result, -1);
    const int32_t id = ArgInt(args, argc, 0);
    const int32_t bufferId = ArgInt(args, argc, 1);
    const int32_t size = ArgInt(args, argc, 2);
    zvSocket* socket = Network_SlotSocket(id);
    IBuffer* b = Buffer_Get(bufferId);
    if (!socket || !b) return;
    const int32_t n = SendSize(b, size);
    Result_Real(result, framed ? socket->SendPacket(b->data, n) : socket->Send(b->data, n));
}

void F_NetworkSendPacket(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Send(result, argc, args, true);
}
void F_NetworkSendRaw(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Send(result, argc, args, false);
}

void F_NetworkSendBroadcast(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, -1);
    Winsock_EnsureStarted();
    const int32_t id = ArgInt(args, argc, 0), port = ArgInt(args, argc, 1);
    IBuffer* b = Buffer_Get(ArgInt(args, argc, 2));
    const int32_t size = ArgInt(args, argc, 3);
    if (!b) {
        Report("Illegal Buffer ID");
        return;
    }
    zvSocket* socket = Network_SlotSocket(id);
    if (!socket) return;
    const int32_t n = SendSize(b, size);
    const int32_t r = socket->SendBroadcast(port, b->data, n);
    Result_Real(result, r >= 0 ? n : r);
}

void SendUdp(RValue* result, int32_t argc, RValue* args, bool header) {
    Result_Real(result, -1);
    if (argc < 5) return;
    ArgText host(args, 1);
    Result_Real(result, Network_SendUDP(ArgInt(args, argc, 0), HostText(host), ArgInt(args, argc, 2),
                                        ArgInt(args, argc, 3), ArgInt(args, argc, 4), header));
}

void F_NetworkSendUdp(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    SendUdp(result, argc, args, true);
}
void F_NetworkSendUdpRaw(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    SendUdp(result, argc, args, false);
}

void F_NetworkResolve(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Winsock_EnsureStarted();
    char text[16] = {};
    if (argc >= 1) {
        ArgText host(args, 0);
        if (!Winsock_ResolveToText(HostText(host), text)) text[0] = 0;
    }
    Value_Release(result);
    Value_MakeString(result, text);
}

void F_NetworkDestroy(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Network_DestroySlot(ArgInt(args, argc, 0));
}

void F_NetworkSetTimeout(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    zvSocket* socket = Network_SlotSocket(ArgInt(args, argc, 0));
    if (socket) Result_Real(result, socket->SetTimeouts(ArgInt(args, argc, 1), ArgInt(args, argc, 2)));
}

void F_NetworkSetConfig(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const int32_t parameter = ArgInt(args, argc, 0);
    switch (parameter) {
        case 0: Network_ConnectTimeout = ArgInt(args, argc, 1); return;
        case 1: Network_NonBlockingConnect = ArgBool(args, argc, 1); return;
        case 2:
        case 3:
        case 4: {
            zvSocket* socket = Network_SlotOwnSocket(ArgInt(args, argc, 1));
            if (!socket) return;
            if (parameter == 4)
                Result_Real(result, socket->SetAbortiveClose());
            else
                socket->reliable = parameter == 2;
            return;
        }
        default:
            Report("network_set_config : unknown parameter");
            Result_Real(result, -1);
    }
}
}  // namespace

int32_t Network_SendUDP(int32_t id, const char* host, int32_t port, int32_t bufferId, int32_t size, bool header) {
    zvSocket* socket = Network_SlotSocket(id);
    IBuffer* b = Buffer_Get(bufferId);
    if (!socket || !b) return -1;
    const zvSocket* own = Network_SlotOwnSocket(id);
    if (header && own && own->reliable) return Rely_SendReliable(id, host, port, bufferId, size);
    return socket->SendUDP(host, port, b->data, SendSize(b, size), header);
}

void Network_RegisterBuiltins() {
    Network_ClearSlots();
    static const struct {
        const char* name;
        BuiltinRoutine routine;
        int32_t args;
    } rows[] = {
        {"network_create_socket", F_NetworkCreateSocket, 1},
        {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
        {"network_create_server", F_NetworkCreateServer, 3},
        {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
        {"network_connect", F_NetworkConnect, 3},
        {"network_connect_raw", F_NetworkConnectRaw, 3},
        {"network_send_packet", F_NetworkSendPacket, 3},
        {"network_send_raw", F_NetworkSendRaw, 3},
        {"network_send_broadcast", F_NetworkSendBroadcast, 4},
        {"network_send_udp", F_NetworkSendUdp, 5},
        {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
        {"network_resolve", F_NetworkResolve, 1},
        {"network_destroy", F_NetworkDestroy, 1},
        {"network_set_timeout", F_NetworkSetTimeout, 3},
        {"network_set_config", F_NetworkSetConfig, 2},
    };
    for (const auto& r : rows) Builtin_AddFunction(r.name, r.routine, r.args, 0);
}
