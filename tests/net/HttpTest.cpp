// The HTTP built-ins against servers started on 127.0.0.1 by each test:
// result maps, headers, redirects, bodies, queueing, and servers that
// misbehave on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AsyncTestUtil.h"
#include "builtins/FileFamily.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/DsBuiltins.h"
#include "platform/HttpTransport.h"
#include "support/BuiltinHarness.h"
#include "support/ConsoleCapture.h"
#include "support/FileSandbox.h"
#include "support/LocalHttpServer.h"

namespace {
LocalHttpResponse Route(const LocalHttpRequest& q) {
    LocalHttpResponse r;
    if (q.path == "/hello") {
        r.headers = {{"X-A", "b: c"}, {"X-Twice", "first"}, {"X-Twice", "second"}};
        r.body = "hello there";
    } else if (q.path == "/missing") {
        r.status = 404;
        r.body = "no such page";
    } else if (q.path == "/moved") {
        r.status = 302;
        r.headers = {{"Location", "/hello"}};
    } else if (q.path == "/empty") {
        r.body = "";
    } else if (q.path == "/zero") {
        r.body = std::string("ab\0cd", 5);
    } else if (q.path == "/echo") {
        std::string seen = q.method + " " + q.body;
        for (const auto& [k, v] : q.headers)
            if (k == "Content-Type" || k == "X-Game" || k == "User-Agent") seen += "|" + k + "=" + v;
        r.body = seen;
    } else if (q.path == "/garbage") {
        r.mode = LocalHttpResponse::GARBAGE;
    } else if (q.path == "/drop") {
        r.mode = LocalHttpResponse::DROP;
    } else if (q.path == "/silent") {
        r.mode = LocalHttpResponse::SILENT;
    } else if (q.path == "/stall") {
        r.mode = LocalHttpResponse::STALL_BODY;
        r.body = "partial";
    } else if (q.path == "/endless") {
        r.mode = LocalHttpResponse::ENDLESS;
    } else if (q.path == "/slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        r.body = "slow";
    } else {
        r.body = "path " + q.path;
    }
    return r;
}

class HttpTest : public AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        FileFunctions_Register();
        DS_RegisterFunctions();
        g_HttpTransportLimits = HttpTransportLimits{};
    }
    void TearDown() override {
        AsyncTest::TearDown();
        g_HttpTransportLimits = HttpTransportLimits{};
        Builtin_Clear();
        DS_DestroyAll();
    }
    LocalHttpServer server{Route};
};

TEST_F(HttpTest, GetDeliversTheBodyStatusAndHeaders) {
    const double id = CallBuiltin("http_get", {S(server.Url("/hello").c_str())}).Real();
    EXPECT_GE(id, 0);
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    const CaughtEvent& e = events[0];
    EXPECT_EQ(e.event, 62);
    EXPECT_EQ(e.Real("id"), id);
    EXPECT_EQ(e.Text("url"), server.Url("/hello"));
    EXPECT_EQ(e.Text("result"), "hello there");
    EXPECT_EQ(e.Real("http_status"), 200);
    EXPECT_EQ(e.Real("status"), 0);
    // The name keeps its case; the value keeps everything after the first
    // separator; a repeated name keeps its first value.
    EXPECT_EQ(e.headers.at("X-A"), "b: c");
    EXPECT_EQ(e.headers.at("X-Twice"), "first");
    // The map is destroyed after the event.
    EXPECT_EQ(DS_MapAt(e.map), nullptr);
}

TEST_F(HttpTest, StatusCodesRedirectsAndBodies) {
    struct Case {
        const char* path;
        double httpStatus, status;
        std::string result;
    } cases[] = {
        {"/missing", 404, 0, "no such page"},
        {"/moved", 200, 0, "hello there"},
        {"/empty", 200, -1, ""},
        {"/zero", 200, 0, "ab"},  // text stops at the first zero byte
    };
    for (const Case& c : cases) {
        CallBuiltin("http_get", {S(server.Url(c.path).c_str())});
        auto events = Pump(1);
        ASSERT_EQ(events.size(), 1u) << c.path;
        EXPECT_EQ(events[0].Real("http_status"), c.httpStatus) << c.path;
        EXPECT_EQ(events[0].Real("status"), c.status) << c.path;
        EXPECT_EQ(events[0].Text("result"), c.result) << c.path;
    }
}

TEST_F(HttpTest, UrlsOtherThanHttpAreRefusedWithoutAnEvent) {
    EXPECT_EQ(CallBuiltin("http_get", {S("ftp://127.0.0.1/x")}).Real(), -1);
    EXPECT_EQ(CallBuiltin("http_get", {S("HTTP://127.0.0.1/x")}).Real(), -1);
    EXPECT_EQ(CallBuiltin("http_get", {R(3)}).Real(), -1);
    EXPECT_EQ(CallBuiltin("http_post_string", {S("file:///etc/passwd"), S("x")}).Real(), -1);
    EXPECT_TRUE(Pump(1, 200).empty());
}

TEST_F(HttpTest, PostAndFullRequestsSendTheirBodiesAndHeaders) {
    CallBuiltin("http_post_string", {S(server.Url("/echo").c_str()), S("a=1&b=2")});
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Text("result"),
              "POST a=1&b=2|Content-Type=application/x-www-form-urlencoded|User-Agent=Tessarine HTTP");

    const int32_t headers = DS_MapCreate();
    DS_MapAddString(headers, "X-Game", "marrowen");
    CallBuiltin("http_request", {S(server.Url("/echo").c_str()), S("PUT"), R(headers), S("payload")});
    events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Text("result"), "PUT payload|User-Agent=Tessarine HTTP|X-Game=marrowen");
}

TEST_F(HttpTest, RequestWithAnEmptyBufferFillsThatBuffer) {
    const int32_t b = Buffer_Create(1, BUFFER_GROW, 1);
    const int32_t headers = DS_MapCreate();
    CallBuiltin("http_request", {S(server.Url("/hello").c_str()), S("GET"), R(headers), R(b)});
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("result"), 11);
    EXPECT_EQ(events[0].Real("sizeDownloaded"), 11);
    IBuffer* buffer = Buffer_Get(b);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer->data), 11), "hello there");
    EXPECT_EQ(buffer->position, 11);
    Buffer_Delete(b);
}

class HttpFileTest : public FileSandbox {};

TEST_F(HttpFileTest, GetFileWritesTheBodyIntoTheSaveArea) {
    LocalHttpServer server(Route);
    FileFunctions_Register();
    Http_Install();
    CaughtEvents().clear();
    g_AsyncPerformEvent = CatchEvent;
    CallBuiltin("http_get_file", {S(server.Url("/hello").c_str()), S("downloads/page.txt")});
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("status"), 0);
    EXPECT_EQ(Read(Save("downloads/page.txt")), "hello there");
    EXPECT_EQ(events[0].Text("result"), Save("downloads/page.txt"));
    Async_DropAll();
    Builtin_Clear();
}

TEST_F(HttpTest, MisbehavingServersCompleteWithAFailedEvent) {
    g_HttpTransportLimits.stallSeconds = 1;
    g_HttpTransportLimits.maxBodyBytes = 1 << 20;
    ConsoleCapture console;
    const char* paths[] = {"/garbage", "/drop", "/silent", "/stall", "/endless"};
    for (const char* p : paths) CallBuiltin("http_get", {S(server.Url(p).c_str())});
    auto events = Pump(5, 10000);
    ASSERT_EQ(events.size(), 5u);
    // A body cut short counts as a failure, whatever part of it came.
    for (const CaughtEvent& e : events) EXPECT_EQ(e.Real("status"), -1) << e.Text("url");
    EXPECT_NE(console.Output().find("HttpError:"), std::string::npos);
}

TEST_F(HttpTest, ARefusedPortFailsBeforeAnyResponse) {
    LocalHttpServer* closed = new LocalHttpServer(Route);
    const std::string url = closed->Url("/x");
    delete closed;
    ConsoleCapture console;
    CallBuiltin("http_get", {S(url.c_str())});
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("status"), -1);
    EXPECT_EQ(events[0].Real("http_status"), 200);
    EXPECT_EQ(events[0].Text("result"), "");
    EXPECT_NE(console.Output().find("HttpError:"), std::string::npos);
}

TEST_F(HttpTest, TheNinthRequestWaitsForAWorker) {
    double ids[9];
    for (double& id : ids) id = CallBuiltin("http_get", {S(server.Url("/slow").c_str())}).Real();
    EXPECT_EQ(Http_RunningThreads(), 8);
    {
        HttpLockGuard lock;
        EXPECT_EQ(Async_FindRequest(static_cast<int32_t>(ids[8]))->status.load(), ASYNC_QUEUED_GET);
    }
    auto events = Pump(9);
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events.back().Real("id"), ids[8]);
    for (const CaughtEvent& e : events) EXPECT_EQ(e.Text("result"), "slow");
}

// The workers live on from request to request, and dropping the requests
// ends them: no thread is left behind however many requests ran.
TEST_F(HttpTest, WorkersServeManyRequestsAndEndWhenTheRequestsAreDropped) {
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator{});
    };
    Async_DropAll();
    const auto before = threads();
    auto local = std::make_unique<LocalHttpServer>(Route);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 10; ++i) CallBuiltin("http_get", {S(local->Url("/n" + std::to_string(i)).c_str())});
        auto events = Pump(10);
        ASSERT_EQ(events.size(), 10u);
        for (const CaughtEvent& e : events) EXPECT_EQ(e.Real("status"), 0);
        EXPECT_EQ(Http_RunningThreads(), 0);
        // The eight workers, the server's listener and a thread for each
        // of its connections.
        EXPECT_LE(threads(), before + 8 + 1 + 10);
    }
    local.reset();
    Async_DropAll();
    EXPECT_EQ(threads(), before);
}

TEST_F(HttpTest, ProgressEventsComeWhileABodyDownloads) {
    CallBuiltin("http_get", {S(server.Url("/stall").c_str())});
    g_HttpTransportLimits.stallSeconds = 1;
    bool progress = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!progress && std::chrono::steady_clock::now() < until) {
        Async_Dispatch();
        for (const CaughtEvent& e : CaughtEvents())
            if (e.Real("status") == 1 && e.Real("sizeDownloaded") == 7) progress = true;
        CaughtEvents().clear();
    }
    EXPECT_TRUE(progress);
}
}  // namespace
