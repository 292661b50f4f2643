#include "net/HttpClient.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "buffers/Buffer.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "platform/HttpTransport.h"

bool g_HttpUsed = false;

namespace {
enum WorkerKind { WORKER_POST = ASYNC_QUEUED_POST, WORKER_GET = ASYNC_QUEUED_GET, WORKER_REQUEST = ASYNC_QUEUED_REQUEST };

// The workers are long-lived threads, started when first needed and kept
// until the requests are dropped: a thread per request would spend more on
// starting and ending threads than on a short exchange with a near server.
// A slot is busy from the moment its worker is handed a request until the
// reaping completes it; at most HTTP_MAX_THREADS are busy.
struct WorkerSlot {
    std::thread thread;
    std::mutex lock;  // guards job, kind, quit
    std::condition_variable wake;
    HTTP_REQ_CONTEXT_WIN32* job = nullptr;
    WorkerKind kind = WORKER_GET;
    bool quit = false;
    std::atomic<bool> done{false};
    // The game thread's own view.
    HTTP_REQ_CONTEXT_WIN32* request = nullptr;
    bool busy = false;

    ~WorkerSlot();
};
std::atomic<bool> g_StopWorkers{false};
WorkerSlot g_Slots[HTTP_MAX_THREADS];
int32_t g_BusyCount = 0;

// A process that ends without dropping its requests still ends its workers.
WorkerSlot::~WorkerSlot() {
    if (!thread.joinable()) return;
    g_StopWorkers = true;
    {
        std::lock_guard<std::mutex> hold(lock);
        quit = true;
    }
    wake.notify_one();
    thread.join();
}

char* Copy(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* c = static_cast<char*>(MEMORY_ALLOC(n, false));
    std::memcpy(c, text, n);
    return c;
}

// Writes the response into its request as it arrives.
class RequestSink : public IHttpResponse {
public:
    explicit RequestSink(HTTP_REQ_CONTEXT_WIN32* r) : r_(r) {}
    void OnHeaders(int32_t status, const std::string& raw, int64_t length) override {
        r_->httpStatus = status;
        r_->ParseHeaders(raw.c_str());
        if (length >= 0 && length < 0x7FFFFFF0) {
            r_->contentLength = static_cast<int32_t>(length);
            r_->Reserve(length + 1);
        }
        r_->status = ASYNC_HEADERS;
    }
    bool OnBody(const uint8_t* bytes, size_t n) override {
        const int64_t have = r_->received.load();
        int64_t want = r_->capacity;
        if (want - have < static_cast<int64_t>(n)) {
            if (want < 16) want = 16;
            while (want - have < static_cast<int64_t>(n)) want += want / 2;
            if (!r_->Reserve(want)) return false;
        }
        std::memcpy(r_->data + have, bytes, n);
        r_->received.store(static_cast<int32_t>(have + static_cast<int64_t>(n)));
        return true;
    }

private:
    HTTP_REQ_CONTEXT_WIN32* r_;
};

void RunExchange(HTTP_REQ_CONTEXT_WIN32* r, WorkerKind kind) {
    HttpTransportRequest q;
    q.url = r->url;
    q.userAgent = HTTP_USER_AGENT;
    q.abort = &g_StopWorkers;
    std::string headers;
    if (kind == WORKER_GET) {
        q.verb = "GET";
        r->status = ASYNC_SENT;
    } else if (kind == WORKER_POST) {
        q.verb = "POST";
        headers = "Content-Type: application/x-www-form-urlencoded\r\n";
        q.headers = headers.c_str();
        r->status = ASYNC_SENT;
    } else {
        auto* full = static_cast<HTTP_REQ_CONTEXT_FULL*>(r);
        q.verb = full->verb ? full->verb : "GET";
        if (std::strcmp(q.verb, "POST") == 0) r->status = ASYNC_SENT_POST;
        else if (std::strcmp(q.verb, "GET") == 0) r->status = ASYNC_SENT;
        q.headers = full->headers;
    }
    if (kind != WORKER_GET) {
        q.body = r->body;
        q.bodyLength = static_cast<size_t>(r->bodyLength);
    }
    RequestSink sink(r);
    std::string error;
    if (!Platform_HttpPerform(q, &sink, &error)) r->SetError((error + "\n").c_str());
}

void WorkerLoop(WorkerSlot* slot) {
    for (;;) {
        HTTP_REQ_CONTEXT_WIN32* r;
        WorkerKind kind;
        {
            std::unique_lock<std::mutex> hold(slot->lock);
            slot->wake.wait(hold, [slot] { return slot->job || slot->quit; });
            if (slot->quit) return;
            r = slot->job;
            kind = slot->kind;
            slot->job = nullptr;
        }
        RunExchange(r, kind);
        slot->done.store(true, std::memory_order_release);
    }
}

// False when every worker is busy; true when the request started or, when
// no thread could be made, vanished.
bool StartThread(HTTP_REQ_CONTEXT_WIN32* r, WorkerKind kind) {
    if (g_BusyCount >= HTTP_MAX_THREADS) return false;
    WorkerSlot* slot = g_Slots;
    while (slot->busy) ++slot;
    if (!slot->thread.joinable()) {
        try {
            slot->thread = std::thread(WorkerLoop, slot);
        } catch (const std::system_error& e) {
            g_OutputConsole->Output("Create Http Thread: %s\n", e.what());
            Http_Remove(r);
            return true;
        }
    }
    slot->done.store(false, std::memory_order_relaxed);
    slot->request = r;
    slot->busy = true;
    ++g_BusyCount;
    {
        std::lock_guard<std::mutex> hold(slot->lock);
        slot->job = r;
        slot->kind = kind;
    }
    slot->wake.notify_one();
    return true;
}

void StartQueued() {
    HttpLockGuard http;
    HTTP_REQ_CONTEXT* oldest = nullptr;
    for (HTTP_REQ_CONTEXT* r = Async_ListHead(); r; r = r->next) {
        const int32_t s = r->status.load();
        if (r->active && (s == ASYNC_QUEUED_POST || s == ASYNC_QUEUED_GET || s == ASYNC_QUEUED_REQUEST)) oldest = r;
    }
    if (!oldest) return;
    const auto kind = static_cast<WorkerKind>(oldest->status.load());
    oldest->status = ASYNC_CREATED;
    StartThread(static_cast<HTTP_REQ_CONTEXT_WIN32*>(oldest), kind);
}

void Start(HTTP_REQ_CONTEXT_WIN32* r, WorkerKind kind) {
    if (!StartThread(r, kind)) r->status = kind;
}

// A body cut short by an error is no success, however much of it came.
bool Succeeded(HTTP_REQ_CONTEXT* r) {
    const auto* w = dynamic_cast<HTTP_REQ_CONTEXT_WIN32*>(r);
    return r->received.load() > 0 && !(w && w->errorText);
}

void SetResultCommon(std::string* text, HTTP_REQ_CONTEXT* r) {
    const int32_t n = r->received.load();
    text->assign(reinterpret_cast<const char*>(r->data), r->data ? static_cast<size_t>(n) : 0);
    const size_t zero = text->find('\0');
    if (zero != std::string::npos) text->resize(zero);
}
}  // namespace

HTTP_REQ_CONTEXT_WIN32::HTTP_REQ_CONTEXT_WIN32(const char* url, AsyncProcess process, AsyncCleanup cleanup,
                                               void* userData, const void* body, int32_t bodyLength)
    : HTTP_REQ_CONTEXT(url, HTTP_INITIAL_CAPACITY, process, cleanup, userData, false) {
    if (!body) return;
    this->bodyLength = bodyLength < 0 ? static_cast<int32_t>(std::strlen(static_cast<const char*>(body))) : bodyLength;
    this->body = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(this->bodyLength) + 1, true));
    std::memcpy(this->body, body, static_cast<size_t>(this->bodyLength));
}

HTTP_REQ_CONTEXT_WIN32::~HTTP_REQ_CONTEXT_WIN32() {
    if (body) Memory_Free(body);
    if (errorText) Memory_Free(errorText);
}

void HTTP_REQ_CONTEXT_WIN32::SetError(const char* text) {
    if (errorText) return;
    errorText = Copy(text);
}

HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* url, const char* verb, const char* headers,
                                             AsyncProcess process, AsyncCleanup cleanup, void* userData,
                                             const void* body, int32_t bodyLength)
    : HTTP_REQ_CONTEXT_WIN32(url, process, cleanup, userData, body, bodyLength), verb(Copy(verb)),
      headers(Copy(headers)) {}

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL() {
    if (verb) Memory_Free(verb);
    if (headers) Memory_Free(headers);
}

bool Http_Get(const char* url, AsyncProcess process, AsyncCleanup cleanup, void* userData) {
    Start(new HTTP_REQ_CONTEXT_WIN32(url, process, cleanup, userData, nullptr, 0), WORKER_GET);
    return true;
}

bool Http_Post(const char* url, const char* body, AsyncProcess process, AsyncCleanup cleanup, void* userData) {
    Start(new HTTP_REQ_CONTEXT_WIN32(url, process, cleanup, userData, body ? body : "", -1), WORKER_POST);
    return true;
}

bool Http_Request(const char* url, const char* verb, const char* headers, const void* body, AsyncProcess process,
                  AsyncCleanup cleanup, void* userData, int32_t bodyLength) {
    Start(new HTTP_REQ_CONTEXT_FULL(url, verb, headers, process, cleanup, userData, body, bodyLength),
          WORKER_REQUEST);
    return true;
}

void Http_ReapThreads() {
    for (WorkerSlot& slot : g_Slots) {
        if (!slot.busy || !slot.done.load(std::memory_order_acquire)) continue;
        HTTP_REQ_CONTEXT_WIN32* r = slot.request;
        if (r->errorText && g_HttpUsed) g_OutputConsole->Output("HttpError:%s\n", r->errorText);
        r->status = ASYNC_COMPLETE;
        slot.request = nullptr;
        slot.busy = false;
        --g_BusyCount;
        if (g_BusyCount >= HTTP_MAX_THREADS - 1) StartQueued();
    }
}

void Http_StopAll() {
    g_StopWorkers = true;
    for (WorkerSlot& slot : g_Slots) {
        if (!slot.thread.joinable()) continue;
        {
            std::lock_guard<std::mutex> hold(slot.lock);
            slot.quit = true;
        }
        slot.wake.notify_one();
        // A running exchange ends at once with an error.
        slot.thread.join();
        slot.quit = false;
        slot.job = nullptr;
        slot.request = nullptr;
        slot.busy = false;
    }
    g_BusyCount = 0;
    g_StopWorkers = false;
    Platform_HttpShutdown();
}

int32_t Http_RunningThreads() { return g_BusyCount; }

int32_t Http_ResultText(HTTP_REQ_CONTEXT* r, void* userData, int32_t* map) {
    std::string text;
    SetResultCommon(&text, r);
    const DsNamedValue entries[] = {
        {"id", static_cast<double>(r->id), nullptr},
        {"url", 0, r->url ? r->url : ""},
        {"result", 0, text.c_str()},
        {"http_status", static_cast<double>(r->httpStatus), nullptr},
        {"response_headers", static_cast<double>(r->headerMap), nullptr},
        {"status", Succeeded(r) ? 0.0 : -1.0, nullptr},
    };
    *map = DS_MapCreateWithEntries(6, entries);
    if (userData) Memory_Free(userData);
    return ASYNC_EVENT_HTTP;
}

int32_t Http_ResultFile(HTTP_REQ_CONTEXT* r, void* userData, int32_t* map) {
    const char* path = static_cast<const char*>(userData);
    const bool written = Succeeded(r) && path && r->data && File_WriteToSave(path, r->data, r->received.load());
    const DsNamedValue entries[] = {
        {"id", static_cast<double>(r->id), nullptr},
        {"url", 0, r->url ? r->url : ""},
        {"result", 0, path ? path : ""},
        {"http_status", static_cast<double>(r->httpStatus), nullptr},
        {"response_headers", static_cast<double>(r->headerMap), nullptr},
        {"status", written ? 0.0 : -1.0, nullptr},
    };
    *map = DS_MapCreateWithEntries(6, entries);
    if (userData) Memory_Free(userData);
    return ASYNC_EVENT_HTTP;
}

int32_t Http_ResultBuffer(HTTP_REQ_CONTEXT* r, void* userData, int32_t* map) {
    auto* buffer = static_cast<IBuffer*>(userData);
    const int32_t n = r->received.load();
    double position = 0;
    if (buffer) {
        if (n > 0) {
            const int32_t end = Buffer_CopyFromMemory(buffer, r->data, n, 0, n, buffer->position, true, false, false);
            if (end >= 0) buffer->position = end;
        }
        position = buffer->position;
    }
    const DsNamedValue entries[] = {
        {"id", static_cast<double>(r->id), nullptr},
        {"url", 0, r->url ? r->url : ""},
        {"result", position, nullptr},
        {"http_status", static_cast<double>(r->httpStatus), nullptr},
        {"response_headers", static_cast<double>(r->headerMap), nullptr},
        {"contentLength", static_cast<double>(n), nullptr},
        {"sizeDownloaded", static_cast<double>(n), nullptr},
        {"status", Succeeded(r) ? 0.0 : -1.0, nullptr},
    };
    *map = DS_MapCreateWithEntries(8, entries);
    return ASYNC_EVENT_HTTP;
}

void Http_Install() {
    g_AsyncBeforeDispatch = Http_ReapThreads;
    g_AsyncOnDropAll = Http_StopAll;
}
