// A small debugger of the tests' own: it speaks the link's protocol over a
// loopback connection (greeting, login, requests and replies) and reads the
// replies' fields.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Little-endian request arguments.
struct Args {
    std::vector<uint8_t> bytes;
    Args& U32(uint32_t v);
    Args& U64(uint64_t v);
    Args& F64(double v);
    Args& Raw(const std::vector<uint8_t>& b);
    // A request string: u32 length with the NUL, the bytes, the NUL.
    Args& Str(const std::string& s);
};

// Reads a reply's fields in order; reading past the end fails the test.
struct Reader {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    uint32_t U32();
    uint16_t U16();
    int32_t S32() { return static_cast<int32_t>(U32()); }
    uint64_t U64();
    float F32();
    double F64();
    std::string Str();  // a debugger string
    // A value: its kind and, for reals and strings, what it holds.
    struct Value {
        uint32_t kind = 0;
        double real = 0;
        std::string text;
        uint64_t address = 0;
    };
    Value Val();
    size_t Left() const { return bytes.size() - at; }
};

class DebugClient {
public:
    ~DebugClient() { Close(); }
    // Connects (retrying for a while, the game may not listen yet), reads
    // the greeting, logs in and reads the confirmation.
    bool Connect(uint16_t port);
    int Socket() const { return socket_; }
    void SendRaw(const void* data, size_t n);
    void Send(uint32_t command, const Args& args = {});
    // The next reply whole (header included); empty when none came.
    std::vector<uint8_t> Reply(int milliseconds = 20000);
    // A reply's fields after its header {magic, length, command}.
    Reader Payload(int milliseconds = 20000);
    // True when the server closed the connection within the time.
    bool ClosedByServer(int milliseconds = 20000);
    void Close();
    // Run between reads while waiting: a test that serves the link on its
    // own thread polls the server here.
    std::function<void()> pump;

private:
    bool Read(void* data, size_t n, int milliseconds);
    int socket_ = -1;
};

// A free loopback port (nobody listens on it now).
uint16_t FreePort();
