// The listening server behind network_create_server: a listening socket, a
// table of its clients, and a poll that accepts, runs the server side of
// the connect handshake, reads every client's packets and reports connects
// and disconnects. A datagram server reads its one socket.
//
// The client table keeps its handles without gaps (the set the poll waits
// on) beside 1024 client entries that may have gaps. A pass works on a copy
// of its own, so a pass nested inside a blocking connect does not disturb
// the one it interrupts; every entry of the copy is checked against the
// table again before use, because a client may leave during another's event.
#pragma once

#include <cstdint>
#include <vector>

#include "net/NetworkLimits.h"

class zvSocket;

struct ClientTable {
    int32_t capacity = NETWORK_CLIENT_TABLE;
    int32_t count = 0;
    int handles[NETWORK_CLIENT_TABLE] = {};
    zvSocket* clients[NETWORK_CLIENT_TABLE] = {};

    int32_t Add(zvSocket* socket);
    bool Remove(zvSocket* socket);
    bool Contains(const zvSocket* socket) const;
};

class zvServer {
public:
    explicit zvServer(bool raw);
    ~zvServer();
    zvServer(const zvServer&) = delete;
    zvServer& operator=(const zvServer&) = delete;

    int32_t Open(int32_t type, int32_t port, int32_t maxClients);
    void SetId(int32_t slot);
    void Poll();
    void PollTCP();
    void PollUDP();
    void HandlePacket(zvSocket* client, const uint8_t* bytes, int32_t length);
    bool RemoveClient(zvSocket* client);
    void Close();

    zvSocket* listening = nullptr;
    ClientTable* clients = nullptr;
    std::vector<uint8_t> receive;
    int32_t id = -1;
    bool raw;
    int32_t type = 0;
    int32_t maxClients = NETWORK_MAX_CLIENTS;
    int32_t clientCount = 0;

    // Passes holding the server, and whether it was destroyed meanwhile.
    int32_t holds = 0;
    bool doomed = false;

private:
    void AcceptClient();
    void ReadClient(zvSocket* client);
};

// Deletes the server (closing it), or marks it doomed while a pass holds it.
void Server_Release(zvServer* server);

class ServerHold {
public:
    explicit ServerHold(zvServer* s) : server_(s) { ++s->holds; }
    ~ServerHold();
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

private:
    zvServer* server_;
};
