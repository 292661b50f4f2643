// The 1024 socket slots behind the network built-ins: a socket's, server's
// or accepted client's id is the index of its slot. Slots are taken lowest
// index first and ids are reused after a slot is freed.
#pragma once

#include <cstdint>

#include "net/NetworkLimits.h"

class zvSocket;
class zvServer;

struct SocketSlot {
    uint8_t used;
    uint8_t serverClient;  // the socket was accepted by a server, which reads it
    zvSocket* socket;
    zvServer* server;
};
extern SocketSlot g_SocketSlots[NETWORK_SOCKET_SLOTS];

// The first free slot, marked used with no socket or server; -1 when full.
int32_t Network_AllocSocketSlot();
// Frees the used slot holding this socket (destroying the socket, and the
// slot's server too); the slot's index, or -1 when no slot holds it.
int32_t Network_FreeSocketSlot(zvSocket* socket);
// network_destroy: a server's clients are detached and stay open as plain
// sockets; a socket is removed from every server. No event is raised.
void Network_DestroySlot(int32_t id);
void Network_DestroyAll();
void Network_ClearSlots();
void Network_PollServers();
// Once a step: connects, servers and sockets in slot order, then the
// reliable datagrams' timers.
void Network_Poll();

// The socket of a used slot: its own, or its server's listening socket;
// null for a free or out-of-range id.
zvSocket* Network_SlotSocket(int32_t id);
// The slot's own socket (not a server's); null otherwise.
zvSocket* Network_SlotOwnSocket(int32_t id);
