// The HTTP client of the asynchronous requests: each request runs on one of
// HTTP_MAX_THREADS long-lived worker threads; when all are busy further ones
// wait in the list (queued statuses) and start, oldest first, when a worker
// is reaped. A worker writes the response into its request; the reaping at
// the asynchronous stage marks the request complete, and its process
// callback turns it into the result map of event 62.
#pragma once

#include <cstdint>

#include "net/AsyncRequest.h"

constexpr int32_t HTTP_MAX_THREADS = 8;
constexpr int32_t HTTP_INITIAL_CAPACITY = 0x20000;
constexpr const char* HTTP_USER_AGENT = "Tessarine HTTP";

// The transport variant: the body to send and the error text of a failure.
struct HTTP_REQ_CONTEXT_WIN32 : HTTP_REQ_CONTEXT {
    HTTP_REQ_CONTEXT_WIN32(const char* url, AsyncProcess process, AsyncCleanup cleanup, void* userData,
                           const void* body, int32_t bodyLength);
    ~HTTP_REQ_CONTEXT_WIN32() override;
    int32_t bodyLength = 0;
    uint8_t* body = nullptr;       // owned copy of what is sent
    char* errorText = nullptr;     // set at the first error
    void SetError(const char* text);
};

// A request with its own verb and header lines.
struct HTTP_REQ_CONTEXT_FULL : HTTP_REQ_CONTEXT_WIN32 {
    HTTP_REQ_CONTEXT_FULL(const char* url, const char* verb, const char* headers, AsyncProcess process,
                          AsyncCleanup cleanup, void* userData, const void* body, int32_t bodyLength);
    ~HTTP_REQ_CONTEXT_FULL() override;
    char* verb = nullptr;
    char* headers = nullptr;
};

// Set by every HTTP built-in; "HttpError:" lines are printed only then.
extern bool g_HttpUsed;

bool Http_Get(const char* url, AsyncProcess process, AsyncCleanup cleanup, void* userData);
bool Http_Post(const char* url, const char* body, AsyncProcess process, AsyncCleanup cleanup, void* userData);
// A negative body length means the body is a text (its length by strlen).
bool Http_Request(const char* url, const char* verb, const char* headers, const void* body, AsyncProcess process,
                  AsyncCleanup cleanup, void* userData, int32_t bodyLength);

// Joins the workers that have ended, completes their requests and starts
// queued ones. Installed as the stage's first step.
void Http_ReapThreads();
// Stops every worker (their exchanges end with an error) and waits for them.
void Http_StopAll();
int32_t Http_RunningThreads();

// Process callbacks of the HTTP built-ins (event 62).
int32_t Http_ResultText(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
// userData: a memory-manager copy of the destination's save-area path.
int32_t Http_ResultFile(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
// userData: the buffer (IBuffer*) that receives the body.
int32_t Http_ResultBuffer(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);

// Wires the reaping and the shut-down into the asynchronous stage.
void Http_Install();
