// One HTTP exchange on the calling thread: the request goes out, the final
// response's status line and raw headers arrive once (after redirects have
// been followed), then the body in pieces. The asynchronous request layer
// runs it on its worker threads; it knows nothing of requests or maps.
//
// Only http:// and https:// are spoken, also across redirects; certificates
// are checked. A server that stops sending for `stallSeconds` or sends more
// than `maxBodyBytes` ends the exchange with an error, so that a worker
// never waits or grows for ever.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

struct HttpTransportRequest {
    const char* url = nullptr;
    const char* verb = "GET";
    const char* headers = nullptr;  // lines "Name: value" each ended by CR LF; may be null
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
    const char* userAgent = nullptr;
    const std::atomic<bool>* abort = nullptr;  // set: the exchange stops soon with an error
};

class IHttpResponse {
public:
    virtual ~IHttpResponse() = default;
    // Status code (0 when none could be read), the raw header block (status
    // line first, lines ended by CR LF) and the announced length (-1 none).
    virtual void OnHeaders(int32_t status, const std::string& rawHeaders, int64_t contentLength) = 0;
    // A piece of the body; false stops the exchange with an error.
    virtual bool OnBody(const uint8_t* data, size_t size) = 0;
};

struct HttpTransportLimits {
    int32_t connectSeconds = 30;
    int32_t stallSeconds = 60;
    int64_t maxBodyBytes = int64_t(1) << 30;
    int32_t maxRedirects = 10;
};
// Tests shorten these.
extern HttpTransportLimits g_HttpTransportLimits;

// False with `error` set ("<operation>: <message>") when the exchange failed
// before or during the response; headers may have arrived before a failure.
bool Platform_HttpPerform(const HttpTransportRequest& request, IHttpResponse* response, std::string* error);

// Releases the transport's kept connections (process end).
void Platform_HttpShutdown();
