// The networking event (other event 68): what happened on the network is
// written into the one networking map and the event is performed at once
// on every instance that handles it, with async_load naming the map.
#pragma once

#include <cstdint>

constexpr int32_t EVENT_NETWORKING = 68;

// Type 1 (connected) or 2 (left) of a server's client.
void Network_RaiseConnection(int32_t server, int32_t client, int32_t port, int32_t otherPort, const char* address,
                             bool connected);
// Type 3: data in a buffer that lives while the event runs.
void Network_RaiseData(int32_t socket, int32_t buffer, int32_t size);
// Type 4: a non-blocking connect (and its handshake) ended.
void Network_RaiseConnectResult(int32_t socket, bool succeeded);

// Performs the networking event on every instance of every object that
// handles it; `gated`: through the room-change gate (types 1, 2 and 4).
// The runner installs it; null performs nothing.
extern void (*g_NetworkPerformEvent)(bool gated);
// Network_ResetAsyncMap of the data structures: the map emptied, its id.
extern int32_t (*g_NetworkResetAsyncMap)();
