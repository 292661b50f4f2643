// A stand-in for the Steam client library, written for the tests from the
// interface the runtime relies on: the exported entry points, the client's
// operations that hand out interfaces by version string, and the operations
// of each interface by position. It keeps a small in-memory world (a user,
// cloud files, leaderboards, statistics, workshop items) and answers every
// asynchronous call at the next SteamAPI_RunCallbacks, the way the real
// service delivers its answers. StandIn_* functions let a test shape the
// world, inject events and read the log of every call made.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StandInApi.h"

namespace {
// The runtime's callback objects, seen from the library: three virtual
// operations in this order, then the flags byte and the callback id.
struct CallbackObject {
    virtual void DispatchResult(void* data, bool ioFailure, uint64_t call) = 0;
    virtual void Dispatch(void* data) = 0;
    virtual int32_t GetEventSize() = 0;
    uint8_t flags;
    int32_t id;
};

struct Pending {
    int32_t id;     // callback id of the record
    uint64_t call;  // 0: a broadcast event
    std::vector<uint8_t> data;
    bool ioFailure;
};

struct Board {
    uint64_t handle;
    std::string name;
    std::vector<StandInEntry> entries;
};

struct World {
    StandInConfig config{};
    std::string log;
    std::map<int32_t, std::vector<CallbackObject*>> callbacks;
    std::map<uint64_t, CallbackObject*> callResults;
    std::deque<Pending> pending;
    uint64_t nextCall = 1000;
    uint64_t nextHandle = 5000;
    std::map<std::string, std::string> files;
    std::vector<Board> boards;
    std::map<std::string, int32_t> statInts;
    std::map<std::string, float> statFloats;
    std::set<std::string> achievements;
    std::set<std::string> failShares;
    std::vector<std::string> tags;
    void (*warningHook)(int32_t, const char*) = nullptr;
    int32_t resetCalls = 0;
};
World* g_World = new World();

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[1024];
    va_list a;
    va_start(a, format);
    std::vsnprintf(line, sizeof line, format, a);
    va_end(a);
    g_World->log += line;
    g_World->log += '\n';
}

template <class T>
uint64_t Answer(int32_t id, const T& record, bool ioFailure = false) {
    const uint64_t call = ++g_World->nextCall;
    Pending p{id, call, std::vector<uint8_t>(sizeof(T)), ioFailure};
    std::memcpy(p.data.data(), &record, sizeof(T));
    g_World->pending.push_back(std::move(p));
    return call;
}

// --- records the library hands over (natural alignment, as the runtime reads them)
struct FindResult {
    uint64_t board;
    uint8_t found;
};
struct ScoreUploaded {
    uint8_t success;
    uint64_t board;
    int32_t score;
    uint8_t changed;
    int32_t rankNew, rankOld;
};
struct ScoresDownloaded {
    uint64_t board;
    uint64_t entries;
    int32_t count;
};
struct ShareResult {
    int32_t result;
    uint64_t handle;
    char name[260];
};
struct PublishResult {
    int32_t result;
    uint64_t id;
    uint8_t legal;
};
struct DownloadResult {
    int32_t result;
    uint64_t handle;
    uint32_t app;
    int32_t size;
    char name[260];
    uint64_t owner;
};
struct SubscribeResult {
    int32_t result;
    uint64_t id;
};
struct CreateResult {
    int32_t result;
    uint64_t id;
    uint8_t legal;
};
struct SubmitResult {
    int32_t result;
    uint8_t legal;
};
struct QueryCompleted {
    uint64_t query;
    int32_t result;
    uint32_t returned;
    uint32_t total;
    uint8_t cached;
};
struct Details {
    uint64_t id;
    int32_t result;
    int32_t fileType;
    uint32_t creator, consumer;
    char title[129];
    char description[8000];
    uint64_t owner;
    uint32_t created, updated, added;
    int32_t visibility;
    uint8_t banned, accepted, truncated;
    char tags[1025];
    uint64_t file, preview;
    char fileName[260];
    int32_t fileSize, previewSize;
    char url[256];
    uint32_t up, down;
    float score;
    uint32_t children;
};
struct DetailsResult {
    Details details;
    uint8_t cached;
};
struct TagList {
    const char** s;
    int32_t n;
};
static_assert(sizeof(ShareResult) == 280 && sizeof(DownloadResult) == 296 && sizeof(Details) == 9776);
static_assert(sizeof(ScoreUploaded) == 32 && sizeof(DetailsResult) == 9784);

// --- interfaces: a table of operations by position; unused positions stop
// the process, so a call to an operation the glue should not use is seen.
using Op = void*;
struct Interface {
    Op* table;
};
[[noreturn]] void Unexpected() {
    std::fprintf(stderr, "stand-in: an operation nobody should call was called\n");
    std::abort();
}
struct Table {
    Op ops[64];
    Table() {
        for (Op& o : ops) o = reinterpret_cast<Op>(&Unexpected);
    }
    template <class F>
    void Set(int slot, F f) {
        ops[slot] = reinterpret_cast<Op>(+f);
    }
};

Table g_User, g_Friends, g_Utils, g_Stats, g_Apps, g_Storage, g_Screenshots, g_UGC, g_Empty, g_Client;
Interface g_Objects[10] = {{g_User.ops},  {g_Friends.ops}, {g_Utils.ops},       {g_Stats.ops},
                           {g_Apps.ops},  {g_Storage.ops}, {g_Screenshots.ops}, {g_UGC.ops},
                           {g_Empty.ops}, {g_Client.ops}};
Interface* const USER = &g_Objects[0];
Interface* const FRIENDS = &g_Objects[1];
Interface* const UTILS = &g_Objects[2];
Interface* const STATS = &g_Objects[3];
Interface* const APPS = &g_Objects[4];
Interface* const STORAGE = &g_Objects[5];
Interface* const SCREENSHOTS = &g_Objects[6];
Interface* const UGC = &g_Objects[7];
Interface* const OTHER = &g_Objects[8];
Interface* const CLIENT = &g_Objects[9];

std::string g_NameBuffer;

Board* BoardByName(const char* name) {
    for (Board& b : g_World->boards)
        if (b.name == name) return &b;
    return nullptr;
}
Board* BoardByHandle(uint64_t handle) {
    for (Board& b : g_World->boards)
        if (b.handle == handle) return &b;
    return nullptr;
}

void FillDetails(Details* d, uint64_t id, int32_t index) {
    std::memset(d, 0, sizeof *d);
    d->id = id;
    d->result = 1;
    d->fileType = 0;
    d->creator = 480;
    d->consumer = 480;
    std::snprintf(d->title, sizeof d->title, "Item %d", index);
    std::snprintf(d->description, sizeof d->description, "About item %d", index);
    d->owner = 0x0110000180000001ull;  // an account id with bit 31 set
    d->created = 4000000000u;
    d->visibility = 2;
    d->accepted = 1;
    std::snprintf(d->tags, sizeof d->tags, "maps,hard");
    d->file = 0x7000000000000001ull;
    d->fileSize = 1234;
    std::snprintf(d->fileName, sizeof d->fileName, "item%d.dat", index);
    std::snprintf(d->url, sizeof d->url, "https://example.invalid/%d", index);
    d->up = 10;
    d->down = 2;
    d->score = 0.5f;
    d->children = 3;
}

void BuildTables() {
    // The client: interfaces by version string; operation 21 takes the
    // warning hook.
    auto withUser = +[](void*, int32_t user, int32_t pipe, const char* version) -> void* {
        Log("client interface %s user=%d pipe=%d", version, user, pipe);
        if (g_World->config.interfacesOffered-- <= 0) return nullptr;
        const std::string v = version;
        if (v == "SteamUser018") return USER;
        if (v == "SteamFriends015") return FRIENDS;
        if (v == "STEAMUSERSTATS_INTERFACE_VERSION011") return STATS;
        if (v == "STEAMAPPS_INTERFACE_VERSION007") return APPS;
        if (v == "STEAMREMOTESTORAGE_INTERFACE_VERSION013") return STORAGE;
        if (v == "STEAMSCREENSHOTS_INTERFACE_VERSION002") return SCREENSHOTS;
        if (v == "STEAMUGC_INTERFACE_VERSION007") return UGC;
        return OTHER;
    };
    for (int slot : {5, 8, 10, 11, 13, 15, 16, 17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 34, 35})
        g_Client.Set(slot, withUser);
    g_Client.Set(9, [](void*, int32_t pipe, const char* version) -> void* {
        Log("client interface %s pipe=%d", version, pipe);
        if (g_World->config.interfacesOffered-- <= 0) return nullptr;
        return UTILS;
    });
    g_Client.Set(21, [](void*, void (*hook)(int32_t, const char*)) {
        Log("client warning hook");
        g_World->warningHook = hook;
    });

    g_User.Set(1, [](void*) -> bool { return g_World->config.loggedOn; });
    g_User.Set(2, [](void*) -> uint64_t { return g_World->config.steamId; });

    g_Friends.Set(0, [](void*) -> const char* { return "Tester"; });
    g_Friends.Set(7, [](void*, uint64_t id) -> const char* {
        g_NameBuffer = id == 77 ? "Quo\"te\\d" : "Player" + std::to_string(id);
        return g_NameBuffer.c_str();
    });
    g_Friends.Set(28, [](void*, const char* dialog) { Log("overlay %s", dialog); });
    g_Friends.Set(29, [](void*, const char* dialog, uint64_t id) {
        Log("overlay user %s %llu", dialog, (unsigned long long)id);
    });
    g_Friends.Set(30, [](void*, const char* url) { Log("overlay browser %s", url); });
    g_Friends.Set(31, [](void*, uint32_t app, int32_t flag) { Log("overlay store %u %d", app, flag); });
    g_Friends.Set(37, [](void*, uint64_t id, bool nameOnly) -> bool { return id == 999 && nameOnly; });

    g_Utils.Set(9, [](void*) -> uint32_t { return g_World->config.appId; });
    g_Utils.Set(17, [](void*) -> bool { return true; });

    g_Apps.Set(4, [](void*) -> const char* { return "english"; });
    g_Apps.Set(5, [](void*) -> const char* { return "english,german"; });

    g_Screenshots.Set(1, [](void*, const char* path, const char* thumb, int32_t w, int32_t h) -> uint32_t {
        Log("screenshot %s %s %d %d", path, thumb ? thumb : "null", w, h);
        return 0xFFFFFFF0u;
    });
    g_Screenshots.Set(3, [](void*, bool hook) { Log("screenshots hooked %d", hook ? 1 : 0); });

    // Statistics and leaderboards.
    g_Stats.Set(0, [](void*) -> bool {
        Log("request stats");
        return true;
    });
    g_Stats.Set(1, [](void*, const char* name, float* out) -> bool {
        auto it = g_World->statFloats.find(name);
        if (it == g_World->statFloats.end()) return false;
        *out = it->second;
        return true;
    });
    g_Stats.Set(2, [](void*, const char* name, int32_t* out) -> bool {
        auto it = g_World->statInts.find(name);
        if (it == g_World->statInts.end()) return false;
        *out = it->second;
        return true;
    });
    g_Stats.Set(3, [](void*, const char* name, float v) -> bool {
        Log("set stat float %s %.9g", name, double(v));
        g_World->statFloats[name] = v;
        return true;
    });
    g_Stats.Set(4, [](void*, const char* name, int32_t v) -> bool {
        Log("set stat int %s %d", name, v);
        if (std::strcmp(name, "refused") == 0) return false;
        g_World->statInts[name] = v;
        return true;
    });
    g_Stats.Set(5, [](void*, const char* name, float count, double length) -> bool {
        Log("set stat rate %s %.9g %.17g", name, double(count), length);
        g_World->statFloats[name] = float(count / length);
        return true;
    });
    g_Stats.Set(6, [](void*, const char* name, bool* out) -> bool {
        if (std::strcmp(name, "unknown") == 0) return false;
        *out = g_World->achievements.count(name) != 0;
        return true;
    });
    g_Stats.Set(7, [](void*, const char* name) -> bool {
        Log("set achievement %s", name);
        g_World->achievements.insert(name);
        return true;
    });
    g_Stats.Set(8, [](void*, const char* name) -> bool {
        Log("clear achievement %s", name);
        return g_World->achievements.erase(name) != 0;
    });
    g_Stats.Set(10, [](void*) -> bool {
        Log("store stats");
        return g_World->config.storeAccepted;
    });
    g_Stats.Set(21, [](void*, bool achievementsToo) -> bool {
        Log("reset stats %d", achievementsToo ? 1 : 0);
        return false;
    });
    g_Stats.Set(22, [](void*, const char* name, int32_t sort, int32_t display) -> uint64_t {
        Log("find or create board %s %d %d", name, sort, display);
        Board* b = BoardByName(name);
        if (!b) {
            g_World->boards.push_back({++g_World->nextHandle, name, {}});
            b = &g_World->boards.back();
        }
        return Answer(1104, FindResult{b->handle, 1}, g_World->config.ioFailures-- > 0);
    });
    g_Stats.Set(23, [](void*, const char* name) -> uint64_t {
        Log("find board %s", name);
        Board* b = BoardByName(name);
        return Answer(1104, FindResult{b ? b->handle : 0, uint8_t(b ? 1 : 0)},
                      g_World->config.ioFailures-- > 0);
    });
    g_Stats.Set(24, [](void*, uint64_t handle) -> const char* {
        Board* b = BoardByHandle(handle);
        return b ? b->name.c_str() : "";
    });
    g_Stats.Set(28, [](void*, uint64_t handle, int32_t kind, int32_t start, int32_t end) -> uint64_t {
        Log("download board %llu %d %d %d", (unsigned long long)handle, kind, start, end);
        Board* b = BoardByHandle(handle);
        const int32_t count = b ? int32_t(b->entries.size()) : 0;
        return Answer(1105, ScoresDownloaded{handle, handle, count});
    });
    g_Stats.Set(
        30, [](void*, uint64_t entries, int32_t index, void* entry, int32_t* details, int32_t max) -> bool {
            Board* b = BoardByHandle(entries);
            if (!b || index < 0 || index >= int32_t(b->entries.size())) return false;
            const StandInEntry& e = b->entries[size_t(index)];
            struct {
                uint64_t user;
                int32_t rank;
                int32_t score;
                int32_t details;
                uint64_t ugc;
            } out{e.user, e.rank, e.score, e.detailCount, 0};
            std::memcpy(entry, &out, sizeof out);
            for (int32_t i = 0; i < e.detailCount && i < max; ++i) details[i] = i + 1;
            return true;
        });
    g_Stats.Set(
        31,
        [](void*, uint64_t handle, int32_t method, int32_t score, const int32_t* words,
           int32_t count) -> uint64_t {
            std::string text;
            for (int32_t i = 0; i < count; ++i) text += " " + std::to_string(words[i]);
            Log("upload %llu method=%d score=%d words=%d%s", (unsigned long long)handle, method, score, count,
                text.c_str());
            return Answer(1106, ScoreUploaded{uint8_t(score >= 0), handle, score, uint8_t(score % 2), 1, 2});
        });

    // Cloud files.
    g_Storage.Set(0, [](void*, const char* name, const void* data, int32_t size) -> bool {
        Log("write %s %d", name, size);
        if (size < 0) return false;
        g_World->files[name] = std::string(static_cast<const char*>(data), size_t(size));
        return true;
    });
    g_Storage.Set(1, [](void*, const char* name, void* out, int32_t size) -> int32_t {
        const std::string& f = g_World->files[name];
        const int32_t n = std::min<int32_t>(size, int32_t(f.size()) - (std::strcmp(name, "short") == 0));
        std::memcpy(out, f.data(), size_t(n));
        return n;
    });
    g_Storage.Set(5, [](void*, const char* name) { Log("before write %s", name); });
    g_Storage.Set(6, [](void*, const char* name) -> bool { return g_World->files.erase(name) != 0; });
    g_Storage.Set(7, [](void*, const char* name) -> uint64_t {
        Log("share %s", name);
        ShareResult r{};
        r.result = g_World->failShares.count(name) ? 2 : 1;
        return Answer(1307, r);
    });
    g_Storage.Set(8, [](void*, const char* name, int32_t v) { Log("after write %s %d", name, v); });
    g_Storage.Set(13, [](void*, const char* name) -> bool { return g_World->files.count(name) != 0; });
    g_Storage.Set(14, [](void*, const char* name) -> bool { return g_World->files.count(name) != 0; });
    g_Storage.Set(15, [](void*, const char* name) -> int32_t {
        auto it = g_World->files.find(name);
        return it == g_World->files.end() ? 0 : int32_t(it->second.size());
    });
    g_Storage.Set(20, [](void*, int32_t* total, int32_t* available) -> bool {
        *total = 1000000;
        *available = 999000;
        return true;
    });
    g_Storage.Set(21, [](void*) -> bool { return true; });
    g_Storage.Set(22, [](void*) -> bool { return false; });
    g_Storage.Set(30,
                  [](void*, const char* name, const char* preview, uint32_t app, const char* title,
                     const char* description, int32_t a, int32_t b, int32_t c) -> uint64_t {
                      Log("publish %s [%s] %u %s %s %d %d %d", name, preview, app, title, description, a, b,
                          c);
                      return Answer(1309, PublishResult{1, 42, 0});
                  });
    g_Storage.Set(54, [](void*, uint64_t handle, const char* path, int32_t priority) -> uint64_t {
        Log("ugc download %llu %s %d", (unsigned long long)handle, path, priority);
        DownloadResult r{};
        r.result = 1;
        r.handle = handle;
        std::snprintf(r.name, sizeof r.name, "shared.dat");
        return Answer(1317, r);
    });

    // Workshop.
    g_UGC.Set(0,
              [](void*, uint32_t account, int32_t list, int32_t match, int32_t sort, uint32_t creator,
                 uint32_t consumer, uint32_t page) -> uint64_t {
                  Log("query user %u %d %d %d %u %u %u", account, list, match, sort, creator, consumer, page);
                  return 0xABCDEF0000000001ull;
              });
    g_UGC.Set(1,
              [](void*, int32_t type, int32_t match, uint32_t creator, uint32_t consumer,
                 uint32_t page) -> uint64_t {
                  Log("query all %d %d %u %u %u", type, match, creator, consumer, page);
                  return 0xABCDEF0000000002ull;
              });
    g_UGC.Set(3, [](void*, uint64_t query) -> uint64_t {
        Log("send query %llx", (unsigned long long)query);
        return Answer(3401, QueryCompleted{query, 1, uint32_t(g_World->config.queryResults),
                                           uint32_t(g_World->config.queryResults + 5), 1});
    });
    g_UGC.Set(4, [](void*, uint64_t, uint32_t index, Details* out) -> bool {
        if (index == 1) return false;  // one result that cannot be read
        FillDetails(out, 100 + index, int32_t(index));
        return true;
    });
    g_UGC.Set(13, [](void*, uint64_t query) -> bool {
        Log("release query %llx", (unsigned long long)query);
        return true;
    });
    for (int slot : {14, 15, 24, 26})
        g_UGC.Set(slot, [](void*, uint64_t, const char* text) -> bool {
            Log("query text %s", text);
            return true;
        });
    for (int slot : {17, 21, 25})
        g_UGC.Set(slot, [](void*, uint64_t, bool flag) -> bool {
            Log("query flag %d", flag ? 1 : 0);
            return flag;
        });
    for (int slot : {23, 27})
        g_UGC.Set(slot, [](void*, uint64_t, uint32_t n) -> bool {
            Log("query count %u", n);
            return true;
        });
    g_UGC.Set(29, [](void*, uint64_t id, uint32_t age) -> uint64_t {
        Log("details %llu %u", (unsigned long long)id, age);
        DetailsResult r{};
        FillDetails(&r.details, id, 0);
        if (id == 404) r.details.result = 9;
        return Answer(3402, r);
    });
    g_UGC.Set(30, [](void*, uint32_t app, int32_t type) -> uint64_t {
        Log("create item %u %d", app, type);
        return Answer(3403, CreateResult{1, 0x8000000000000005ull, 1});
    });
    g_UGC.Set(31, [](void*, uint32_t app, uint64_t id) -> uint64_t {
        Log("start update %u %llu", app, (unsigned long long)id);
        return 0x9000000000000009ull;
    });
    for (int slot : {32, 33, 38, 39})
        g_UGC.Set(slot, [](void*, uint64_t, const char* text) -> bool {
            Log("update text %s", text);
            return true;
        });
    g_UGC.Set(36,
              [](void*, uint64_t, int32_t visibility) -> bool { return visibility >= 0 && visibility <= 2; });
    g_UGC.Set(37, [](void*, uint64_t, const TagList* tags) -> bool {
        std::string all;
        for (int32_t i = 0; i < tags->n; ++i) all += std::string(i ? "," : "") + tags->s[i];
        Log("tags %d %s", tags->n, all.c_str());
        return true;
    });
    g_UGC.Set(42, [](void*, uint64_t, const char* note) -> uint64_t {
        Log("submit %s", note);
        return g_World->config.zeroCallHandles ? 0 : Answer(3404, SubmitResult{2, 0});
    });
    g_UGC.Set(43, [](void*, uint64_t handle, uint64_t* processed, uint64_t* total) -> int32_t {
        *processed = 5000000000ull;
        *total = 6000000000ull;
        return int32_t(handle & 0xFF);
    });
    g_UGC.Set(48, [](void*, uint64_t id) -> uint64_t { return Answer(1313, SubscribeResult{1, id}); });
    g_UGC.Set(49, [](void*, uint64_t id) -> uint64_t { return Answer(1315, SubscribeResult{1, id}, true); });
    g_UGC.Set(50, [](void*) -> uint32_t { return uint32_t(g_World->config.subscribed); });
    g_UGC.Set(51, [](void*, uint64_t* ids, uint32_t capacity) -> uint32_t {
        uint32_t n = 0;
        for (; n < capacity && n < uint32_t(g_World->config.subscribed); ++n)
            ids[n] = 0xF000000000000000ull + n;
        return n;
    });
    g_UGC.Set(
        52, [](void*, uint64_t id) -> uint32_t { return id == 0xF000000000000001ull ? 2 + 4 : 4 + 8 + 32; });
    g_UGC.Set(
        53, [](void*, uint64_t id, uint64_t* size, char* folder, uint32_t capacity, uint32_t* stamp) -> bool {
            if (id == 7) return false;
            *size = 3000000000ull;
            *stamp = 1;
            std::snprintf(folder, capacity, "%s/item%llu%s", g_World->config.workshopRoot,
                          (unsigned long long)(id & 0xFF), id == 0xF000000000000001ull ? "/legacy.bin" : "");
            return true;
        });
    g_UGC.Set(54, [](void*, uint64_t id, uint64_t* done, uint64_t* total) -> bool {
        if (id == 7) return false;
        *done = 10;
        *total = 20;
        return true;
    });
}
}  // namespace

extern "C" {
bool SteamAPI_Init() {
    return SteamAPI_InitSafe();
}
bool SteamAPI_InitSafe() {
    Log("InitSafe");
    return g_World->config.initSucceeds;
}
void* SteamClient() {
    return CLIENT;
}
void SteamAPI_Shutdown() {
    Log("Shutdown");
}
int32_t SteamAPI_GetHSteamUser() {
    return 11;
}
int32_t SteamAPI_GetHSteamPipe() {
    return 22;
}

void SteamAPI_RegisterCallback(void* object, int32_t id) {
    auto* o = static_cast<CallbackObject*>(object);
    Log("register callback %d size=%d", id, o->GetEventSize());
    o->flags |= 1;
    o->id = id;
    g_World->callbacks[id].push_back(o);
}
void SteamAPI_UnregisterCallback(void* object) {
    auto* o = static_cast<CallbackObject*>(object);
    Log("unregister callback %d", o->id);
    o->flags &= uint8_t(~1);
    for (auto& [id, list] : g_World->callbacks) std::erase(list, o);
}
void SteamAPI_RegisterCallResult(void* object, uint64_t call) {
    auto* o = static_cast<CallbackObject*>(object);
    o->flags |= 1;
    g_World->callResults[call] = o;
}
void SteamAPI_UnregisterCallResult(void* object, uint64_t call) {
    auto* o = static_cast<CallbackObject*>(object);
    Log("unregister call result %d", o->id);
    o->flags &= uint8_t(~1);
    auto it = g_World->callResults.find(call);
    if (it != g_World->callResults.end() && it->second == o) g_World->callResults.erase(it);
}

void SteamAPI_RunCallbacks() {
    // Answers queued while these run wait for the next pump.
    std::deque<Pending> now;
    now.swap(g_World->pending);
    for (Pending& p : now) {
        if (p.call == 0) {
            const std::vector<CallbackObject*> list = g_World->callbacks[p.id];
            for (CallbackObject* o : list) {
                if (o->GetEventSize() != int32_t(p.data.size())) Log("size mismatch %d", p.id);
                o->Dispatch(p.data.data());
            }
            continue;
        }
        auto it = g_World->callResults.find(p.call);
        if (it == g_World->callResults.end()) continue;  // nobody waits for it
        CallbackObject* o = it->second;
        g_World->callResults.erase(it);
        o->flags &= uint8_t(~1);
        if (o->id != p.id || o->GetEventSize() != int32_t(p.data.size())) Log("size mismatch %d", p.id);
        o->DispatchResult(p.data.data(), p.ioFailure, p.call);
    }
}

// --- the tests' side
void StandIn_Reset(const StandInConfig* config) {
    delete g_World;
    g_World = new World();
    g_World->config = *config;
    static bool built = false;
    if (!built) BuildTables();
    built = true;
}
const char* StandIn_Log() {
    return g_World->log.c_str();
}
void StandIn_ClearLog() {
    g_World->log.clear();
}
void StandIn_Broadcast(int32_t id, const void* data, int32_t size) {
    Pending p{id, 0, std::vector<uint8_t>(size_t(size)), false};
    std::memcpy(p.data.data(), data, size_t(size));
    g_World->pending.push_back(std::move(p));
}
void StandIn_AddBoard(const char* name, const StandInEntry* entries, int32_t count) {
    g_World->boards.push_back(
        {++g_World->nextHandle, name, std::vector<StandInEntry>(entries, entries + count)});
}
void StandIn_SetStatInt(const char* name, int32_t value) {
    g_World->statInts[name] = value;
}
void StandIn_PutFile(const char* name, const void* data, int32_t size) {
    g_World->files[name] = std::string(static_cast<const char*>(data), size_t(size));
}
const char* StandIn_File(const char* name) {
    auto it = g_World->files.find(name);
    return it == g_World->files.end() ? nullptr : it->second.c_str();
}
void StandIn_FailShare(const char* name) {
    g_World->failShares.insert(name);
}
int32_t StandIn_Registered() {
    int32_t n = 0;
    for (auto& [id, list] : g_World->callbacks) n += int32_t(list.size());
    return n + int32_t(g_World->callResults.size());
}
void StandIn_Warn(const char* text) {
    if (g_World->warningHook) g_World->warningHook(1, text);
}
}
