#include "net/AsyncRequest.h"

#include <cstring>
#include <string>

#include "buffers/BufferTable.h"
#include "core/DsCommon.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/LockOrder.h"
#include "core/Memory.h"
#include "core/Mutex.h"
#include "core/String.h"
#include "vm/Services.h"

namespace {
RecursiveLock g_HttpMutex;
HTTP_REQ_CONTEXT* g_Head = nullptr;
std::atomic<int32_t> g_NextId{0};

void NoEvent(int32_t, int32_t) {}

// Response blocks of up to KEPT_BLOCK_LIMIT bytes that ended with their
// requests, kept for the next ones (under the HTTP mutex). Each request
// starts with a fresh 128 KB block filled with 0xFF; taking it new from the
// system every time made the page faults of that fill the largest cost of a
// short request.
constexpr int32_t KEPT_BLOCKS = 16;
constexpr int32_t KEPT_BLOCK_LIMIT = 1 << 18;
struct KeptBlock {
    uint8_t* data;
    int32_t size;
};
KeptBlock g_KeptBlocks[KEPT_BLOCKS];
int32_t g_KeptCount = 0;

uint8_t* TakeBlock(int32_t size) {
    for (int32_t i = g_KeptCount - 1; i >= 0; --i) {
        if (g_KeptBlocks[i].size != size) continue;
        uint8_t* data = g_KeptBlocks[i].data;
        g_KeptBlocks[i] = g_KeptBlocks[--g_KeptCount];
        return data;
    }
    return static_cast<uint8_t*>(MEMORY_ALLOC(size, false));
}

void GiveBlock(uint8_t* data, int32_t size) {
    if (size <= KEPT_BLOCK_LIMIT && g_KeptCount < KEPT_BLOCKS)
        g_KeptBlocks[g_KeptCount++] = KeptBlock{data, size};
    else
        Memory_Free(data);
}

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MEMORY_ALLOC(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

void Unlink(HTTP_REQ_CONTEXT* request) {
    for (HTTP_REQ_CONTEXT** p = &g_Head; *p; p = &(*p)->next) {
        if (*p == request) {
            *p = request->next;
            request->next = nullptr;
            return;
        }
    }
}

struct AsyncPostedEvent {
    int32_t map;
    int32_t event;
    int32_t buffer;
};

int32_t PostedProcess(HTTP_REQ_CONTEXT*, void* user, int32_t* map) {
    auto* posted = static_cast<AsyncPostedEvent*>(user);
    *map = posted->map;
    return posted->event;
}

void PostedCleanup(HTTP_REQ_CONTEXT* request) {
    auto* posted = static_cast<AsyncPostedEvent*>(request->userData);
    if (!posted) return;
    {
        DsLockGuard lock;
        // Gone already when the dispatch destroyed it after the event.
        if (DS_GetMap(posted->map)) DS_DestroyMapAt(posted->map);
    }
    if (posted->buffer >= 0 && Buffer_Get(posted->buffer)) Buffer_Delete(posted->buffer);
    delete posted;
    request->userData = nullptr;
}

// The map of a download in progress.
int32_t ProgressMap(HTTP_REQ_CONTEXT* r) {
    const DsNamedValue entries[] = {
        {"id", static_cast<double>(r->id), nullptr},
        {"status", 1, nullptr},
        {"url", 0, r->url ? r->url : ""},
        {"contentLength", static_cast<double>(r->contentLength), nullptr},
        {"sizeDownloaded", static_cast<double>(r->received.load()), nullptr},
    };
    return DS_MapCreateWithEntries(5, entries);
}

void Deliver(int32_t event, int32_t map) {
    g_RunState.asyncLoad = -1;
    if (event >= 60) {
        g_RunState.asyncLoad = map;
        g_AsyncPerformEvent(event, map);
    }
    {
        DsLockGuard lock;
        if (map >= 0 && DS_GetMap(map)) DS_DestroyMapAt(map);
    }
    g_RunState.asyncLoad = -1;
}
}  // namespace

void (*g_AsyncPerformEvent)(int32_t, int32_t) = NoEvent;
void (*g_AsyncBeforeDispatch)() = nullptr;
void (*g_AsyncOnDropAll)() = nullptr;

void Http_Lock() {
    g_HttpMutex.Lock();
    LockOrder_Enter(LOCK_RANK_HTTP, "HttpMutex");
}
void Http_Unlock() {
    LockOrder_Leave(LOCK_RANK_HTTP);
    g_HttpMutex.Unlock();
}

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncProcess process, AsyncCleanup cleanup,
                                   void* userData, bool append)
    : process(process), cleanup(cleanup), userData(userData) {
    HttpLockGuard http;
    DsLockGuard ds;
    if (capacity > 0) {
        data = TakeBlock(capacity);
        std::memset(data, 0xFF, static_cast<size_t>(capacity));
        this->capacity = capacity;
    }
    if (append && g_Head) {
        HTTP_REQ_CONTEXT* tail = g_Head;
        while (tail->next) tail = tail->next;
        tail->next = this;
    } else {
        next = g_Head;
        g_Head = this;
    }
    this->url = CopyText(url);
    id = g_NextId.fetch_add(1);
    headerMap = DS_MapReserveIndex();
    g_DsMapTable.items[headerMap] = new CDS_Map();
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    HttpLockGuard http;
    if (data) GiveBlock(data, capacity);
    if (url) Memory_Free(url);
    data = nullptr;
    url = nullptr;
    if (headerMap != -1) {
        DsLockGuard ds;
        if (DS_GetMap(headerMap)) DS_DestroyMapAt(headerMap);
        headerMap = -1;
    }
}

void HTTP_REQ_CONTEXT::ParseHeaders(const char* raw) {
    if (!raw) return;
    DsLockGuard ds;
    CDS_Map* map = DS_GetMap(headerMap);
    if (!map) return;
    const char* p = raw;
    while (*p) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        const std::string line(p, end);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            RValue key, value;
            Value_MakeString(&key, line.substr(0, colon).c_str());
            Value_MakeString(&value, line.substr(colon + 2).c_str());
            map->Add(&key, &value);
            Value_Release(&key);
            Value_Release(&value);
        }
        p = end;
        while (*p == '\r' || *p == '\n') ++p;
    }
}

bool HTTP_REQ_CONTEXT::Reserve(int64_t size) {
    if (size <= capacity) return true;
    if (size > 0x7FFFFFF0) return false;
    void* grown = Memory_Realloc(data, size, __FILE__, __LINE__);
    if (!grown) return false;
    data = static_cast<uint8_t*>(grown);
    capacity = static_cast<int32_t>(size);
    return true;
}

HTTP_REQ_CONTEXT* Async_PostEvent(int32_t map, int32_t event) {
    auto* posted = new AsyncPostedEvent{map, event, -1};
    auto* request = new HTTP_REQ_CONTEXT(nullptr, 0, PostedProcess, PostedCleanup, posted, true);
    request->status = ASYNC_COMPLETE;
    return request;
}

void Async_PostEventWithBuffer(int32_t map, int32_t buffer, int32_t event) {
    HTTP_REQ_CONTEXT* request = Async_PostEvent(map, event);
    static_cast<AsyncPostedEvent*>(request->userData)->buffer = buffer;
}

int32_t Async_PeekNextId() { return g_NextId.load(); }

int32_t Async_TakeRequestId() { return g_NextId.fetch_add(1); }

HTTP_REQ_CONTEXT* Async_FindRequest(int32_t id) {
    for (HTTP_REQ_CONTEXT* r = g_Head; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

HTTP_REQ_CONTEXT* Async_ListHead() { return g_Head; }

void Http_Remove(HTTP_REQ_CONTEXT* request) {
    {
        HttpLockGuard http;
        Unlink(request);
    }
    delete request;
}

void Async_Dispatch() {
    if (g_AsyncBeforeDispatch) g_AsyncBeforeDispatch();
    HttpLockGuard http;
    DsLockGuard ds;
    HTTP_REQ_CONTEXT* r = g_Head;
    while (r) {
        if (!r->active) {
            r = r->next;
            continue;
        }
        if (r->poll) r->poll(r);
        const int32_t status = r->status.load();
        if (status == ASYNC_HEADERS && r->process) {
            const int32_t map = ProgressMap(r);
            Deliver(ASYNC_EVENT_HTTP, map);
            r = r->next;
        } else if (status == ASYNC_COMPLETE) {
            Unlink(r);
            g_RunState.asyncLoad = -1;
            int32_t map = -1;
            const int32_t event = r->process ? r->process(r, r->userData, &map) : 0;
            Deliver(event, map);
            if (r->cleanup) r->cleanup(r);
            delete r;
            r = g_Head;
        } else {
            r = r->next;
        }
    }
}

void Async_DropAll() {
    if (g_AsyncOnDropAll) g_AsyncOnDropAll();
    HttpLockGuard http;
    while (g_Head) {
        HTTP_REQ_CONTEXT* r = g_Head;
        g_Head = r->next;
        if (r->cleanup) r->cleanup(r);
        delete r;
    }
    while (g_KeptCount > 0) Memory_Free(g_KeptBlocks[--g_KeptCount].data);
}
