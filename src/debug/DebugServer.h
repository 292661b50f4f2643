// The debug server: a TCP listener on 127.0.0.1 that takes one debugger at a
// time. A connection is greeted with "FM:Xqqpkl-Eczkfjy" and its NUL, must
// log in with the 16-byte login {0x4D52574E, 0x44424731, 16, 0} and is
// answered with the 12-byte confirmation {0x4D52574E, 0x44424F4B, 12}; after
// that every request {0xBE11C0DE, 44, size, command, arguments} is handed to
// ProcessDebugPacket with the connection's reply stream.
//
// Bad input closes the connection, never the game: a wrong login, a request
// that does not start with the request words, a size below 16 or above
// DEBUG_MAX_REQUEST, and a client that stops reading while more than
// DEBUG_MAX_PENDING bytes of replies wait for it. A poll hands over at most
// DEBUG_REQUESTS_PER_POLL requests, so a flooding client cannot hold the
// game; the rest wait for the next poll.
#pragma once

#include <cstddef>
#include <cstdint>

struct CStream;

constexpr uint32_t DEBUG_REQUEST_MAGIC = 0xBE11C0DE;
constexpr uint32_t DEBUG_REQUEST_WORD = 44;
constexpr uint32_t DEBUG_LOGIN_WORD1 = 0x4D52574E;
constexpr uint32_t DEBUG_LOGIN_WORD2 = 0x44424731;
constexpr uint32_t DEBUG_CONFIRM_WORD2 = 0x44424F4B;
constexpr char DEBUG_GREETING[] = "FM:Xqqpkl-Eczkfjy";  // sent with its NUL: 18 bytes
constexpr int32_t DEBUG_MAX_REQUEST = 16 * 1024 * 1024;
constexpr size_t DEBUG_MAX_PENDING = 64 * 1024 * 1024;
constexpr int32_t DEBUG_REQUESTS_PER_POLL = 64;
constexpr int32_t DEBUG_REPLY_BYTES = 131072;

// The connection a request came on: its socket (-1: a connection that
// sends nowhere) and a byte that is always 0.
struct DebugConnection {
    int socket;
    uint8_t spare;
    // Sends the bytes as they are (queued when the socket cannot take them
    // all now); the number of bytes taken, or -1 when the connection failed.
    int Send(const void* data, int length) const;
};

// What a stream of bytes holds at its start.
enum DebugFrameStatus { DEBUG_FRAME_PARTIAL, DEBUG_FRAME_COMPLETE, DEBUG_FRAME_BAD };
// Looks at the bytes received so far: a whole request (its size in *size),
// the start of one, or bytes that are no request.
DebugFrameStatus DebugFrame_Check(const uint8_t* data, size_t length, uint32_t* size);

// Opens the listener on 127.0.0.1 (port 0: a free one); false when the port
// cannot be had.
bool DebugServer_Open(uint16_t port);
bool DebugServer_Exists();
uint16_t DebugServer_Port();
// Accepts, greets and logs in debuggers, reads their requests and hands
// complete ones over; the connection callbacks of the link run from here.
// With a wait, first waits up to that many milliseconds for something to
// arrive.
void DebugServer_Poll(int waitMilliseconds = 0);
// Closes the listener and every connection (no callbacks).
void DebugServer_Close();
// Bytes the server holds for its own use (its read buffers), which the
// memory figures leave out.
int32_t DebugServer_OwnBytes();
