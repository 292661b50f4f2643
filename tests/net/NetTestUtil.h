// Driving the network built-ins in a test: every networking event is
// recorded with its map's entries and the bytes of its buffer, and Pump
// runs the network poll until a condition holds. Everything stays on
// 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/DsBuiltins.h"
#include "net/AsyncTestUtil.h"
#include "net/NetworkBuiltins.h"
#include "net/NetworkEvents.h"
#include "net/ReliableUdp.h"
#include "net/SocketSlots.h"
#include "net/Winsock.h"
#include "net/zvServer.h"
#include "net/zvSocket.h"
#include "support/BuiltinHarness.h"
#include "vm/Services.h"

struct NetEvent {
    std::map<std::string, double> real;
    std::map<std::string, std::string> text;
    std::string data;  // the payload of a data event
    bool gated;
    double R(const std::string& k) const {
        auto it = real.find(k);
        return it == real.end() ? -999999 : it->second;
    }
    int Type() const { return int(R("type")); }
};

inline std::vector<NetEvent>& NetEvents() {
    static std::vector<NetEvent> events;
    return events;
}
// Called inside each event, after it was recorded.
inline std::function<void(const NetEvent&)>& NetEventHandler() {
    static std::function<void(const NetEvent&)> handler;
    return handler;
}

inline void CatchNetEvent(bool gated) {
    NetEvent e;
    e.gated = gated;
    e.text = MapTexts(g_RunState.asyncLoad, &e.real);
    if (e.Type() == 3) {
        const IBuffer* b = Buffer_Get(int32_t(e.R("buffer")));
        EXPECT_NE(b, nullptr);
        if (b) e.data.assign(reinterpret_cast<const char*>(b->data), size_t(b->size));
        EXPECT_EQ(double(e.data.size()), e.R("size"));
    }
    NetEvents().push_back(e);
    if (NetEventHandler()) NetEventHandler()(NetEvents().back());
}

inline int32_t MakeBuffer(const std::string& bytes) {
    const int32_t id = Buffer_Create(int32_t(bytes.size() ? bytes.size() : 1), BUFFER_FIXED, 1);
    if (!bytes.empty()) std::memcpy(Buffer_Get(id)->data, bytes.data(), bytes.size());
    return id;
}

inline double Net(const char* name, std::vector<RValue> args) { return CallBuiltin(name, std::move(args)).Real(); }

// Polls until `done` holds or the time is up; whether it held.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Network_Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline size_t CountType(int type) {
    size_t n = 0;
    for (const NetEvent& e : NetEvents()) n += e.Type() == type;
    return n;
}

inline int32_t ServerPort(int32_t server) { return g_SocketSlots[server].server->listening->port; }

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Network_RegisterBuiltins();
        g_NetworkPerformEvent = CatchNetEvent;
        g_NetworkResetAsyncMap = Network_ResetAsyncMap;
        NetEvents().clear();
        NetEventHandler() = nullptr;
        Network_ConnectTimeout = 3000;
        Network_NonBlockingConnect = false;
        Network_TraceEnabled = false;
        Rely_Reset();
    }
    void TearDown() override {
        NetEventHandler() = nullptr;
        Network_DestroyAll();
        Rely_Reset();
        Builtin_Clear();
        g_NetworkPerformEvent = nullptr;
        NetEvents().clear();
    }
};
