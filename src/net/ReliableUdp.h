// Reliable datagrams over a UDP socket switched to them: every datagram
// carries {u32 check, u8 type, 3 zero bytes, u32 sequence number} in front
// of the payload. Type 1 datagrams are kept until the receiver acknowledges
// their number and are resent every 3 s meanwhile; receivers drop numbers
// they already hold and acknowledge what they received in one list (type 2)
// at most once a second per peer, or at once when 254 numbers wait. The
// acknowledgement lists are numbered and acknowledged in their turn. Type 0
// (an 8-byte header, no number) is accepted and delivered as it is.
//
// Each peer (sender address, port, receiving socket) keeps a ring of the
// last 255 numbers received: head = tail is empty, so at most 254 wait for
// acknowledgement; the slots keep their numbers after acknowledgement and
// so form the window in which duplicates are recognised. Sequence numbers
// are one counter for the whole process, starting at 1; 0 is never sent,
// also after the counter wraps, because fresh rings are filled with 0.
//
// Records of senders are bounded (NetworkLimits.h): a sender silent for a
// long time gives its record to a new one, together with the acknowledgement
// lists it never acknowledged, so forged senders cannot grow memory.
#pragma once

#include <cstdint>

constexpr int32_t RELY_HEADER_BYTES = 12;
constexpr int32_t RELY_RING = 255;
constexpr double RELY_ACK_INTERVAL = 1.0;     // seconds
constexpr float RELY_RESEND_INTERVAL = 3.0f;  // seconds

// Sends the first `size` bytes of the buffer reliably: the payload size, -4
// for an empty payload, or a negative send result.
int32_t Rely_SendReliable(int32_t socket, const char* host, int32_t port, int32_t buffer, int32_t size);
// Where the payload to deliver starts inside the datagram, or null when it
// was consumed (acknowledgements) or discarded.
const uint8_t* Rely_Receive(int32_t socket, const uint8_t* datagram, int32_t size, const char* address, int32_t port);
// The timers, once a step at the end of the network poll.
void Rely_Update();

// Forgets every peer and pending datagram and restarts the numbering
// (process end and tests).
void Rely_Reset();
int32_t Rely_PendingCount();
int32_t Rely_PeerCount();
// Tests: the next sequence number to be taken.
void Rely_SetNextSequence(uint32_t next);
