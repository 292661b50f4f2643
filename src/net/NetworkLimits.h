// Sizes and limits of the network layer, with the counters that show how
// often the limits were met.
#pragma once

#include <cstdint>

constexpr int32_t NETWORK_SOCKET_SLOTS = 1024;
constexpr int32_t NETWORK_MAX_CLIENTS = 1014;        // the most a server may be opened with
constexpr int32_t NETWORK_CLIENT_TABLE = 1024;       // entries of a server's client table
constexpr int32_t NETWORK_SOCKET_BUFFER = 65536;     // receive buffer of a script's socket
constexpr int32_t NETWORK_CLIENT_BUFFER = 4096;      // receive buffer of an accepted client
constexpr int32_t NETWORK_SERVER_BUFFER = 65536;     // a datagram server's receive buffer
constexpr int32_t NETWORK_DATAGRAM_GROWTH = 32768;
constexpr int32_t NETWORK_HANDSHAKE_GROWTH = 16384;
constexpr int32_t NETWORK_DEFAULT_TIMEOUT_MS = 120;  // receive and send time-outs of a new socket
constexpr int32_t NETWORK_CONNECT_TIMEOUT_MS = 50000;
constexpr int32_t NETWORK_HANDSHAKE_WAIT_MS = 5000;
constexpr int32_t NETWORK_LISTEN_BACKLOG = 5;

// The runtime's packet header {magic, 12, payload length}.
constexpr uint32_t NETWORK_PACKET_MAGIC = 0xDEADC0DE;
constexpr int32_t NETWORK_HEADER_BYTES = 12;
// The debugger's request header {magic, 44, total size} is assembled too.
constexpr uint32_t NETWORK_DEBUG_MAGIC = 0xBE11C0DE;
constexpr uint32_t NETWORK_DEBUG_WORD = 44;

// The largest packet a header may announce (header included): a forged or
// corrupt length beyond it is not waited for; the bytes count as unframed.
constexpr int32_t NETWORK_MAX_PACKET = 16 * 1024 * 1024;
// Unframed bytes are handed over once this many are held, so a raw peer
// that never pauses cannot make the buffer grow without end.
constexpr int32_t NETWORK_MAX_UNFRAMED = 1024 * 1024;
// One socket's pass reads at most this much (stream) or this many
// datagrams, so a flooding peer cannot hold the game thread.
constexpr int32_t NETWORK_PASS_BYTES = 8 * 1024 * 1024;
constexpr int32_t NETWORK_PASS_DATAGRAMS = 4096;
// The bulk read of a stream: its buffer starts this small (a quiet client
// costs little) and doubles each time a read fills it, up to the largest.
constexpr int32_t NETWORK_STREAM_READ_FIRST = 4096;
constexpr int32_t NETWORK_STREAM_READ_MOST = 256 * 1024;

// Reliable datagrams keep a record per sender (address, port, socket) and
// an acknowledgement list per flush until the sender acknowledges it. A
// flood of forged senders, which never acknowledge, would make both grow
// without end; so at most this many senders are recorded. A new sender
// takes the place of the one heard from least recently once that one has
// been silent this long (a live peer is heard about once a second: the
// acknowledgements flow both ways); until then its datagrams are discarded,
// to come again with its resends. Acknowledgement lists still waiting
// beyond their bound are given up, oldest first.
constexpr int32_t RELY_MAX_PEERS = 1024;
constexpr int64_t RELY_PEER_IDLE_MICROSECONDS = 30 * 1000000LL;
constexpr int32_t RELY_MAX_ACK_LISTS = 4096;

// The connect handshake: the greeting, the client's login {word, word, 16,
// 0}, the server's answer {word, word, 12} and the refusal. The words only
// prove that the peer speaks this protocol.
constexpr char NETWORK_GREETING[] = "FM:Xqqpkl-Eczkfjy";  // sent with its NUL: 18 bytes
constexpr int32_t NETWORK_GREETING_BYTES = 18;
constexpr uint32_t NETWORK_LOGIN_WORD1 = 0x4D52574E;  // "NWRM"
constexpr uint32_t NETWORK_LOGIN_WORD2 = 0x4E455431;  // "1TEN"
constexpr uint32_t NETWORK_ANSWER_WORD1 = 0x4D52574E;
constexpr uint32_t NETWORK_ANSWER_WORD2 = 0x4E544F4B;  // "KOTN"
constexpr int32_t NETWORK_LOGIN_BYTES = 16;
constexpr int32_t NETWORK_ANSWER_BYTES = 12;
constexpr char NETWORK_REFUSAL[] = "TS:BYE";  // 6 bytes, no NUL

struct NetworkCounters {
    int64_t packetsDelivered;
    int64_t oversizedHeaders;  // headers announcing more than NETWORK_MAX_PACKET
    int64_t passesCut;         // passes that stopped at their budget
    int64_t clientsRefused;
    int64_t relyPeersRefused;    // datagrams of new senders discarded: every record in use
    int64_t relyPeersForgotten;  // silent senders whose record went to a new one
    int64_t relyAckListsDropped; // acknowledgement lists given up beyond their bound
};
extern NetworkCounters g_NetworkCounters;
