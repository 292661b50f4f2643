// Workshop items the user subscribes to: subscriptions, install and update
// information, downloads of shared files, and the library's notifications of
// items subscribed, unsubscribed and installed. The folder of every installed
// item the glue hears of is added to the write allow-list, so the game's file
// functions reach the item's files by full path.
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "runner/Runner.h"
#include "steam/SteamWorkshop.h"

namespace {
constexpr uint32_t UGC_STATE_LEGACY = 2;
constexpr uint32_t UGC_STATE_INSTALLED = 4;
constexpr uint32_t UGC_STATE_NEEDS_UPDATE = 8;
constexpr uint32_t UGC_STATE_DOWNLOADING = 16;
constexpr uint32_t UGC_STATE_DOWNLOAD_PENDING = 32;

double Bit(uint32_t state, uint32_t bit) {
    return (state & bit) ? 1 : 0;
}

void Steam_UGC_AddToWhitelist(const char* path, uint32_t state) {
    char* directory = nullptr;
    if (state & UGC_STATE_LEGACY) path = directory = File_GetDirectory(path);
    if (!FileList_ContainsPrefix(g_SaveDialogFiles, path)) {
        g_DebugConsole->Output("Adding Workshop Item to whitelist: %s\n", path);
        FileList_Add(&g_SaveDialogFiles, path, true);
    }
    if (directory) Memory_Free(directory);
}

void Steam_UGC_WhitelistInstalledItem(uint64_t id) {
    const uint32_t state = Steam_Call<uint32_t>(Workshop_UGC(), 52, id);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    if (Steam_Call<bool>(Workshop_UGC(), 53, id, &size, static_cast<char*>(folder), uint32_t(sizeof folder),
                         &stamp)) {
        folder[sizeof folder - 1] = 0;
        Steam_UGC_AddToWhitelist(folder, state);
    }
}

// The ids of the subscribed items (`count` of them at most).
std::vector<uint64_t> SubscribedItems(uint32_t count) {
    std::vector<uint64_t> ids(count);
    if (!count) return ids;
    const uint32_t n = Steam_Call<uint32_t>(Workshop_UGC(), 51, ids.data(), count);
    ids.resize(n < count ? n : count);
    return ids;
}

void PostNotification(const char* eventType, uint64_t id) {
    const DsNamedValue entries[] = {{"event_type", 0, eventType}};
    const int32_t map = DS_MapCreateWithEntries(1, entries);
    DS_MapAddInt64(map, "published_file_id", int64_t(id));
    Steam_PostEvent(map);
}

int32_t SubscribeEvent(const char* type, uint64_t id, int32_t requestId, int32_t code) {
    const int32_t map = Workshop_EventMap(requestId, type, code);
    DS_MapAddInt64(map, "published_file_id", int64_t(id));
    return map;
}

// Subscribing and unsubscribing: the same request with another slot, result
// and event.
template <class Result>
void SubscriptionRequest(RValue* result, int32_t argc, RValue* args, int slot) {
    if (Workshop_Unavailable(result)) return;
    const int32_t id = Steam_TakeRequestId();
    const uint64_t call = Steam_Call<uint64_t>(Workshop_UGC(), slot, uint64_t(ArgInt64(args, argc, 0)));
    Result_Real(
        result, Workshop_Request<Result>(id, call, [](const auto& request, const auto& r, int32_t code) {
            const bool subscribe = std::is_same_v<Result, RemoteStorageSubscribePublishedFileResult_t>;
            return SubscribeEvent(subscribe ? "ugc_subscribe_item" : "ugc_unsubscribe_item",
                                  r.publishedFileId, request.requestId, code);
        }));
}
STEAM_BUILTIN(F_SteamUGCSubscribeItem) {
    SubscriptionRequest<RemoteStorageSubscribePublishedFileResult_t>(result, argc, args, 48);
}
STEAM_BUILTIN(F_SteamUGCUnsubscribeItem) {
    SubscriptionRequest<RemoteStorageUnsubscribePublishedFileResult_t>(result, argc, args, 49);
}

STEAM_BUILTIN(F_SteamUGCNumSubscribedItems) {
    if (Workshop_Unavailable(result)) return;
    Result_Real(result, double(Steam_Call<uint32_t>(Workshop_UGC(), 50)));
}

STEAM_BUILTIN(F_SteamUGCGetSubscribedItems) {
    if (Workshop_Unavailable(result)) return;
    const int32_t list = ArgInt(args, argc, 0);
    if (list < 0) return Result_Real(result, 0);
    DS_ListClear(list);
    const std::vector<uint64_t> ids = SubscribedItems(Steam_Call<uint32_t>(Workshop_UGC(), 50));
    for (uint64_t id : ids) DS_ListAddInt64(list, int64_t(id));
    Result_Real(result, double(ids.size()));
}

STEAM_BUILTIN(F_SteamUGCGetItemInstallInfo) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t id = uint64_t(ArgInt64(args, argc, 0));
    const int32_t map = ArgInt(args, argc, 1);
    const uint32_t state = Steam_Call<uint32_t>(Workshop_UGC(), 52, id);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool ok = Steam_Call<bool>(Workshop_UGC(), 53, id, &size, static_cast<char*>(folder),
                                     uint32_t(sizeof folder), &stamp);
    folder[sizeof folder - 1] = 0;
    if (map >= 0) {
        DS_MapClear(map);
        if (ok) {
            DS_MapAddReal(map, "size_on_disk", double(size));
            DS_MapAddReal(map, "legacy_item", Bit(state, UGC_STATE_LEGACY));
            DS_MapAddString(map, "folder", folder);
        }
    }
    if (ok) Steam_UGC_AddToWhitelist(folder, state);
    Result_Real(result, ok ? 1 : 0);
}

STEAM_BUILTIN(F_SteamUGCGetItemUpdateInfo) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t id = uint64_t(ArgInt64(args, argc, 0));
    const int32_t map = ArgInt(args, argc, 1);
    uint64_t downloaded = 0, total = 0;
    const bool ok = Steam_Call<bool>(Workshop_UGC(), 54, id, &downloaded, &total);
    const uint32_t state = Steam_Call<uint32_t>(Workshop_UGC(), 52, id);
    if (map >= 0) {
        DS_MapClear(map);
        if (ok) {
            DS_MapAddReal(map, "needs_update", Bit(state, UGC_STATE_NEEDS_UPDATE));
            DS_MapAddReal(map, "is_downloading", Bit(state, UGC_STATE_DOWNLOADING));
            DS_MapAddReal(map, "bytes_downloaded", double(downloaded));
            DS_MapAddReal(map, "bytes_total", double(total));
            DS_MapAddReal(map, "is_legacy", Bit(state, UGC_STATE_LEGACY));
            DS_MapAddReal(map, "is_download_pending", Bit(state, UGC_STATE_DOWNLOAD_PENDING));
            DS_MapAddReal(map, "is_installed", Bit(state, UGC_STATE_INSTALLED));
        }
    }
    Result_Real(result, ok ? 1 : 0);
}

STEAM_BUILTIN(F_SteamUGCDownload) {
    if (Workshop_Unavailable(result) || !g_SteamInterfaces->remoteStorage) return Result_Real(result, -1);
    const uint64_t handle = uint64_t(ArgInt64(args, argc, 0));
    ArgText name(args, argc, 1);
    const int32_t id = Steam_TakeRequestId();
    char target[2048];
    std::snprintf(target, sizeof target, "%s%s", File_GetSavePrePend(), name.Get());
    char kept[1024];
    std::snprintf(kept, sizeof kept, "%s", name.Get());
    const uint64_t call = Steam_Call<uint64_t>(g_SteamInterfaces->remoteStorage, 54, handle,
                                               static_cast<const char*>(target), int32_t(0));
    Result_Real(result,
                Workshop_Request<RemoteStorageDownloadUGCResult_t>(
                    id, call,
                    [](const auto& request, const auto& r, int32_t code) {
                        char original[sizeof r.fileName + 1] = {};
                        std::memcpy(original, r.fileName, sizeof r.fileName);
                        const int32_t map = Workshop_EventMap(
                            request.requestId, "ugc_download", code,
                            {{"original_filename", 0, original}, {"dest_filename", 0, request.name.c_str()}});
                        DS_MapAddInt64(map, "ugc_handle", int64_t(r.fileHandle));
                        return map;
                    },
                    kept));
}

const SteamBuiltin UGC_BUILTINS[] = {
    {"steam_ugc_download", F_SteamUGCDownload, 2},
    {"steam_ugc_subscribe_item", F_SteamUGCSubscribeItem, 1},
    {"steam_ugc_unsubscribe_item", F_SteamUGCUnsubscribeItem, 1},
    {"steam_ugc_num_subscribed_items", F_SteamUGCNumSubscribedItems, 0},
    {"steam_ugc_get_subscribed_items", F_SteamUGCGetSubscribedItems, 1},
    {"steam_ugc_get_item_install_info", F_SteamUGCGetItemInstallInfo, 2},
    {"steam_ugc_get_item_update_info", F_SteamUGCGetItemUpdateInfo, 2},
};
}  // namespace

class CUGCCallbacks {
public:
    CUGCCallbacks()
        : subscribed(this, &CUGCCallbacks::OnItemSubscribed),
          unsubscribed(this, &CUGCCallbacks::OnItemUnsubscribed),
          installed(this, &CUGCCallbacks::OnItemInstalled) {}

    void OnItemSubscribed(RemoteStoragePublishedFileSubscribed_t* event) {
        if (event->appId != Steam_AppId()) return;
        g_DebugConsole->Output("Steam UGC - an item was subscribed (%ld)\n",
                               long(uint32_t(event->publishedFileId)));
        PostNotification("ugc_item_subscribed", event->publishedFileId);
    }
    void OnItemUnsubscribed(RemoteStoragePublishedFileUnsubscribed_t* event) {
        if (event->appId != Steam_AppId()) return;
        g_DebugConsole->Output("Steam UGC - an item was unsubscribed (%ld)\n",
                               long(uint32_t(event->publishedFileId)));
        PostNotification("ugc_item_unsubscribed", event->publishedFileId);
    }
    void OnItemInstalled(ItemInstalled_t* event) {
        if (event->appId != Steam_AppId()) return;
        g_DebugConsole->Output("SteamUGC - an item was installed (%x)\n", uint32_t(event->publishedFileId));
        if (Workshop_UGC()) Steam_UGC_WhitelistInstalledItem(event->publishedFileId);
        PostNotification("ugc_item_installed", event->publishedFileId);
    }

    CCallback<CUGCCallbacks, RemoteStoragePublishedFileSubscribed_t, false> subscribed;
    CCallback<CUGCCallbacks, RemoteStoragePublishedFileUnsubscribed_t, false> unsubscribed;
    CCallback<CUGCCallbacks, ItemInstalled_t, false> installed;
};

namespace {
CUGCCallbacks* s_UGCCallbacks = nullptr;
}

int32_t Workshop_EventMap(int32_t requestId, const char* eventType, int32_t code,
                          std::initializer_list<DsNamedValue> more) {
    std::vector<DsNamedValue> entries = {
        {"id", double(requestId), nullptr}, {"event_type", 0, eventType}, {"result", double(code), nullptr}};
    entries.insert(entries.end(), more.begin(), more.end());
    return DS_MapCreateWithEntries(int32_t(entries.size()), entries.data());
}

void Workshop_ResultInt64(RValue* result, int64_t value) {
    Value_Release(result);
    result->i64 = value;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

bool Workshop_Unavailable(RValue* result) {
    if (Steam_IsInitialised() && Workshop_UGC()) return false;
    Result_Real(result, -1);
    return true;
}

std::span<const SteamBuiltin> Steam_UGCBuiltins() {
    return UGC_BUILTINS;
}

void Steam_UGC_Init() {
    s_UGCCallbacks = new CUGCCallbacks();
    if (Steam_LoggedOn())
        g_DebugConsole->Output("Logged in steam user id %ld\n", long(uint32_t(Steam_UserId())));
    if (!Workshop_UGC()) {
        g_DebugConsole->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = Steam_Call<uint32_t>(Workshop_UGC(), 50);
    g_DebugConsole->Output("Found %d subscribed items\n", int32_t(count));
    for (uint64_t id : SubscribedItems(count)) Steam_UGC_WhitelistInstalledItem(id);
}

void Steam_UGC_Shutdown() {
    CInFlight<CWorkshopRequest<RemoteStorageDownloadUGCResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<RemoteStorageSubscribePublishedFileResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<RemoteStorageUnsubscribePublishedFileResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<CreateItemResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<SubmitItemUpdateResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<SteamUGCRequestUGCDetailsResult_t>>::ReleaseAll();
    CInFlight<CWorkshopRequest<SteamUGCQueryCompleted_t>>::ReleaseAll();
    delete s_UGCCallbacks;
    s_UGCCallbacks = nullptr;
}
