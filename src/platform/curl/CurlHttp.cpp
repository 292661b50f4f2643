// The HTTP transport on libcurl. Easy handles are kept in a small pool and
// reused, so that consecutive requests to one server share its connection;
// a handle is used by one thread at a time.
#include <curl/curl.h>

#include <strings.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/HttpTransport.h"

HttpTransportLimits g_HttpTransportLimits;

namespace {
std::once_flag g_CurlInit;
std::mutex g_PoolLock;
std::vector<CURL*> g_Pool;

CURL* TakeHandle() {
    std::call_once(g_CurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    {
        std::lock_guard<std::mutex> lock(g_PoolLock);
        if (!g_Pool.empty()) {
            CURL* h = g_Pool.back();
            g_Pool.pop_back();
            curl_easy_reset(h);
            return h;
        }
    }
    return curl_easy_init();
}
void GiveBack(CURL* h) {
    std::lock_guard<std::mutex> lock(g_PoolLock);
    if (g_Pool.size() < 16) g_Pool.push_back(h);
    else curl_easy_cleanup(h);
}

struct Exchange {
    CURL* handle;
    IHttpResponse* response;
    std::string headers;  // the latest response's block
    bool headersSent = false;
    bool tooLarge = false;
    int64_t bodyBytes = 0;
    const std::atomic<bool>* abort;

    void SendHeaders() {
        if (headersSent) return;
        headersSent = true;
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        curl_off_t length = -1;
        if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
        response->OnHeaders(static_cast<int32_t>(code), headers, length);
    }
};

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    // A new status line starts the block of the next response (redirects,
    // 100 Continue): only the last one is reported.
    if (n >= 5 && std::string(data, 5) == "HTTP/") x->headers.clear();
    x->headers.append(data, n);
    return n;
}

size_t OnBodyPiece(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    x->SendHeaders();
    x->bodyBytes += static_cast<int64_t>(n);
    if (x->bodyBytes > g_HttpTransportLimits.maxBodyBytes) {
        x->tooLarge = true;
        return 0;
    }
    return x->response->OnBody(reinterpret_cast<const uint8_t*>(data), n) ? n : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* x = static_cast<Exchange*>(user);
    return x->abort && x->abort->load(std::memory_order_relaxed) ? 1 : 0;
}
}  // namespace

bool Platform_HttpPerform(const HttpTransportRequest& request, IHttpResponse* response, std::string* error) {
    CURL* h = TakeHandle();
    if (!h) {
        if (error) *error = "InternetOpen: the HTTP library could not start";
        return false;
    }
    Exchange x{h, response, {}, false, false, 0, request.abort};
    char message[CURL_ERROR_SIZE] = {};
    const HttpTransportLimits& limits = g_HttpTransportLimits;
    curl_easy_setopt(h, CURLOPT_URL, request.url ? request.url : "");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
    // A server that sends nothing for the stall time is given up.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallSeconds));
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (request.userAgent) curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBodyPiece);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &x);

    const std::string verb = request.verb ? request.verb : "GET";
    if (verb == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        if (verb == "POST" || request.bodyLength > 0) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body ? reinterpret_cast<const char*>(request.body) : "");
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
        }
        if (verb != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }

    curl_slist* list = nullptr;
    if (request.headers) {
        const char* p = request.headers;
        while (*p) {
            const char* end = p;
            while (*end && *end != '\r' && *end != '\n') ++end;
            if (end > p) list = curl_slist_append(list, std::string(p, end).c_str());
            p = end;
            while (*p == '\r' || *p == '\n') ++p;
        }
    }
    // The request's own headers decide: no "Expect" pause, and no content
    // type that the request did not give.
    list = curl_slist_append(list, "Expect:");
    if (!request.headers || !strcasestr(request.headers, "Content-Type:")) list = curl_slist_append(list, "Content-Type:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);

    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) x.SendHeaders();
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    bool ok = rc == CURLE_OK;
    if (!ok && error) {
        const char* operation = x.headersSent ? "InternetReadFile" : "HttpSendRequest";
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_OPERATION_TIMEDOUT)
            operation = x.headersSent ? "InternetReadFile" : "InternetConnect";
        std::string text = x.tooLarge ? "the response is larger than the limit" : (message[0] ? message : curl_easy_strerror(rc));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        *error = std::string(operation) + ": " + text;
    }
    GiveBack(h);
    return ok;
}

void Platform_HttpShutdown() {
    std::lock_guard<std::mutex> lock(g_PoolLock);
    for (CURL* h : g_Pool) curl_easy_cleanup(h);
    g_Pool.clear();
}
