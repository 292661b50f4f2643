#include "debug/DebugClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/LocalSocket.h"

Args& Args::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}
Args& Args::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}
Args& Args::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return U64(bits);
}
Args& Args::Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}
Args& Args::Str(const std::string& s) {
    U32(uint32_t(s.size() + 1));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
    return *this;
}

uint32_t Reader::U32() {
    if (Left() < 4) {
        ADD_FAILURE() << "reply ends at " << at;
        at = bytes.size();
        return 0;
    }
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
}
uint16_t Reader::U16() {
    if (Left() < 2) {
        ADD_FAILURE() << "reply ends at " << at;
        return 0;
    }
    const uint16_t v = uint16_t(bytes[at] | (bytes[at + 1] << 8));
    at += 2;
    return v;
}
uint64_t Reader::U64() {
    const uint64_t low = U32();
    return low | (uint64_t(U32()) << 32);
}
float Reader::F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
double Reader::F64() {
    const uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
std::string Reader::Str() {
    const uint32_t n = U32();
    if (n == 0 || Left() < n) {
        ADD_FAILURE() << "bad string of " << n << " at " << at;
        at = bytes.size();
        return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes.data() + at), n - 1);
    EXPECT_EQ(bytes[at + n - 1], 0);
    at += n;
    return s;
}
Reader::Value Reader::Val() {
    Value v;
    v.kind = U32();
    switch (v.kind & 0x0FFFFFFF) {
        case 0:
        case 13: v.real = F64(); break;
        case 1: v.text = Str(); break;
        case 2:
        case 3:
        case 6: v.address = U64(); break;
        case 7: v.real = S32(); break;
        case 10: v.real = double(int64_t(U64())); break;
        default: break;
    }
    return v;
}

bool DebugClient::Connect(uint16_t port) {
    Close();
    for (int attempt = 0; attempt < 400 && socket_ < 0; ++attempt) {
        if (pump) pump();
        socket_ = LocalSocket_Connect(port);
        if (socket_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (socket_ < 0) return false;
    char greeting[18];
    if (!Read(greeting, sizeof greeting, 20000) || std::memcmp(greeting, "FM:Xqqpkl-Eczkfjy", 18) != 0) return false;
    const uint32_t login[4] = {0x4D52574E, 0x44424731, 16, 0};
    SendRaw(login, sizeof login);
    uint32_t confirm[3];
    return Read(confirm, sizeof confirm, 20000) && confirm[0] == 0x4D52574E && confirm[1] == 0x44424F4B &&
           confirm[2] == 12;
}

void DebugClient::SendRaw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0 && socket_ >= 0) {
        const int w = LocalSocket_Write(socket_, p, int(n));
        if (w < 0) return;
        if (w == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        p += w;
        n -= size_t(w);
    }
}

void DebugClient::Send(uint32_t command, const Args& args) {
    Args request;
    request.U32(0xBE11C0DE).U32(44).U32(uint32_t(16 + args.bytes.size())).U32(command).Raw(args.bytes);
    SendRaw(request.bytes.data(), request.bytes.size());
}

bool DebugClient::Read(void* data, size_t n, int milliseconds) {
    auto* p = static_cast<uint8_t*>(data);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (n > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (pump) pump();
        const int r = LocalSocket_ReadWait(socket_, p, int(n), pump ? 1 : 50);
        if (r < 0) return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

std::vector<uint8_t> DebugClient::Reply(int milliseconds) {
    uint32_t head[2];
    if (!Read(head, sizeof head, milliseconds) || head[0] != 0xBE11C0DE || head[1] < 8) return {};
    std::vector<uint8_t> reply(head[1]);
    std::memcpy(reply.data(), head, 8);
    if (!Read(reply.data() + 8, reply.size() - 8, milliseconds)) return {};
    return reply;
}

Reader DebugClient::Payload(int milliseconds) {
    Reader r{Reply(milliseconds)};
    if (r.bytes.size() < 12) {
        ADD_FAILURE() << "no reply";
        return r;
    }
    r.at = 12;
    return r;
}

bool DebugClient::ClosedByServer(int milliseconds) {
    uint8_t b[256];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pump) pump();
        const int r = LocalSocket_ReadWait(socket_, b, sizeof b, pump ? 1 : 50);
        if (r < 0) return true;
    }
    return false;
}

void DebugClient::Close() {
    LocalSocket_Close(socket_);
    socket_ = -1;
}

uint16_t FreePort() {
    TLocalListener* l = LocalListener_Open(0);
    const uint16_t port = LocalListener_Port(l);
    LocalListener_Close(l);
    return port;
}
