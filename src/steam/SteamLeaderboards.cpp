// Steam leaderboards. Steam names a board by a handle that only a find
// request yields, so the module keeps a table of board names with their
// handles: the first use of a name starts a find, and uploads and downloads
// asked for before the handle is known wait in a queue (newest first) until
// the find completes (sent) or says the board does not exist (dropped: a
// queued download then ends with status -1). Every result reaches the game as
// a Steam asynchronous event; a download's result travels in an asynchronous
// request of the runtime's list, whose id the built-in returned.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/Base64.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "net/AsyncRequest.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamEvents.h"
#include "steam/SteamServices.h"

namespace {
constexpr int32_t LEADERBOARD_NAME_MAX = 128;
constexpr int32_t LEADERBOARD_TABLE_STEP = 64;
constexpr int32_t LEADERBOARD_MAX_ENTRIES = 100;
constexpr int32_t LEADERBOARD_MAX_DETAILS = 64;  // 32-bit words, 256 bytes

struct LeaderboardRecord {
    uint64_t handle = 0;
    char name[LEADERBOARD_NAME_MAX + 1] = {};  // compared on at most 128 bytes
    uint8_t found = 0;
    uint8_t createRequested = 0;
};

struct LeaderboardRequest {
    char name[LEADERBOARD_NAME_MAX + 1] = {};
    uint8_t isPost = 0;
    int32_t rangeKind = 0;
    int32_t score = 0;
    int32_t rangeStart = 0, rangeEnd = 0;
    // The download's asynchronous request, by id: the request list may have
    // been emptied (shut-down, tests) while this one waited.
    int32_t requestId = -1;
    LeaderboardRequest* next = nullptr;
    int32_t postId = 0;
    std::vector<int32_t> details;
};

// The result buffer of a download's asynchronous request.
struct LeaderboardDownloadResult {
    uint64_t board;
    char name[LEADERBOARD_NAME_MAX];
    int32_t count;
    LeaderboardEntry_t entries[LEADERBOARD_MAX_ENTRIES];
    struct {
        int32_t count;
        int32_t words[LEADERBOARD_MAX_DETAILS];
    } details[LEADERBOARD_MAX_ENTRIES];
};

std::vector<LeaderboardRecord> s_Leaderboards;
LeaderboardRequest* s_Pending = nullptr;
int32_t s_NextPostId = 1;

void* Stats() {
    return g_SteamInterfaces->userStats;
}

void CopyName(char* out, const char* name) {
    std::strncpy(out, name, LEADERBOARD_NAME_MAX);
    out[LEADERBOARD_NAME_MAX] = 0;
}

LeaderboardRecord* FindRecord(const char* name) {
    for (LeaderboardRecord& r : s_Leaderboards)
        if (!std::strncmp(r.name, name, LEADERBOARD_NAME_MAX)) return &r;
    return nullptr;
}

const char* BoardName(uint64_t board) {
    const char* name = Steam_Call<const char*>(Stats(), 24, board);
    return name ? name : "";
}

void RemoveRecord(LeaderboardRecord* record) {
    *record = s_Leaderboards.back();
    s_Leaderboards.pop_back();
}
}  // namespace

class CLeaderboardFindHandler {
public:
    void OnResult(LeaderboardFindResult_t* result, bool ioFailure);
    // Asks Steam again (a find or a find-or-create) and waits for the answer.
    void Issue() {
        const uint64_t call = isCreate ? Steam_Call<uint64_t>(Stats(), 22, static_cast<const char*>(name),
                                                              sortMethod, displayType)
                                       : Steam_Call<uint64_t>(Stats(), 23, static_cast<const char*>(name));
        callResult.Set(call, this, &CLeaderboardFindHandler::OnResult);
    }

    char name[LEADERBOARD_NAME_MAX + 1] = {};
    CCallResult<CLeaderboardFindHandler, LeaderboardFindResult_t> callResult;
    uint8_t isCreate = 0;
    int32_t sortMethod = 0, displayType = 0;
};

class CLeaderboardUploadHandler {
public:
    void OnResult(LeaderboardScoreUploaded_t* result, bool ioFailure);
    int32_t postId = 0;
    CCallResult<CLeaderboardUploadHandler, LeaderboardScoreUploaded_t> callResult;
};

class CLeaderboardDownloadHandler {
public:
    void OnResult(LeaderboardScoresDownloaded_t* result, bool ioFailure);
    int32_t requestId = 0;
    CCallResult<CLeaderboardDownloadHandler, LeaderboardScoresDownloaded_t> callResult;
};

namespace {
void StartFind(const char* name, bool isCreate, int32_t sortMethod, int32_t displayType) {
    auto* handler = CInFlight<CLeaderboardFindHandler>::Add(new CLeaderboardFindHandler());
    CopyName(handler->name, name);
    handler->isCreate = isCreate ? 1 : 0;
    handler->sortMethod = sortMethod;
    handler->displayType = displayType;
    handler->Issue();
}

void AddRecord(const char* name, bool createRequested) {
    LeaderboardRecord r;
    CopyName(r.name, name);
    r.createRequested = createRequested ? 1 : 0;
    s_Leaderboards.push_back(r);
}

bool Leaderboard_Find(const char* name, uint64_t* handle) {
    if (LeaderboardRecord* r = FindRecord(name)) {
        if (!r->found) return false;
        *handle = r->handle;
        return true;
    }
    AddRecord(name, false);
    StartFind(name, false, 0, 0);
    return false;
}

bool Leaderboard_FindOrCreate(const char* name, int32_t sortMethod, int32_t displayType, uint64_t* handle) {
    LeaderboardRecord* r = FindRecord(name);
    if (r && r->found) {
        *handle = r->handle;
        return true;
    }
    if (r) {
        if (r->createRequested) return false;
        r->createRequested = 1;
    } else {
        AddRecord(name, true);
    }
    StartFind(name, true, sortMethod, displayType);
    return false;
}

void Upload(uint64_t board, int32_t method, int32_t score, const int32_t* words, int32_t count,
            int32_t postId) {
    auto* handler = CInFlight<CLeaderboardUploadHandler>::Add(new CLeaderboardUploadHandler());
    handler->postId = postId;
    const uint64_t call = Steam_Call<uint64_t>(Stats(), 31, board, method, score, words, count);
    handler->callResult.Set(call, handler, &CLeaderboardUploadHandler::OnResult);
}

void Download(uint64_t board, int32_t requestId, int32_t rangeKind, int32_t start, int32_t end) {
    auto* handler = CInFlight<CLeaderboardDownloadHandler>::Add(new CLeaderboardDownloadHandler());
    handler->requestId = requestId;
    const uint64_t call = Steam_Call<uint64_t>(Stats(), 28, board, rangeKind, start, end);
    handler->callResult.Set(call, handler, &CLeaderboardDownloadHandler::OnResult);
}

// Ends a download's asynchronous request with a result code.
void CompleteRequest(int32_t requestId, int32_t code) {
    HttpLockGuard lock;
    if (HTTP_REQ_CONTEXT* request = Async_FindRequest(requestId)) {
        request->httpStatus = code;
        request->status = ASYNC_COMPLETE;
    }
}

void Leaderboard_SendQueued(LeaderboardRequest* r, uint64_t board) {
    if (r->isPost) {
        g_DebugConsole->Output("Sending queued LB post: %s, %d \n", BoardName(board), r->score);
        Upload(board, 1, r->score, r->details.empty() ? nullptr : r->details.data(),
               int32_t(r->details.size()), r->postId);
    } else {
        g_DebugConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", BoardName(board), r->requestId,
                               r->rangeKind, r->rangeStart, r->rangeEnd);
        Download(board, r->requestId, r->rangeKind, r->rangeStart, r->rangeEnd);
    }
}

void Leaderboard_FlushQueue() {
    for (LeaderboardRequest** p = &s_Pending; *p;) {
        LeaderboardRequest* r = *p;
        const LeaderboardRecord* record = FindRecord(r->name);
        if (!record || !record->found) {
            p = &r->next;
            continue;
        }
        *p = r->next;
        Leaderboard_SendQueued(r, record->handle);
        delete r;
    }
}

void Leaderboard_DropQueued(const char* name) {
    for (LeaderboardRequest** p = &s_Pending; *p;) {
        LeaderboardRequest* r = *p;
        if (std::strncmp(r->name, name, LEADERBOARD_NAME_MAX)) {
            p = &r->next;
            continue;
        }
        *p = r->next;
        if (!r->isPost) CompleteRequest(r->requestId, -1);
        delete r;
    }
}

void Push(LeaderboardRequest* r) {
    r->next = s_Pending;
    s_Pending = r;
}

double Leaderboard_Create(const char* name, int32_t sortMethod, int32_t displayType) {
    if (!Steam_LoggedOn()) {
        g_DebugConsole->Output("Create leaderboard failed: must be logged on\n");
        return 0;
    }
    uint64_t handle;
    Leaderboard_FindOrCreate(name, sortMethod, displayType, &handle);
    return 1;
}

double Leaderboard_UploadScore(const char* name, int32_t score, int32_t bufferIndex, bool forceUpdate) {
    if (!Steam_LoggedOn()) {
        g_DebugConsole->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    std::vector<int32_t> words;
    if (bufferIndex >= 0) {
        IBuffer* buffer = Buffer_Get(bufferIndex);
        if (!buffer) {
            g_DebugConsole->Output("buffer index %d does not exist - no data will be uploaded\n",
                                   bufferIndex);
        } else if (int32_t n = buffer->position; n > 0) {
            if (n > LEADERBOARD_MAX_DETAILS * 4) {
                g_DebugConsole->Output(
                    "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 "
                    "bytes\n",
                    n);
                n = LEADERBOARD_MAX_DETAILS * 4;
            }
            // Never past the bytes the buffer holds.
            const int32_t copy = std::min(n, buffer->size);
            words.assign(size_t((n + 3) / 4), 0);
            if (copy > 0) std::memcpy(words.data(), buffer->GetData(), size_t(copy));
        }
    }
    uint64_t board;
    const int32_t postId = s_NextPostId;
    if (Leaderboard_Find(name, &board)) {
        Upload(board, forceUpdate ? 2 : 1, score, words.empty() ? nullptr : words.data(),
               int32_t(words.size()), postId);
    } else {
        auto* r = new LeaderboardRequest();
        CopyName(r->name, name);
        r->isPost = 1;
        r->score = score;
        r->postId = postId;
        r->details = std::move(words);
        Push(r);
    }
    ++s_NextPostId;
    return postId;
}

int32_t Leaderboard_DownloadEventCallback(HTTP_REQ_CONTEXT* request, void*, int32_t* map);

double Leaderboard_Download(const char* name, int32_t rangeKind, int32_t start, int32_t end) {
    if (!Steam_LoggedOn()) {
        g_DebugConsole->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    auto* request = new HTTP_REQ_CONTEXT(nullptr, int32_t(sizeof(LeaderboardDownloadResult)),
                                         Leaderboard_DownloadEventCallback, nullptr, nullptr, false);
    const int32_t id = request->id;
    uint64_t board;
    if (Leaderboard_Find(name, &board)) {
        Download(board, id, rangeKind, start, end);
    } else {
        auto* r = new LeaderboardRequest();
        CopyName(r->name, name);
        r->requestId = id;
        r->rangeKind = rangeKind;
        r->rangeStart = start;
        r->rangeEnd = end;
        Push(r);
    }
    return id;
}

// A text with a backslash before every double quote and backslash.
std::string Leaderboard_EscapeName(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out;
}

// The entries as JSON text; each piece is built whole, whatever the length
// of the escaped names.
std::string EntriesText(const LeaderboardDownloadResult& d) {
    std::string text = "{\n\"entries\": [\n";
    for (int32_t i = 0; i < d.count; ++i) {
        const LeaderboardEntry_t& e = d.entries[i];
        text += "{ \"name\":\"" + Leaderboard_EscapeName(Steam_PersonaName(e.user)) +
                "\" , \"score\":" + std::to_string(e.score) + " , \"rank\":" + std::to_string(e.globalRank);
        if (const int32_t words = d.details[i].count; words >= 1) {
            char data[LEADERBOARD_MAX_DETAILS * 4 * 4 / 3 + 8];
            Base64_Encode(reinterpret_cast<const uint8_t*>(d.details[i].words), words * 4, data);
            text += ", \"data\":\"" + std::string(data) + "\" }";
        } else {
            text += " }";
        }
        text += i + 1 < d.count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}

int32_t Leaderboard_DownloadEventCallback(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    const auto* d = reinterpret_cast<const LeaderboardDownloadResult*>(request->data);
    const bool ok = request->httpStatus >= 0 && d;
    char name[LEADERBOARD_NAME_MAX + 1] = {};
    std::string text;
    if (ok) {
        std::memcpy(name, d->name, LEADERBOARD_NAME_MAX);
        text = EntriesText(*d);
    }
    const DsNamedValue entries[] = {
        {"event_type", 0, "leaderboard_download"},
        {"id", double(request->id), nullptr},
        {"status", ok ? 0.0 : -1.0, nullptr},
        {"lb_name", 0, ok ? name : nullptr},
        {"num_entries", ok ? double(d->count) : 0.0, nullptr},
        {"entries", 0, ok ? text.c_str() : nullptr},
    };
    *map = DS_MapCreateWithEntries(6, entries);
    return STEAM_ASYNC_EVENT;
}

bool NotInitialised(RValue* result) {
    if (Steam_IsInitialised() && Stats()) return false;
    Result_Real(result, -1);
    return true;
}

STEAM_BUILTIN(F_SteamCreateLeaderboard) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Leaderboard_Create(name.Get(), ArgInt(args, argc, 1), ArgInt(args, argc, 2)));
}
// Uploads: the buffer (argument 2 when `withBuffer`) and the force flag (the
// last argument when `forced`).
void UploadBuiltin(RValue* result, int32_t argc, RValue* args, bool withBuffer, bool forced) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    const int32_t score = ArgInt(args, argc, 1);
    const int32_t buffer = withBuffer ? ArgInt(args, argc, 2) : -1;
    const bool force = forced && ArgBool(args, argc, withBuffer ? 3 : 2);
    Result_Real(result, Leaderboard_UploadScore(name.Get(), score, buffer, force));
}
STEAM_BUILTIN(F_SteamUploadScore) {
    UploadBuiltin(result, argc, args, false, false);
}
STEAM_BUILTIN(F_SteamUploadScoreExt) {
    UploadBuiltin(result, argc, args, false, true);
}
STEAM_BUILTIN(F_SteamUploadScoreBuffer) {
    UploadBuiltin(result, argc, args, true, false);
}
STEAM_BUILTIN(F_SteamUploadScoreBufferExt) {
    UploadBuiltin(result, argc, args, true, true);
}

void DownloadBuiltin(RValue* result, int32_t argc, RValue* args, int32_t rangeKind) {
    if (NotInitialised(result)) return;
    ArgText name(args, argc, 0);
    const bool ranged = rangeKind != 2;
    Result_Real(result, Leaderboard_Download(name.Get(), rangeKind, ranged ? ArgInt(args, argc, 1) : 0,
                                             ranged ? ArgInt(args, argc, 2) : 0));
}
STEAM_BUILTIN(F_SteamDownloadScores) {
    DownloadBuiltin(result, argc, args, 0);
}
STEAM_BUILTIN(F_SteamDownloadScoresAroundUser) {
    DownloadBuiltin(result, argc, args, 1);
}
STEAM_BUILTIN(F_SteamDownloadFriendsScores) {
    DownloadBuiltin(result, argc, args, 2);
}

const SteamBuiltin LEADERBOARD_BUILTINS[] = {
    {"steam_create_leaderboard", F_SteamCreateLeaderboard, 3},
    {"steam_upload_score", F_SteamUploadScore, 2},
    {"steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3},
    {"steam_download_scores", F_SteamDownloadScores, 3},
    {"steam_download_friends_scores", F_SteamDownloadFriendsScores, 1},
    {"steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3},
    {"steam_upload_score_ext", F_SteamUploadScoreExt, 3},
    {"steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4},
};
}  // namespace

void CLeaderboardFindHandler::OnResult(LeaderboardFindResult_t* result, bool ioFailure) {
    LeaderboardRecord* record = FindRecord(name);
    if (!record) {
        g_DebugConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", name);
    } else if (ioFailure) {
        g_DebugConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", name);
        Issue();
        return;
    } else if (!result->found) {
        g_DebugConsole->Output("Failed to find leaderboard \"%s\"\n", name);
        Leaderboard_DropQueued(name);
        RemoveRecord(record);
    } else {
        g_DebugConsole->Output("found leaderboard: %s\n", name);
        record->handle = result->board;
        record->found = 1;
        Leaderboard_FlushQueue();
    }
    CInFlight<CLeaderboardFindHandler>::Finish(this);
}

void CLeaderboardUploadHandler::OnResult(LeaderboardScoreUploaded_t* result, bool ioFailure) {
    const char* name = BoardName(result->board);
    int32_t success = 0, updated = 0;
    if (ioFailure) {
        g_DebugConsole->Output("IO Error uploading score %d to \"%s\"\n", result->score, name);
    } else if (!result->success) {
        g_DebugConsole->Output("Failed to upload score %d to \"%s\"\n", result->score, name);
    } else {
        success = 1;
        updated = result->scoreChanged ? 1 : 0;
        g_DebugConsole->Output(updated ? "uploaded score %d to lb %s - score was updated\n"
                                       : "uploaded score %d to lb %s - score was not updated\n",
                               result->score, name);
    }
    const DsNamedValue entries[] = {
        {"event_type", 0, "leaderboard_upload"}, {"lb_name", 0, name},
        {"success", double(success), nullptr},   {"updated", double(updated), nullptr},
        {"post_id", double(postId), nullptr},    {"score", double(result->score), nullptr},
    };
    Steam_PostEvent(DS_MapCreateWithEntries(6, entries));
    CInFlight<CLeaderboardUploadHandler>::Finish(this);
}

void CLeaderboardDownloadHandler::OnResult(LeaderboardScoresDownloaded_t* result, bool ioFailure) {
    HttpLockGuard lock;
    HTTP_REQ_CONTEXT* request = Async_FindRequest(requestId);
    if (!request || !request->data) {
        g_DebugConsole->Output("ERROR: failed to identify context for leaderboard download result\n");
    } else if (ioFailure) {
        request->httpStatus = -1;
        g_DebugConsole->Output("Download leaderboard scores: IO Failure\n");
        request->status = ASYNC_COMPLETE;
    } else {
        request->httpStatus = 1;
        auto* d = reinterpret_cast<LeaderboardDownloadResult*>(request->data);
        d->count = std::clamp(result->entryCount, 0, LEADERBOARD_MAX_ENTRIES);
        d->board = result->board;
        const char* name = BoardName(result->board);
        std::strncpy(d->name, name, LEADERBOARD_NAME_MAX);
        g_DebugConsole->Output("got scores for lb:%s %d entries\n", name, d->count);
        for (int32_t i = 0; i < d->count; ++i) {
            Steam_Call<bool>(Stats(), 30, result->entries, i, &d->entries[i], d->details[i].words,
                             LEADERBOARD_MAX_DETAILS);
            d->details[i].count = std::clamp(d->entries[i].details, 0, LEADERBOARD_MAX_DETAILS);
        }
        request->status = ASYNC_COMPLETE;
    }
    CInFlight<CLeaderboardDownloadHandler>::Finish(this);
}

std::span<const SteamBuiltin> Steam_LeaderboardBuiltins() {
    return LEADERBOARD_BUILTINS;
}

void Leaderboard_Init() {
    s_Leaderboards.clear();
    s_Leaderboards.reserve(LEADERBOARD_TABLE_STEP);
    s_Pending = nullptr;
    s_NextPostId = 1;
}

void Leaderboard_Shutdown() {
    CInFlight<CLeaderboardFindHandler>::ReleaseAll();
    CInFlight<CLeaderboardUploadHandler>::ReleaseAll();
    CInFlight<CLeaderboardDownloadHandler>::ReleaseAll();
    s_Leaderboards.clear();
    while (s_Pending) {
        LeaderboardRequest* r = s_Pending;
        s_Pending = r->next;
        delete r;
    }
}
