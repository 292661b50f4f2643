#include "net/ReliableUdp.h"

#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/Checksum.h"
#include "core/Console.h"
#include "core/Time.h"
#include "net/NetworkLimits.h"
#include "net/NetworkSend.h"
#include "net/zvSocket.h"

namespace {
enum : uint8_t { RELY_PLAIN = 0, RELY_DATA = 1, RELY_ACKS = 2 };

struct RelyPeer {
    std::string address;
    int32_t port;
    int32_t socket;
    uint32_t received[RELY_RING] = {};
    uint8_t tail = 0;
    uint8_t head = 0;
    int64_t lastFlush;
    int64_t lastHeard;  // the last datagram that reached this record
};

struct RelyPending {
    uint32_t sequence;
    int32_t buffer;
    std::string address;
    int32_t port;
    int32_t socket;
    int64_t sendTime;
    bool ackList;
};

std::vector<std::unique_ptr<RelyPeer>> s_Peers;
std::list<RelyPending> s_Pending;  // oldest (re)send first
uint32_t s_NextSequence = 1;
int32_t s_AckLists = 0;  // pending records that are acknowledgement lists

uint32_t Rely_NextSequence() {
    if (s_NextSequence == 0) s_NextSequence = 1;
    return s_NextSequence++;
}

int32_t Waiting(const RelyPeer& p) { return p.head >= p.tail ? p.head - p.tail : p.head - p.tail + RELY_RING; }

int32_t Rely_SendDatagram(int32_t socket, const char* host, int32_t port, int32_t buffer, int32_t size) {
    if (size == -1) {
        IBuffer* b = Buffer_Get(buffer);
        size = b ? b->usedSize : 0;
    }
    return Network_SendUDP(socket, host, port, buffer, size, false);
}

void Rely_AddPending(int32_t socket, const char* host, int32_t port, int32_t buffer, uint32_t sequence,
                     bool ackList = false) {
    s_Pending.push_back({sequence, buffer, host, port, socket, Time_GetMicroseconds(), ackList});
    if (ackList) ++s_AckLists;
}

// A new fast buffer holding the datagram: header, then `size` bytes of
// `payload`, then the check over everything after the check itself.
int32_t Rely_MakeDatagram(uint8_t type, uint32_t sequence, const uint8_t* payload, int32_t size) {
    const int32_t total = size + RELY_HEADER_BYTES;
    const int32_t buffer = Buffer_Create(total, BUFFER_FAST, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!b) return -1;
    uint8_t* d = b->data;
    std::memset(d, 0, RELY_HEADER_BYTES);
    d[4] = type;
    Net_WriteU32(d + 8, sequence);
    if (size > 0 && payload) std::memcpy(d + RELY_HEADER_BYTES, payload, size_t(size));
    Net_WriteU32(d, Hash_CRC32(d + 4, total - 4));
    b->usedSize = total;
    b->position = total;
    return buffer;
}

void Rely_DeleteBuffer(const RelyPending& record) {
    if (Buffer_Get(record.buffer)) Buffer_Delete(record.buffer);
    if (record.ackList) --s_AckLists;
}

void Rely_FreePending(std::list<RelyPending>::iterator it) {
    Rely_DeleteBuffer(*it);
    s_Pending.erase(it);
}

// Gives up the acknowledgement lists waiting for a peer that is forgotten.
void Rely_DropAckLists(const RelyPeer& p) {
    for (auto it = s_Pending.begin(); it != s_Pending.end();) {
        const auto next = std::next(it);
        if (it->ackList && it->port == p.port && it->socket == p.socket && it->address == p.address) {
            Rely_FreePending(it);
            ++g_NetworkCounters.relyAckListsDropped;
        }
        it = next;
    }
}

void Rely_DropOldestAckList() {
    for (auto it = s_Pending.begin(); it != s_Pending.end(); ++it) {
        if (!it->ackList) continue;
        Rely_FreePending(it);
        ++g_NetworkCounters.relyAckListsDropped;
        return;
    }
}

void Rely_AckPending(uint32_t sequence) {
    for (auto it = s_Pending.begin(); it != s_Pending.end(); ++it) {
        if (it->sequence == sequence) {
            Rely_FreePending(it);
            return;
        }
    }
}

RelyPeer* Rely_FindPeer(const char* address, int32_t port, int32_t socket) {
    for (auto& p : s_Peers)
        if (p->port == port && p->socket == socket && p->address == address) return p.get();
    return nullptr;
}

// The numbers waiting for acknowledgement, oldest first.
std::vector<uint8_t> Rely_BuildAckList(const RelyPeer& p) {
    std::vector<uint8_t> list;
    for (int32_t i = p.tail; i != p.head; i = (i + 1) % RELY_RING) {
        uint8_t word[4];
        Net_WriteU32(word, p.received[i]);
        list.insert(list.end(), word, word + 4);
    }
    return list;
}

void Rely_SendAcks(int32_t socket, const char* address, int32_t port, const std::vector<uint8_t>& list) {
    const uint32_t sequence = Rely_NextSequence();
    const int32_t buffer = Rely_MakeDatagram(RELY_ACKS, sequence, list.data(), int32_t(list.size()));
    if (buffer < 0) return;
    Rely_SendDatagram(socket, address, port, buffer, -1);
    Rely_AddPending(socket, address, port, buffer, sequence, true);
    if (s_AckLists > RELY_MAX_ACK_LISTS) Rely_DropOldestAckList();
}

void Rely_FlushAcks(RelyPeer& p) {
    if (Waiting(p) == 0) return;
    Rely_SendAcks(p.socket, p.address.c_str(), p.port, Rely_BuildAckList(p));
    p.tail = p.head;
    p.lastFlush = Time_GetMicroseconds();
}

// Makes room for one more peer record when every one is in use: the peer
// heard from least recently goes, with the acknowledgement lists it never
// acknowledged, once it has been silent long enough. False when none has.
bool Rely_MakeRoom(int64_t now) {
    if (int32_t(s_Peers.size()) < RELY_MAX_PEERS) return true;
    auto quietest = s_Peers.begin();
    for (auto it = s_Peers.begin(); it != s_Peers.end(); ++it)
        if ((*it)->lastHeard < (*quietest)->lastHeard) quietest = it;
    if (now - (*quietest)->lastHeard <= RELY_PEER_IDLE_MICROSECONDS) return false;
    Rely_DropAckLists(**quietest);
    s_Peers.erase(quietest);
    ++g_NetworkCounters.relyPeersForgotten;
    return true;
}

// False when the number is a duplicate, or when the sender is new and no
// record can be made for it (its datagram is discarded and comes again).
bool Rely_RecordReceived(int32_t socket, const char* address, int32_t port, uint32_t sequence) {
    const int64_t now = Time_GetMicroseconds();
    RelyPeer* p = Rely_FindPeer(address, port, socket);
    if (p) {
        p->lastHeard = now;
        for (uint32_t n : p->received) {
            if (n == sequence) {
                g_DebugConsole->Output("Already received packet %d from %s:%d\n", int32_t(sequence), address, port);
                return false;
            }
        }
    } else {
        if (!Rely_MakeRoom(now)) {
            ++g_NetworkCounters.relyPeersRefused;
            return false;
        }
        auto made = std::make_unique<RelyPeer>();
        made->address = address;
        made->port = port;
        made->socket = socket;
        made->lastFlush = now;
        made->lastHeard = now;
        p = made.get();
        s_Peers.push_back(std::move(made));
    }
    p->received[p->head] = sequence;
    p->head = uint8_t((p->head + 1) % RELY_RING);
    if (Waiting(*p) >= RELY_RING - 1) Rely_FlushAcks(*p);
    return true;
}

void Malformed(const char* address, int32_t port) {
    g_DebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address, port);
}
}  // namespace

int32_t Rely_SendReliable(int32_t socket, const char* host, int32_t port, int32_t buffer, int32_t size) {
    IBuffer* source = Buffer_Get(buffer);
    if (!source) return -1;
    if (size < 0) size = 0;
    if (size > source->size) size = source->size;
    const uint32_t sequence = Rely_NextSequence();
    const int32_t datagram = Rely_MakeDatagram(RELY_DATA, sequence, source->data, size);
    if (datagram < 0) return -1;
    const int32_t r = Rely_SendDatagram(socket, host, port, datagram, size + RELY_HEADER_BYTES);
    Rely_AddPending(socket, host, port, datagram, sequence);
    if (r < 0) return r;
    return r <= RELY_HEADER_BYTES ? -4 : r - RELY_HEADER_BYTES;
}

const uint8_t* Rely_Receive(int32_t socket, const uint8_t* d, int32_t size, const char* address, int32_t port) {
    // Too short to carry what its type needs: it cannot be read.
    if (size < 4) {
        Malformed(address, port);
        return nullptr;
    }
    if (Hash_CRC32(d + 4, size - 4) != Net_ReadU32(d)) {
        g_DebugConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address, port);
        return nullptr;
    }
    const uint8_t type = size > 4 ? d[4] : 0xFF;
    if (type == RELY_PLAIN && size >= 8) return d + 8;
    if ((type == RELY_DATA || type == RELY_ACKS) && size >= RELY_HEADER_BYTES) {
        if (!Rely_RecordReceived(socket, address, port, Net_ReadU32(d + 8))) return nullptr;
        if (type == RELY_DATA) return d + RELY_HEADER_BYTES;
        for (int32_t at = RELY_HEADER_BYTES; at + 4 <= size; at += 4) Rely_AckPending(Net_ReadU32(d + at));
        return nullptr;
    }
    Malformed(address, port);
    return nullptr;
}

void Rely_Update() {
    int64_t now = Time_GetMicroseconds();
    for (auto& p : s_Peers)
        if (double(now - p->lastFlush) / 1000000.0 > RELY_ACK_INTERVAL) Rely_FlushAcks(*p);
    now = Time_GetMicroseconds();
    while (!s_Pending.empty()) {
        auto oldest = s_Pending.begin();
        if (float(now - oldest->sendTime) / 1000000.0f <= RELY_RESEND_INTERVAL) break;
        RelyPending record = *oldest;
        s_Pending.erase(oldest);
        const int32_t r = Rely_SendDatagram(record.socket, record.address.c_str(), record.port, record.buffer, -1);
        if (r >= 0) {
            record.sendTime = now;
            s_Pending.push_back(record);
            break;  // at most one resend a step
        }
        Rely_DeleteBuffer(record);
    }
}

void Rely_Reset() {
    for (const RelyPending& p : s_Pending) Rely_DeleteBuffer(p);
    s_Pending.clear();
    s_AckLists = 0;
    s_Peers.clear();
    s_NextSequence = 1;
}

int32_t Rely_PendingCount() { return int32_t(s_Pending.size()); }
int32_t Rely_PeerCount() { return int32_t(s_Peers.size()); }
void Rely_SetNextSequence(uint32_t next) { s_NextSequence = next; }
