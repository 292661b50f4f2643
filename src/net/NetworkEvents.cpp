#include "net/NetworkEvents.h"

#include "core/DsCommon.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "net/SocketSlots.h"
#include "net/zvSocket.h"
#include "vm/Services.h"

void (*g_NetworkPerformEvent)(bool gated) = nullptr;
int32_t (*g_NetworkResetAsyncMap)() = nullptr;

namespace {
// The one networking map, emptied (made when there is none).
int32_t ResetMap() {
    if (g_NetworkResetAsyncMap) return g_NetworkResetAsyncMap();
    return DS_MapCreateWithEntries(0, nullptr);
}

void AddReal(int32_t map, const char* key, double value) {
    DsLockGuard lock;
    if (CDS_Map* m = DS_MapAt(map)) m->AddNamed(key, value, nullptr);
}

void AddText(int32_t map, const char* key, const char* text) {
    DsLockGuard lock;
    if (CDS_Map* m = DS_MapAt(map)) m->AddNamed(key, 0, text);
}

void Perform(int32_t map, bool gated) {
    g_RunState.asyncLoad = map;
    if (g_NetworkPerformEvent) g_NetworkPerformEvent(gated);
    g_RunState.asyncLoad = -1;
}

// The address and port recorded on the socket of a slot (its own, or its
// server's listening socket).
void AddSource(int32_t map, int32_t id) {
    const zvSocket* s = Network_SlotSocket(id);
    AddText(map, "ip", s ? s->address : "");
    AddReal(map, "port", s ? s->port : 0);
}
}  // namespace

void Network_RaiseConnection(int32_t server, int32_t client, int32_t port, int32_t otherPort, const char* address,
                             bool connected) {
    const int32_t map = ResetMap();
    AddReal(map, "type", connected ? 1 : 2);
    AddReal(map, "id", server);
    AddReal(map, "socket", client);
    AddReal(map, "port", port);
    AddReal(map, "other_port", otherPort);
    AddText(map, "ip", address ? address : "");
    Perform(map, true);
}

void Network_RaiseData(int32_t socket, int32_t buffer, int32_t size) {
    const int32_t map = ResetMap();
    AddReal(map, "type", 3);
    AddReal(map, "id", socket);
    AddReal(map, "buffer", buffer);
    AddReal(map, "size", size);
    AddSource(map, socket);
    Perform(map, false);
}

void Network_RaiseConnectResult(int32_t socket, bool succeeded) {
    const int32_t map = ResetMap();
    AddReal(map, "type", 4);
    AddReal(map, "socket", socket);
    AddReal(map, "id", socket);
    AddReal(map, "succeeded", succeeded ? 1 : 0);
    AddSource(map, socket);
    Perform(map, true);
}
