// The pattern of every asynchronous workshop request: the built-in takes a
// request id from the runtime's shared counter, makes a handler that owns
// itself, binds it to the call handle Steam returned and gives the id to the
// script. When Steam answers, the handler builds the event map ("id",
// "event_type", "result" first, then its own entries), posts it as a Steam
// asynchronous event and deletes itself. A call handle of 0 means no answer
// will come: the handler goes at once and no event follows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/DsMap.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamEvents.h"
#include "steam/SteamServices.h"

template <class Result>
inline int32_t Workshop_ResultCode(const Result* r) {
    return r->result;
}
template <>
inline int32_t Workshop_ResultCode(const SteamUGCRequestUGCDetailsResult_t* r) {
    return r->details.result;
}

template <class Result>
class CWorkshopRequest {
public:
    // Builds the event map of an answer with its result code (0 on an I/O
    // failure).
    using Build = int32_t (*)(const CWorkshopRequest& request, const Result& result, int32_t code);

    void OnResult(Result* result, bool ioFailure) {
        Steam_PostEvent(build(*this, *result, ioFailure ? 0 : Workshop_ResultCode(result)));
        CInFlight<CWorkshopRequest>::Finish(this);
    }

    int32_t requestId = 0;
    Build build = nullptr;
    std::string name;  // the destination a download was given
    CCallResult<CWorkshopRequest, Result> callResult;
};

// Binds a new handler to the answer of `call` and returns the request id.
template <class Result>
int32_t Workshop_Request(int32_t requestId, uint64_t call, typename CWorkshopRequest<Result>::Build build,
                         const char* name = nullptr) {
    auto* handler = CInFlight<CWorkshopRequest<Result>>::Add(new CWorkshopRequest<Result>());
    handler->requestId = requestId;
    handler->build = build;
    if (name) handler->name = name;
    handler->callResult.Set(call, handler, &CWorkshopRequest<Result>::OnResult);
    if (!call) CInFlight<CWorkshopRequest<Result>>::Finish(handler);
    return requestId;
}

// A workshop event map: "id", "event_type" and "result", then `more`.
int32_t Workshop_EventMap(int32_t requestId, const char* eventType, int32_t code,
                          std::initializer_list<DsNamedValue> more = {});

// The workshop interface, or null.
inline void* Workshop_UGC() {
    return g_SteamInterfaces ? g_SteamInterfaces->ugc : nullptr;
}

// Results of the workshop built-ins.
void Workshop_ResultInt64(RValue* result, int64_t value);
// True (with the real -1 as result) when Steam is down or the workshop
// interface is missing.
bool Workshop_Unavailable(RValue* result);
