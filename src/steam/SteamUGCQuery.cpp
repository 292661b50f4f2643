// Workshop queries and item details. A query is built over a user's lists or
// over all items of an application, narrowed by setters, and sent; its
// answer lists each readable result as an item-details map, and the query is
// released once its event is built. A details request answers with the
// details in the event map itself.
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "steam/SteamWorkshop.h"

namespace {
// Text fields of the library's record are cut at their size, whatever the
// library left in them.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::string(field, n);
}

void Steam_UGC_WriteItemDetails(const SteamUGCDetails_t& d, int32_t map) {
    DS_MapAddInt64(map, "published_file_id", int64_t(d.publishedFileId));
    DS_MapAddReal(map, "result", d.result);
    DS_MapAddReal(map, "file_type", d.fileType);
    DS_MapAddReal(map, "creator_app_id", double(d.creatorAppId));
    DS_MapAddReal(map, "consumer_app_id", double(d.consumerAppId));
    DS_MapAddString(map, "title", FieldText(d.title).c_str());
    DS_MapAddString(map, "description", FieldText(d.description).c_str());
    DS_MapAddInt64(map, "steam_id_owner", int64_t(d.owner));
    DS_MapAddReal(map, "time_created", double(d.timeCreated));
    DS_MapAddReal(map, "time_updated", double(d.timeUpdated));
    DS_MapAddReal(map, "time_added_to_user_list", double(d.timeAddedToUserList));
    DS_MapAddReal(map, "visibility", d.visibility);
    DS_MapAddReal(map, "banned", d.banned ? 1 : 0);
    DS_MapAddReal(map, "accepted_for_use", d.acceptedForUse ? 1 : 0);
    DS_MapAddReal(map, "tags_truncated", d.tagsTruncated ? 1 : 0);
    DS_MapAddString(map, "tags", FieldText(d.tags).c_str());
    DS_MapAddInt64(map, "handle_file", int64_t(d.file));
    DS_MapAddInt64(map, "handle_preview_file", int64_t(d.previewFile));
    DS_MapAddString(map, "filename", FieldText(d.fileName).c_str());
    DS_MapAddReal(map, "file_size", d.fileSize);
    DS_MapAddReal(map, "preview_file_size", d.previewFileSize);
    DS_MapAddString(map, "url", FieldText(d.url).c_str());
    DS_MapAddReal(map, "votes_up", double(d.votesUp));
    DS_MapAddReal(map, "votes_down", double(d.votesDown));
    DS_MapAddReal(map, "score", double(d.score));
    DS_MapAddReal(map, "num_children", double(d.numChildren));
    DS_MapAddReal(map, "account_id_owner", double(int32_t(uint32_t(d.owner))));
}

int32_t QueryEvent(const CWorkshopRequest<SteamUGCQueryCompleted_t>& request,
                   const SteamUGCQueryCompleted_t& r, int32_t code) {
    const int32_t map = Workshop_EventMap(request.requestId, "ugc_query", code,
                                          {{"num_results", double(r.resultsReturned), nullptr},
                                           {"total_matching", double(r.totalMatching), nullptr}});
    DS_MapAddInt64(map, "ugc_query_handle", int64_t(r.query));
    DS_MapAddReal(map, "cached_data", r.cachedData ? 1 : 0);
    void* ugc = Workshop_UGC();
    if (code == 1 && r.resultsReturned && ugc) {
        const int32_t list = DS_ListCreate();
        DS_MapAddList(map, "results_list", list);
        auto* details = new SteamUGCDetails_t();
        for (uint32_t i = 0; i < r.resultsReturned; ++i) {
            if (!Steam_Call<bool>(ugc, 4, r.query, i, details)) continue;
            const int32_t item = DS_MapCreate();
            Steam_UGC_WriteItemDetails(*details, item);
            DS_ListAddMap(list, item);
        }
        delete details;
    }
    if (ugc) Steam_Call<bool>(ugc, 13, r.query);
    return map;
}

int32_t DetailsEvent(const CWorkshopRequest<SteamUGCRequestUGCDetailsResult_t>& request,
                     const SteamUGCRequestUGCDetailsResult_t& r, int32_t code) {
    const int32_t map = Workshop_EventMap(request.requestId, "ugc_item_details", code,
                                          {{"cached_data", r.cachedData ? 1.0 : 0.0, nullptr}});
    if (code == 1) Steam_UGC_WriteItemDetails(r.details, map);
    return map;
}

// The query constructors: int64 -1 without Steam.
bool QueryUnavailable(RValue* result) {
    if (Steam_IsInitialised() && Workshop_UGC()) return false;
    Workshop_ResultInt64(result, -1);
    return true;
}

uint64_t UserQuery(uint32_t account, int32_t list, int32_t match, int32_t sort, uint32_t creator,
                   uint32_t consumer, uint32_t page) {
    return Steam_Call<uint64_t>(Workshop_UGC(), 0, account, list, match, sort, creator, consumer, page);
}
uint64_t AllQuery(int32_t type, int32_t match, uint32_t creator, uint32_t consumer, uint32_t page) {
    return Steam_Call<uint64_t>(Workshop_UGC(), 1, type, match, creator, consumer, page);
}

STEAM_BUILTIN(F_SteamUGCCreateQueryUser) {
    if (QueryUnavailable(result)) return;
    Workshop_ResultInt64(
        result, int64_t(UserQuery(uint32_t(Steam_UserId()), ArgInt(args, argc, 0), ArgInt(args, argc, 1),
                                  ArgInt(args, argc, 2), 0, Steam_AppId(), ArgUInt(args, argc, 3))));
}
STEAM_BUILTIN(F_SteamUGCCreateQueryUserEx) {
    if (QueryUnavailable(result)) return;
    Workshop_ResultInt64(
        result, int64_t(UserQuery(ArgUInt(args, argc, 4), ArgInt(args, argc, 0), ArgInt(args, argc, 1),
                                  ArgInt(args, argc, 2), ArgUInt(args, argc, 5), ArgUInt(args, argc, 6),
                                  ArgUInt(args, argc, 3))));
}
STEAM_BUILTIN(F_SteamUGCCreateQueryAll) {
    if (QueryUnavailable(result)) return;
    Workshop_ResultInt64(result, int64_t(AllQuery(ArgInt(args, argc, 0), ArgInt(args, argc, 1), 0,
                                                  Steam_AppId(), ArgUInt(args, argc, 2))));
}
STEAM_BUILTIN(F_SteamUGCCreateQueryAllEx) {
    if (QueryUnavailable(result)) return;
    Workshop_ResultInt64(
        result, int64_t(AllQuery(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgUInt(args, argc, 3),
                                 ArgUInt(args, argc, 4), ArgUInt(args, argc, 2))));
}

// The query setters: one slot each, with the handle and a text, a flag or a
// count.
enum class SetterValue { TEXT, FLAG, COUNT };
template <int Slot, SetterValue Kind>
STEAM_BUILTIN(F_SteamUGCQuerySet) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = uint64_t(ArgInt64(args, argc, 0));
    bool ok;
    if constexpr (Kind == SetterValue::TEXT) {
        ArgText text(args, argc, 1);
        ok = Steam_Call<bool>(Workshop_UGC(), Slot, handle, text.Get());
    } else if constexpr (Kind == SetterValue::FLAG) {
        ok = Steam_Call<bool>(Workshop_UGC(), Slot, handle, ArgInt(args, argc, 1) != 0);
    } else {
        ok = Steam_Call<bool>(Workshop_UGC(), Slot, handle, ArgUInt(args, argc, 1));
    }
    Result_Real(result, ok ? 1 : 0);
}

STEAM_BUILTIN(F_SteamUGCSendQuery) {
    if (Workshop_Unavailable(result)) return;
    const int32_t id = Steam_TakeRequestId();
    const uint64_t call = Steam_Call<uint64_t>(Workshop_UGC(), 3, uint64_t(ArgInt64(args, argc, 0)));
    Result_Real(result, Workshop_Request<SteamUGCQueryCompleted_t>(id, call, QueryEvent));
}

STEAM_BUILTIN(F_SteamUGCRequestItemDetails) {
    if (Workshop_Unavailable(result)) return;
    const int32_t id = Steam_TakeRequestId();
    const uint64_t call =
        Steam_Call<uint64_t>(Workshop_UGC(), 29, uint64_t(ArgInt64(args, argc, 0)), ArgUInt(args, argc, 1));
    Result_Real(result, Workshop_Request<SteamUGCRequestUGCDetailsResult_t>(id, call, DetailsEvent));
}

using enum SetterValue;
const SteamBuiltin QUERY_BUILTINS[] = {
    {"steam_ugc_request_item_details", F_SteamUGCRequestItemDetails, 2},
    {"steam_ugc_create_query_user", F_SteamUGCCreateQueryUser, 4},
    {"steam_ugc_create_query_user_ex", F_SteamUGCCreateQueryUserEx, 7},
    {"steam_ugc_create_query_all", F_SteamUGCCreateQueryAll, 3},
    {"steam_ugc_create_query_all_ex", F_SteamUGCCreateQueryAllEx, 5},
    {"steam_ugc_query_set_cloud_filename_filter", F_SteamUGCQuerySet<24, TEXT>, 2},
    {"steam_ugc_query_set_match_any_tag", F_SteamUGCQuerySet<25, FLAG>, 2},
    {"steam_ugc_query_set_search_text", F_SteamUGCQuerySet<26, TEXT>, 2},
    {"steam_ugc_query_set_ranked_by_trend_days", F_SteamUGCQuerySet<27, COUNT>, 2},
    {"steam_ugc_query_add_required_tag", F_SteamUGCQuerySet<14, TEXT>, 2},
    {"steam_ugc_query_add_excluded_tag", F_SteamUGCQuerySet<15, TEXT>, 2},
    {"steam_ugc_query_set_return_long_description", F_SteamUGCQuerySet<17, FLAG>, 2},
    {"steam_ugc_query_set_return_total_only", F_SteamUGCQuerySet<21, FLAG>, 2},
    {"steam_ugc_query_set_allow_cached_response", F_SteamUGCQuerySet<23, COUNT>, 2},
    {"steam_ugc_send_query", F_SteamUGCSendQuery, 1},
};
}  // namespace

std::span<const SteamBuiltin> Steam_UGCQueryBuiltins() {
    return QUERY_BUILTINS;
}
