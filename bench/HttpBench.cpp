// 1,000 http_get requests to a server on 127.0.0.1, 8 in flight, through
// the request list and its asynchronous stage as a game makes them; and in
// the same run `curl --parallel --parallel-max 8` fetching the same 1,000
// URLs from the same server. Requests per second, the median of five rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/String.h"
#include "core/Globals.h"
#include "net/AsyncRequest.h"
#include "net/HttpClient.h"
#include "support/LocalHttpServer.h"

namespace {
constexpr int REQUESTS = 1000;
constexpr int IN_FLIGHT = 8;
int g_Done = 0;
int g_Failed = 0;

// Counts finished requests: a download in progress also posts its event,
// with "status" 1.
void Count(int32_t, int32_t map) {
    RValue key;
    Value_MakeString(&key, "status");
    const CDS_Map* m = DS_GetMap(map);
    const CDS_MapEntry* status = m ? m->Find(&key) : nullptr;
    Value_Release(&key);
    if (!status || status->value.real == 1) return;
    ++g_Done;
    if (status->value.real != 0) ++g_Failed;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    Globals_StartUp();
    Http_Install();
    g_AsyncPerformEvent = Count;
    const std::string body(512, 'x');
    LocalHttpServer server([&](const LocalHttpRequest&) {
        LocalHttpResponse r;
        r.body = body;
        return r;
    });
    std::vector<double> ours, curl;
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "marrowen-http-bench.txt";
    {
        std::ofstream out(config);
        for (int i = 0; i < REQUESTS; ++i) out << "url = \"" << server.Url("/item/" + std::to_string(i)) << "\"\noutput = \"/dev/null\"\n";
    }
    const std::string peer = "curl --silent --no-progress-meter --parallel --parallel-max " + std::to_string(IN_FLIGHT) + " --config " + config.string();
    for (int round = 0; round < 5; ++round) {
        g_Done = 0;
        int started = 0;
        const auto t0 = std::chrono::steady_clock::now();
        while (g_Done < REQUESTS) {
            // Keep eight requests in flight; the stage delivers finished ones.
            while (started < REQUESTS && started - g_Done < IN_FLIGHT) {
                const std::string url = server.Url("/item/" + std::to_string(started++));
                Http_Get(url.c_str(), Http_ResultText, nullptr, nullptr);
            }
            Async_Dispatch();
            std::this_thread::yield();
        }
        ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        DS_DestroyAll();
        const auto c0 = std::chrono::steady_clock::now();
        if (std::system(peer.c_str()) != 0) return 1;
        curl.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count());
    }
    std::filesystem::remove(config);
    std::printf("http_get, %d requests, %d in flight: %.0f requests/s; curl --parallel: %.0f requests/s (ratio %.2f)\n",
                REQUESTS, IN_FLIGHT, REQUESTS / Median(ours), REQUESTS / Median(curl), Median(ours) / Median(curl));
    Async_DropAll();
    // A failed request is quick: a run with failures measures nothing.
    if (g_Failed) std::printf("%d requests failed: the figures do not count\n", g_Failed);
    return g_Failed ? 1 : 0;
}
