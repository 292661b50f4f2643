// Asynchronous requests: work whose result arrives later (an HTTP response,
// a dialog's answer, a finished buffer save or load, an event posted by an
// extension library) is a request in one list. At every asynchronous stage
// of a step the list is walked in order; a request whose status is
// ASYNC_COMPLETE builds its result map, the game's asynchronous event of
// that number runs for every instance with `async_load` naming the map, and
// the map and the request are destroyed.
//
// "HttpMutex" guards the list and the construction and destruction of
// requests; it is always taken before "DsMutex".
#pragma once

#include <atomic>
#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Builds the result map, stores its id through `map` and returns the event
// number (below 60: no event).
using AsyncProcess = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
using AsyncCleanup = void (*)(HTTP_REQ_CONTEXT* request);
using AsyncPoll = void (*)(HTTP_REQ_CONTEXT* request);

enum AsyncStatus : int32_t {
    ASYNC_CREATED = 1,
    ASYNC_HEADERS = 3,  // body downloading: a progress event every step
    ASYNC_SENT = 5,
    ASYNC_SENT_POST = 6,
    ASYNC_COMPLETE = 7,
    ASYNC_QUEUED_POST = 8,
    ASYNC_QUEUED_GET = 9,
    ASYNC_QUEUED_REQUEST = 10,
};

constexpr int32_t ASYNC_EVENT_HTTP = 62;
constexpr int32_t ASYNC_EVENT_DIALOG = 63;
constexpr int32_t ASYNC_EVENT_SAVE_LOAD = 72;

struct HTTP_REQ_CONTEXT {
    // Joins the list (at its tail with `append`, else at its head) under
    // the locks and takes the next request id. `capacity` bytes of data
    // filled with 0xFF, none for 0.
    HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncProcess process, AsyncCleanup cleanup,
                     void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    // Adds each "Name: value" line of a raw header block to the header map
    // (the first value of a name is kept).
    void ParseHeaders(const char* raw);
    // Makes data hold at least `size` bytes, keeping what is there.
    bool Reserve(int64_t size);

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t active = 1;
    std::atomic<int32_t> status{ASYNC_CREATED};
    AsyncProcess process;
    AsyncCleanup cleanup;
    AsyncPoll poll = nullptr;
    void* userData;
    char* url = nullptr;  // owned copy, may be null
    int32_t id;
    int32_t httpStatus = 200;
    int32_t headerMap = -1;
    uint8_t* data = nullptr;  // memory-manager block
    int32_t capacity = 0;
    std::atomic<int32_t> received{0};
    int32_t contentLength = -1;
};

void Http_Lock();
void Http_Unlock();
class HttpLockGuard {
public:
    HttpLockGuard() { Http_Lock(); }
    ~HttpLockGuard() { Http_Unlock(); }
    HttpLockGuard(const HttpLockGuard&) = delete;
    HttpLockGuard& operator=(const HttpLockGuard&) = delete;
};

// Queues a completed request that delivers the map to that event at the
// next asynchronous stage, after older queued results.
HTTP_REQ_CONTEXT* Async_PostEvent(int32_t map, int32_t event);
// The same; the buffer is deleted after the event.
void Async_PostEventWithBuffer(int32_t map, int32_t buffer, int32_t event);

// The id the next request will take.
int32_t Async_PeekNextId();
// Takes an id from the same counter for a request that has no list entry
// (its result comes as a posted event).
int32_t Async_TakeRequestId();

// The asynchronous stage: reaps finished HTTP workers, then delivers every
// completed request in list order (a progress map for downloads).
void Async_Dispatch();

// Unlinks the request and deletes it.
void Http_Remove(HTTP_REQ_CONTEXT* request);
// The request with this id, or null; the caller holds Http_Lock.
HTTP_REQ_CONTEXT* Async_FindRequest(int32_t id);
// The first request of the list (the newest unless appended); the caller
// holds Http_Lock.
HTTP_REQ_CONTEXT* Async_ListHead();

// Process end and tests: stops the workers, forgets every request without
// delivering anything.
void Async_DropAll();

// What the stage asks of the runner: run the asynchronous event of that
// number for every instance, with `async_load` set to the map.
extern void (*g_AsyncPerformEvent)(int32_t event, int32_t map);
// Called at the start of every stage before the list is walked (the HTTP
// client reaps its workers here).
extern void (*g_AsyncBeforeDispatch)();
// Called by Async_DropAll before the list is forgotten.
extern void (*g_AsyncOnDropAll)();
