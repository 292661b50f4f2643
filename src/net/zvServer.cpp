#include "net/zvServer.h"

#include <cstring>

#include "core/Console.h"
#include "net/NetworkEvents.h"
#include "net/SocketSlots.h"
#include "net/Winsock.h"
#include "net/zvSocket.h"
#include "platform/NetSockets.h"

int32_t ClientTable::Add(zvSocket* socket) {
    for (zvSocket*& entry : clients) {
        if (!entry) {
            entry = socket;
            break;
        }
    }
    for (int32_t i = 0; i < count; ++i)
        if (handles[i] == socket->handle) return 0;
    if (count < NETWORK_CLIENT_TABLE) handles[count++] = socket->handle;
    return 0;
}

bool ClientTable::Remove(zvSocket* socket) {
    bool found = false;
    for (zvSocket*& entry : clients) {
        if (entry == socket) {
            entry = nullptr;
            found = true;
            break;
        }
    }
    if (!found) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (handles[i] == socket->handle) {
            std::memmove(handles + i, handles + i + 1, sizeof(int) * size_t(count - i - 1));
            --count;
            break;
        }
    }
    return true;
}

bool ClientTable::Contains(const zvSocket* socket) const {
    for (const zvSocket* entry : clients)
        if (entry == socket) return true;
    return false;
}

zvServer::zvServer(bool r) : receive(NETWORK_SERVER_BUFFER, 0), raw(r) { Winsock_EnsureStarted(); }

zvServer::~zvServer() { Close(); }

void Server_Release(zvServer* server) {
    if (!server) return;
    if (server->holds > 0) {
        // The listening socket stops at once; the pass that holds the
        // server sees the mark and leaves before the rest goes.
        if (server->listening) server->listening->Close();
        server->doomed = true;
        return;
    }
    delete server;
}

ServerHold::~ServerHold() {
    if (--server_->holds == 0 && server_->doomed) delete server_;
}

int32_t zvServer::Open(int32_t t, int32_t p, int32_t max) {
    maxClients = max;
    type = t;
    if (t != 0 && t != 1 && t != 3 && t != 4) return -1;
    auto* socket = new zvSocket(t);
    socket->Open();
    if (socket->handle == -1) {
        g_DebugConsole->Output("Error: Can't open main server socket\n");
        socket->Destroy();
        delete socket;
        return -1;
    }
    int32_t r = socket->Bind(NETSOCKET_ANY, uint16_t(p));
    if (r < 0) {
        g_DebugConsole->Output("cannot bind port ");
        socket->Destroy();
        delete socket;
        return r;
    }
    if (t == 0) {
        r = socket->Listen(NETWORK_LISTEN_BACKLOG);
        if (r < 0) {
            g_DebugConsole->Output("cannot listen on selected port");
            socket->Destroy();
            delete socket;
            return r;
        }
    }
    listening = socket;
    // Port 0 asks the system for a free port; the one it gave is the port.
    socket->port = p != 0 ? p : NetSocket_LocalPort(socket->handle);
    clients = new ClientTable();
    clients->Add(socket);
    return 0;
}

void zvServer::SetId(int32_t slot) {
    id = slot;
    if (listening) listening->id = slot;
}

void zvServer::Poll() {
    if (!listening || doomed) return;
    if (type == 0 || type == 3)
        PollTCP();
    else
        PollUDP();
}

void zvServer::PollTCP() {
    ServerHold hold(this);
    struct Entry {
        zvSocket* socket;
        int handle;
    };
    std::vector<Entry> copy;
    std::vector<int> handles;
    for (zvSocket* s : clients->clients) {
        if (!s || s->handle == -1) continue;
        copy.push_back({s, s->handle});
        handles.push_back(s->handle);
    }
    std::vector<uint8_t> ready(handles.size());
    const int n = NetSocket_PollReadable(handles.data(), int(handles.size()), ready.data(), 0);
    if (n < 0) {
        Winsock_ReportLastError();
        return;
    }
    if (n == 0) return;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (doomed) return;
        if (!ready[i]) continue;
        zvSocket* s = copy[i].socket;
        if (!clients->Contains(s) || s->handle != copy[i].handle) continue;
        if (s == listening)
            AcceptClient();
        else
            ReadClient(s);
    }
}

void zvServer::AcceptClient() {
    const int h = listening->Accept();
    if (h < 0) return;
    auto* client = new zvSocket(h, type, true);
    const int32_t slot = clientCount >= maxClients ? -1 : Network_AllocSocketSlot();
    if (slot < 0) {
        client->ReadPeerAddress();
        g_DebugConsole->Output("Client Refused: %s\n", client->address);
        if (client->Send(NETWORK_REFUSAL, 6) < 6) g_DebugConsole->Output("send error");
        ++g_NetworkCounters.clientsRefused;
        client->Close();
        client->Destroy();
        delete client;
        return;
    }
    SocketSlot& entry = g_SocketSlots[slot];
    entry.serverClient = 1;
    entry.socket = client;
    ++clientCount;
    clients->Add(client);
    client->ReadPeerAddress();
    g_DebugConsole->Output("Client(%d) Connected: %s\n", slot, client->address);
    client->port = listening->port;
    client->id = slot;
    NetSocket_SetNonBlocking(h, true);
    if (!raw) {
        client->state = SOCKET_LOGIN;
        if (client->Send(NETWORK_GREETING, NETWORK_GREETING_BYTES) < NETWORK_GREETING_BYTES) {
            g_DebugConsole->Output("send error");
            RemoveClient(client);
            Network_FreeSocketSlot(client);
        }
        return;
    }
    client->state = SOCKET_CONNECTED;
    Network_RaiseConnection(id, slot, client->port, client->otherPort, client->address, true);
}

void zvServer::ReadClient(zvSocket* client) {
    SocketHold hold(client);
    if (client->ReceiveTCP(this) || client->doomed || doomed) return;
    g_DebugConsole->Output("Client(%d) Disconnected: %s\n", client->id, client->address);
    const int32_t keptPort = client->port, keptOther = client->otherPort, keptState = client->state;
    char keptAddress[64];
    std::memcpy(keptAddress, client->address, sizeof keptAddress);
    --clientCount;
    clients->Remove(client);
    client->Close();
    client->state = SOCKET_CLOSED;
    const int32_t slot = Network_FreeSocketSlot(client);
    if (keptState >= SOCKET_CONNECTED) Network_RaiseConnection(id, slot, keptPort, keptOther, keptAddress, false);
}

void zvServer::HandlePacket(zvSocket* client, const uint8_t* bytes, int32_t length) {
    if (client->state == SOCKET_LOGIN) {
        if (length >= 12 && Net_ReadU32(bytes) == NETWORK_LOGIN_WORD1 && Net_ReadU32(bytes + 4) == NETWORK_LOGIN_WORD2 &&
            Net_ReadU32(bytes + 8) == uint32_t(NETWORK_LOGIN_BYTES)) {
            uint8_t answer[NETWORK_ANSWER_BYTES];
            Net_WriteU32(answer, NETWORK_ANSWER_WORD1);
            Net_WriteU32(answer + 4, NETWORK_ANSWER_WORD2);
            Net_WriteU32(answer + 8, NETWORK_ANSWER_BYTES);
            client->Send(answer, NETWORK_ANSWER_BYTES);
            client->state = SOCKET_CONNECTED;
            Network_RaiseConnection(id, client->id, client->port, client->otherPort, client->address, true);
            return;
        }
        g_DebugConsole->Output("ERROR: login failed\n");
        RemoveClient(client);
        Network_FreeSocketSlot(client);
        return;
    }
    if (client->state == SOCKET_CONNECTED || type == 1 || type == 4) client->DeliverData(length, bytes);
}

void zvServer::PollUDP() {
    ServerHold hold(this);
    if (!listening || listening->handle == -1) return;
    zvSocket* s = listening;
    int h = s->handle;
    uint8_t ready = 0;
    if (NetSocket_PollReadable(&h, 1, &ready, 0) < 1) return;
    SocketHold socketHold(s);
    for (int32_t count = 0; count < NETWORK_PASS_DATAGRAMS; ++count) {
        const int32_t n = s->BytesAvailable();
        while (n > int32_t(receive.size())) receive.resize(receive.size() + NETWORK_DATAGRAM_GROWTH);
        char sender[16];
        int32_t senderPort = 0;
        const int32_t r = s->RecvFrom(receive.data(), int32_t(receive.size()), sender, &senderPort);
        if (r <= 0) return;
        std::memcpy(s->address, sender, sizeof sender);
        s->port = senderPort;
        s->otherPort = senderPort;
        HandlePacket(s, receive.data(), r);
        if (doomed || s->doomed || s->handle == -1) return;
    }
    ++g_NetworkCounters.passesCut;
}

bool zvServer::RemoveClient(zvSocket* client) {
    if (!clients || !clients->Remove(client)) return false;
    --clientCount;
    return true;
}

void zvServer::Close() {
    if (listening) {
        listening->Destroy();
        Socket_Release(listening);
    }
    listening = nullptr;
    delete clients;
    clients = nullptr;
    std::vector<uint8_t>().swap(receive);
}
