// Catching the asynchronous events of the request list in a test: every
// event is recorded with a copy of its map's entries, and Pump runs the
// asynchronous stage until enough events have come.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/DsCommon.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/ValueConvert.h"
#include "net/AsyncRequest.h"
#include "net/HttpClient.h"
#include "vm/Services.h"

struct CaughtEvent {
    int32_t event;
    int32_t map;
    std::map<std::string, std::string> text;  // string members
    std::map<std::string, double> real;       // real members
    std::string Text(const std::string& k) const {
        auto it = text.find(k);
        return it == text.end() ? "<none>" : it->second;
    }
    double Real(const std::string& k) const {
        auto it = real.find(k);
        return it == real.end() ? -999999 : it->second;
    }
    bool Has(const std::string& k) const { return text.count(k) || real.count(k); }
    std::map<std::string, std::string> headers;  // the response_headers map, when there is one
};

inline std::vector<CaughtEvent>& CaughtEvents() {
    static std::vector<CaughtEvent> events;
    return events;
}

inline std::map<std::string, std::string> MapTexts(int32_t id, std::map<std::string, double>* reals = nullptr) {
    std::map<std::string, std::string> out;
    DsLockGuard lock;
    CDS_Map* map = DS_MapAt(id);
    if (!map) return out;
    for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const char* k = Value_GetStringText(&n->entry.key);
        if (!k) continue;
        if (Value_Kind(&n->entry.value) == VALUE_STRING) {
            const char* t = Value_GetStringText(&n->entry.value);
            out[k] = t ? t : "";
        } else if (reals) {
            (*reals)[k] = n->entry.value.real;
        }
    }
    return out;
}

inline void CatchEvent(int32_t event, int32_t map) {
    CaughtEvent e{event, map, {}, {}, {}};
    EXPECT_EQ(g_RunState.asyncLoad, map);
    e.text = MapTexts(map, &e.real);
    if (e.real.count("response_headers")) e.headers = MapTexts(static_cast<int32_t>(e.real["response_headers"]));
    CaughtEvents().push_back(e);
}

// Runs the asynchronous stage until `count` events other than progress
// events have come, or fifteen seconds have passed.
inline std::vector<CaughtEvent> Pump(size_t count, int timeoutMs = 15000) {
    std::vector<CaughtEvent> done;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done.size() < count && std::chrono::steady_clock::now() < until) {
        Async_Dispatch();
        for (CaughtEvent& e : CaughtEvents())
            if (!(e.event == ASYNC_EVENT_HTTP && e.Real("status") == 1)) done.push_back(e);
        CaughtEvents().clear();
        if (done.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done;
}

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        CaughtEvents().clear();
        g_AsyncPerformEvent = CatchEvent;
        Http_Install();
    }
    void TearDown() override {
        Async_DropAll();
        CaughtEvents().clear();
    }
};
