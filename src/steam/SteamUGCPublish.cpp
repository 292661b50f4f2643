// Workshop publishing: creating an item, opening an update of it, setting
// its title, description, visibility, tags, content folder and preview,
// submitting the update and following its upload. Creation and submission
// answer later with a Steam event; the rest answer at once. Update handles
// are Steam's: the glue keeps nothing about updates.
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/Console.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "steam/SteamWorkshop.h"

namespace {
// The tag list record the library takes.
struct SteamParamStringArray_t {
    const char** strings;
    int32_t count;
};

const char* const UPDATE_STATUS_NAMES[] = {"Invalid",          "PreparingConfig",      "PreparingContent",
                                           "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};

uint64_t HandleArg(const RValue* args, int32_t argc) {
    return uint64_t(ArgInt64(args, argc, 0));
}

STEAM_BUILTIN(F_SteamUGCCreateItem) {
    if (Workshop_Unavailable(result)) return;
    const int32_t id = Steam_TakeRequestId();
    const uint64_t call =
        Steam_Call<uint64_t>(Workshop_UGC(), 30, uint32_t(ArgInt(args, argc, 0)), ArgInt(args, argc, 1));
    Result_Real(
        result,
        Workshop_Request<CreateItemResult_t>(id, call, [](const auto& request, const auto& r, int32_t code) {
            const int32_t map = Workshop_EventMap(
                request.requestId, "ugc_create_item", code,
                {{"legal_agreement_required", r.legalAgreementRequired ? 1.0 : 0.0, nullptr}});
            DS_MapAddInt64(map, "published_file_id", int64_t(r.publishedFileId));
            return map;
        }));
}

STEAM_BUILTIN(F_SteamUGCStartItemUpdate) {
    // Without Steam the result is left as the caller gave it.
    if (!Steam_IsInitialised()) return;
    if (!Workshop_UGC()) return Workshop_ResultInt64(result, -1);
    const uint64_t handle = Steam_Call<uint64_t>(Workshop_UGC(), 31, uint32_t(ArgInt(args, argc, 0)),
                                                 uint64_t(ArgInt64(args, argc, 1)));
    Workshop_ResultInt64(result, int64_t(handle));
}

void SetText(RValue* result, int32_t argc, RValue* args, int slot) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    ArgText text(args, argc, 1);
    Result_Real(result, Steam_Call<bool>(Workshop_UGC(), slot, handle, text.Get()) ? 1 : 0);
}
STEAM_BUILTIN(F_SteamUGCSetItemTitle) {
    SetText(result, argc, args, 32);
}
STEAM_BUILTIN(F_SteamUGCSetItemDescription) {
    SetText(result, argc, args, 33);
}

STEAM_BUILTIN(F_SteamUGCSetItemVisibility) {
    if (Workshop_Unavailable(result)) return;
    Result_Real(result,
                Steam_Call<bool>(Workshop_UGC(), 36, HandleArg(args, argc), ArgInt(args, argc, 1)) ? 1 : 0);
}

STEAM_BUILTIN(F_SteamUGCSetItemTags) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    // Only the strings of the array's first row count; anything that is not
    // an array gives no tags.
    std::vector<const char*> tags;
    if (argc > 1 && Value_Kind(&args[1]) == VALUE_ARRAY && args[1].arr && args[1].arr->rowCount > 0) {
        const ArrayRow& row = args[1].arr->rows[0];
        for (int32_t i = 0; i < row.length; ++i)
            if (row.values[i].kind == VALUE_STRING) tags.push_back(Value_GetStringText(&row.values[i]));
    }
    if (tags.empty()) return Result_Real(result, 0);
    SteamParamStringArray_t list{tags.data(), int32_t(tags.size())};
    Result_Real(result, Steam_Call<bool>(Workshop_UGC(), 37, handle, &list) ? 1 : 0);
}

// Hands a found path to the update, saying what was found and the answer.
void SetPath(RValue* result, uint64_t handle, int slot, const char* path, const char* found,
             const char* answer) {
    g_DebugConsole->Output(found, path);
    const bool ok = Steam_Call<bool>(Workshop_UGC(), slot, handle, path);
    g_DebugConsole->Output(answer, ok ? 1 : 0);
    Result_Real(result, ok ? 1 : 0);
}

STEAM_BUILTIN(F_SteamUGCSetItemContent) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    ArgText name(args, argc, 1);
    char path[1024];
    File_ResolveSavePath(path, sizeof path, name.Get());
    if (!*path || !File_IsDirectory(path)) {
        File_ResolveBundlePath(path, sizeof path, name.Get());
        if (!*path || !File_IsDirectory(path)) {
            g_DebugConsole->Output("ERROR:failed to find content directory %s\n", name.Get());
            return Result_Real(result, 0);
        }
    }
    SetPath(result, handle, 38, path, "Found content directory: %s\n", "SetItemContent result=%d\n");
}

STEAM_BUILTIN(F_SteamUGCSetItemPreview) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    ArgText name(args, argc, 1);
    char path[1024];
    if (!Steam_FindLocalFile(name.Get(), path, sizeof path)) {
        g_DebugConsole->Output("ERROR:failed to find preview file %s\n", name.Get());
        return Result_Real(result, 0);
    }
    SetPath(result, handle, 39, path, "found preview file: %s\n", "SetItemPreview result=%d\n");
}

STEAM_BUILTIN(F_SteamUGCSubmitItemUpdate) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    ArgText note(args, argc, 1);
    const int32_t id = Steam_TakeRequestId();
    const uint64_t call = Steam_Call<uint64_t>(Workshop_UGC(), 42, handle, note.Get());
    Result_Real(result, Workshop_Request<SubmitItemUpdateResult_t>(
                            id, call, [](const auto& request, const auto& r, int32_t code) {
                                return Workshop_EventMap(request.requestId, "ugc_update_item", code,
                                                         {{"legal_agreement_required",
                                                           r.legalAgreementRequired ? 1.0 : 0.0, nullptr}});
                            }));
}

STEAM_BUILTIN(F_SteamUGCGetItemUpdateProgress) {
    if (Workshop_Unavailable(result)) return;
    const uint64_t handle = HandleArg(args, argc);
    const int32_t map = ArgInt(args, argc, 1);
    uint64_t processed = 0, total = 0;
    const int32_t status = Steam_Call<int32_t>(Workshop_UGC(), 43, handle, &processed, &total);
    if (map >= 0) {
        DS_MapClear(map);
        DS_MapAddReal(map, "status_code", status);
        DS_MapAddString(map, "status_string",
                        status >= 0 && status <= 5 ? UPDATE_STATUS_NAMES[status] : "unknown");
        DS_MapAddReal(map, "bytes_processed", double(processed));
        DS_MapAddReal(map, "bytes_total", double(total));
    }
    Result_Real(result, 1);
}

const SteamBuiltin PUBLISH_BUILTINS[] = {
    {"steam_ugc_create_item", F_SteamUGCCreateItem, 2},
    {"steam_ugc_start_item_update", F_SteamUGCStartItemUpdate, 2},
    {"steam_ugc_set_item_title", F_SteamUGCSetItemTitle, 2},
    {"steam_ugc_set_item_description", F_SteamUGCSetItemDescription, 2},
    {"steam_ugc_set_item_visibility", F_SteamUGCSetItemVisibility, 2},
    {"steam_ugc_set_item_tags", F_SteamUGCSetItemTags, 2},
    {"steam_ugc_set_item_content", F_SteamUGCSetItemContent, 2},
    {"steam_ugc_set_item_preview", F_SteamUGCSetItemPreview, 2},
    {"steam_ugc_submit_item_update", F_SteamUGCSubmitItemUpdate, 2},
    {"steam_ugc_get_item_update_progress", F_SteamUGCGetItemUpdateProgress, 2},
};
}  // namespace

std::span<const SteamBuiltin> Steam_UGCPublishBuiltins() {
    return PUBLISH_BUILTINS;
}
