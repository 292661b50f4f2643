#include "net/SocketSlots.h"

#include "net/ReliableUdp.h"
#include "net/zvServer.h"
#include "net/zvSocket.h"

SocketSlot g_SocketSlots[NETWORK_SOCKET_SLOTS] = {};

namespace {
bool ValidId(int32_t id) { return id >= 0 && id < NETWORK_SOCKET_SLOTS && g_SocketSlots[id].used; }
}  // namespace

int32_t Network_AllocSocketSlot() {
    for (int32_t i = 0; i < NETWORK_SOCKET_SLOTS; ++i) {
        SocketSlot& s = g_SocketSlots[i];
        if (s.used) continue;
        s = SocketSlot{1, 0, nullptr, nullptr};
        return i;
    }
    return -1;
}

int32_t Network_FreeSocketSlot(zvSocket* socket) {
    for (int32_t i = 0; i < NETWORK_SOCKET_SLOTS; ++i) {
        SocketSlot& s = g_SocketSlots[i];
        if (!s.used || s.socket != socket) continue;
        s.used = 0;
        s.serverClient = 0;
        if (socket) {
            socket->Destroy();
            Socket_Release(socket);
        }
        if (s.server) Server_Release(s.server);
        s.socket = nullptr;
        s.server = nullptr;
        return i;
    }
    return -1;
}

void Network_DestroySlot(int32_t id) {
    if (!ValidId(id)) return;
    SocketSlot& slot = g_SocketSlots[id];
    slot.used = 0;
    slot.serverClient = 0;
    if (zvServer* server = slot.server) {
        for (SocketSlot& other : g_SocketSlots)
            if (other.serverClient && other.socket && server->RemoveClient(other.socket)) other.serverClient = 0;
        slot.server = nullptr;
        Server_Release(server);
    }
    if (zvSocket* socket = slot.socket) {
        for (SocketSlot& other : g_SocketSlots)
            if (other.server) other.server->RemoveClient(socket);
        socket->Close();
        socket->state = SOCKET_CLOSED;
        socket->Destroy();
        slot.socket = nullptr;
        Socket_Release(socket);
    }
    slot.socket = nullptr;
    slot.server = nullptr;
}

void Network_DestroyAll() {
    for (int32_t i = 0; i < NETWORK_SOCKET_SLOTS; ++i) Network_DestroySlot(i);
}

void Network_ClearSlots() {
    for (SocketSlot& s : g_SocketSlots) s = SocketSlot{};
}

void Network_PollServers() {
    for (SocketSlot& s : g_SocketSlots)
        if (s.used && s.server) s.server->Poll();
}

void Network_Poll() {
    for (int32_t i = 0; i < NETWORK_SOCKET_SLOTS; ++i) {
        SocketSlot& slot = g_SocketSlots[i];
        if (!slot.used) continue;
        if (zvSocket* socket = slot.socket) {
            SocketHold hold(socket);
            socket->PollConnect();
            if (socket->doomed) continue;
        }
        if (slot.server) {
            slot.server->Poll();
            continue;
        }
        zvSocket* socket = slot.socket;
        if (!slot.used || !socket || !socket->HasReceiveBuffer() || slot.serverClient || socket->connecting ||
            socket->handshaking)
            continue;
        if (socket->type == 0 || socket->type == 3)
            socket->ReceiveTCP(nullptr);
        else if (socket->type == 1 || socket->type == 4)
            socket->ReceiveUDP();
    }
    Rely_Update();
}

zvSocket* Network_SlotSocket(int32_t id) {
    if (!ValidId(id)) return nullptr;
    const SocketSlot& s = g_SocketSlots[id];
    if (s.socket) return s.socket;
    return s.server ? s.server->listening : nullptr;
}

zvSocket* Network_SlotOwnSocket(int32_t id) { return ValidId(id) ? g_SocketSlots[id].socket : nullptr; }
