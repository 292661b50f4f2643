// Steam cloud files: immediate reads, writes, deletions and queries on the
// remote-storage interface, and two asynchronous flows whose outcome is only
// printed. A share binds a call result that frees itself once its answer is
// printed. A workshop publish first shares the file (and a non-empty
// preview); when every share has answered and none failed it publishes with
// the texts kept from the call; one publish runs at a time.
#include <cstdio>
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "files/FileLocations.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamEvents.h"
#include "steam/SteamServices.h"

class CFileShareResultHandler;
class RemoteStorageCallbacks;

namespace {
struct PublishState {
    CCallResult<RemoteStorageCallbacks, RemoteStoragePublishFileResult_t>* publishResult = nullptr;
    bool publishInProgress = false;
    bool shareFailed = false;
    int32_t pendingShares = 0;
    char* name = nullptr;
    char* preview = nullptr;
    char* title = nullptr;
    char* description = nullptr;
};
PublishState s_Publish;

void* Storage() {
    return g_SteamInterfaces->remoteStorage;
}

void Keep(char** slot, const char* text) {
    if (*slot) Memory_Free(*slot);
    *slot = text ? String_Duplicate(text) : nullptr;
}
}  // namespace

// The publish's own call result: its routine is a member of this class.
class RemoteStorageCallbacks {
public:
    void OnPublishFileResult(RemoteStoragePublishFileResult_t* result, bool ioFailure) {
        if (result->result == 1 && !ioFailure)
            g_DebugConsole->Output("workshop publish success\n");
        else
            g_DebugConsole->Output("Error publishing to workshop - error code %d\n", result->result);
        s_Publish.publishInProgress = false;
    }
};

namespace {
RemoteStorageCallbacks s_PublishCallbacks;
}

class CFileShareResultHandler {
public:
    using Routine = void (CFileShareResultHandler::*)(RemoteStorageFileShareResult_t*, bool);

    void OnFileShareResult(RemoteStorageFileShareResult_t* result, bool ioFailure) {
        if (ioFailure)
            g_DebugConsole->Output("File share failed : IO Failure\n");
        else if (result->result != 1)
            g_DebugConsole->Output("File share failed with error: %d\n", result->result);
        else
            g_DebugConsole->Output("File share success\n");
        CInFlight<CFileShareResultHandler>::Finish(this);
    }

    void OnPublishShareResult(RemoteStorageFileShareResult_t* result, bool ioFailure) {
        if (result->result == 1 && !ioFailure) {
            g_DebugConsole->Output("File share success\n");
        } else {
            if (ioFailure)
                g_DebugConsole->Output("File share failed: IO Failure\n");
            else
                g_DebugConsole->Output("File share failed with error: %d\n", result->result);
            s_Publish.shareFailed = true;
        }
        if (--s_Publish.pendingShares <= 0) {
            if (s_Publish.shareFailed) {
                s_Publish.publishInProgress = false;
            } else if (s_Publish.publishResult) {
                const uint64_t call = Steam_Call<uint64_t>(
                    Storage(), 30, static_cast<const char*>(s_Publish.name),
                    static_cast<const char*>(s_Publish.preview), Steam_AppId(),
                    static_cast<const char*>(s_Publish.title),
                    static_cast<const char*>(s_Publish.description), int32_t(0), int32_t(0), int32_t(0));
                s_Publish.publishResult->Set(call, &s_PublishCallbacks,
                                             &RemoteStorageCallbacks::OnPublishFileResult);
            }
        }
        CInFlight<CFileShareResultHandler>::Finish(this);
    }

    // Shares a cloud file; the handler frees itself when its answer has come.
    static void Start(const char* name, Routine routine) {
        auto* handler = CInFlight<CFileShareResultHandler>::Add(new CFileShareResultHandler());
        handler->callResult.Set(Steam_Call<uint64_t>(Storage(), 7, name), handler, routine);
    }

    CCallResult<CFileShareResultHandler, RemoteStorageFileShareResult_t> callResult;
};

namespace {
void Result_SetNoText(RValue* result) {
    Value_SetStringRecord(result, nullptr);
}

bool Exists(const char* name) {
    return Steam_Call<bool>(Storage(), 13, name);
}

double Steam_FileWrite(const char* name, const void* data, int32_t size) {
    Steam_Call<void>(Storage(), 5, name);
    if (!Steam_Call<bool>(Storage(), 0, name, data, size)) return 0;
    Steam_Call<void>(Storage(), 8, name, int32_t(-1));
    return 1;
}

double Steam_FileWriteFromFile(const char* name, const char* localName) {
    char path[1024];
    if (!Steam_FindLocalFile(localName, path, sizeof path)) {
        g_DebugConsole->Output("Failed to find local file %s\n", localName);
        return 0;
    }
    FILE* f = File_OpenUTF8(path, "rb");
    if (!f) {
        g_DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path);
        return 0;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size < 0 || size > INT32_MAX - 1) {
        std::fclose(f);
        return 0;
    }
    auto* buffer = static_cast<char*>(MEMORY_ALLOC(size_t(size) + 1, false));
    const size_t got = std::fread(buffer, 1, size_t(size), f);
    buffer[got] = 0;
    std::fclose(f);
    const double written = Steam_FileWrite(name, buffer, int32_t(got));
    Memory_Free(buffer);
    return written;
}

// The file's text in a new memory-manager block, or null.
char* Steam_FileRead(const char* name) {
    if (!Exists(name)) {
        g_DebugConsole->Output("File read failed: file does not exist\n");
        return nullptr;
    }
    const int32_t size = Steam_Call<int32_t>(Storage(), 15, name);
    if (size <= 0) return nullptr;
    auto* buffer = static_cast<char*>(MEMORY_ALLOC(size_t(size) + 1, false));
    if (Steam_Call<int32_t>(Storage(), 1, name, static_cast<void*>(buffer), size) != size) {
        Memory_Free(buffer);
        return nullptr;
    }
    buffer[size] = 0;
    return buffer;
}

double Steam_FileShare(const char* name) {
    if (!Steam_LoggedOn()) {
        g_DebugConsole->Output("File share failed: must be logged on\n");
        return 0;
    }
    if (!Exists(name)) {
        g_DebugConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return 0;
    }
    g_DebugConsole->Output("Uploading %s to cloud...\n", name);
    CFileShareResultHandler::Start(name, &CFileShareResultHandler::OnFileShareResult);
    return 1;
}

double Steam_PublishWorkshopFile(const char* name, const char* preview, const char* title,
                                 const char* description) {
    if (s_Publish.publishInProgress) {
        g_DebugConsole->Output("Workshop publish already in progress...\n");
        return 0;
    }
    for (const char* file : {name, preview}) {
        if (file != name && !*file) continue;
        if (!Exists(file)) {
            g_DebugConsole->Output("Write file \"%s\" to remote storage first\n", file);
            return 0;
        }
    }
    if (!Steam_LoggedOn()) {
        g_DebugConsole->Output("Workshop publish error - user must be logged on\n");
        return 0;
    }
    g_DebugConsole->Output("workshop publish - uploading to cloud...\n");
    // The count is set before any share starts: a library that answers
    // within the share call itself still finds the right count.
    s_Publish.pendingShares = *preview ? 2 : 1;
    s_Publish.publishInProgress = true;
    s_Publish.shareFailed = false;
    Keep(&s_Publish.name, name);
    Keep(&s_Publish.preview, preview);
    Keep(&s_Publish.title, title);
    Keep(&s_Publish.description, description);
    CFileShareResultHandler::Start(name, &CFileShareResultHandler::OnPublishShareResult);
    if (*preview) CFileShareResultHandler::Start(preview, &CFileShareResultHandler::OnPublishShareResult);
    return 1;
}

bool Ready(RValue* result) {
    if (Steam_IsInitialised() && Storage()) return true;
    Result_Real(result, -1);
    return false;
}

STEAM_BUILTIN(F_SteamIsCloudEnabledForApp) {
    if (Ready(result)) Result_Real(result, Steam_Call<bool>(Storage(), 22) ? 1 : 0);
}
STEAM_BUILTIN(F_SteamIsCloudEnabledForAccount) {
    if (Ready(result)) Result_Real(result, Steam_Call<bool>(Storage(), 21) ? 1 : 0);
}
STEAM_BUILTIN(F_SteamFilePersisted) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Steam_Call<bool>(Storage(), 14, name.Get()) ? 1 : 0);
}

void Quota(RValue* result, bool total) {
    if (!Ready(result)) return;
    int32_t quotaTotal = 0, quotaFree = 0;
    Steam_Call<bool>(Storage(), 20, &quotaTotal, &quotaFree);
    Result_Real(result, total ? quotaTotal : quotaFree);
}
STEAM_BUILTIN(F_SteamGetQuotaTotal) {
    Quota(result, true);
}
STEAM_BUILTIN(F_SteamGetQuotaFree) {
    Quota(result, false);
}

STEAM_BUILTIN(F_SteamFileWrite) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    ArgText data(args, argc, 1);
    // Never more than the text and its terminating zero: the script's size
    // may be larger than the string it gives.
    const int32_t size = ArgInt(args, argc, 2);
    const int32_t available = int32_t(std::strlen(data.Get()) + 1);
    Result_Real(result, Steam_FileWrite(name.Get(), data.Get(),
                                        size < 0           ? 0
                                        : size > available ? available
                                                           : size));
}

STEAM_BUILTIN(F_SteamFileWriteFile) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    ArgText local(args, argc, 1);
    Result_Real(result, Steam_FileWriteFromFile(name.Get(), local.Get()));
}

STEAM_BUILTIN(F_SteamFileRead) {
    if (!Steam_IsInitialised() || !Storage()) return Result_SetNoText(result);
    ArgText name(args, argc, 0);
    char* text = Steam_FileRead(name.Get());
    if (!text) return Result_SetNoText(result);
    Value_SetString(result, text);
    Memory_Free(text);
}

STEAM_BUILTIN(F_SteamFileDelete) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Steam_Call<bool>(Storage(), 6, name.Get()) ? 1 : 0);
}
STEAM_BUILTIN(F_SteamFileExists) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Exists(name.Get()) ? 1 : 0);
}
STEAM_BUILTIN(F_SteamFileSize) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Steam_Call<int32_t>(Storage(), 15, name.Get()));
}
STEAM_BUILTIN(F_SteamFileShare) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0);
    Result_Real(result, Steam_FileShare(name.Get()));
}
STEAM_BUILTIN(F_SteamPublishWorkshopFile) {
    if (!Ready(result)) return;
    ArgText name(args, argc, 0), preview(args, argc, 1), title(args, argc, 2), description(args, argc, 3);
    Result_Real(result, Steam_PublishWorkshopFile(name.Get(), preview.Get(), title.Get(), description.Get()));
}

const SteamBuiltin STORAGE_BUILTINS[] = {
    {"steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0},
    {"steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0},
    {"steam_file_persisted", F_SteamFilePersisted, 1},
    {"steam_get_quota_total", F_SteamGetQuotaTotal, 0},
    {"steam_get_quota_free", F_SteamGetQuotaFree, 0},
    {"steam_file_write", F_SteamFileWrite, 3},
    {"steam_file_write_file", F_SteamFileWriteFile, 2},
    {"steam_file_read", F_SteamFileRead, 1},
    {"steam_file_delete", F_SteamFileDelete, 1},
    {"steam_file_exists", F_SteamFileExists, 1},
    {"steam_file_size", F_SteamFileSize, 1},
    {"steam_file_share", F_SteamFileShare, 1},
    {"steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4},
};
}  // namespace

std::span<const SteamBuiltin> Steam_RemoteStorageBuiltins() {
    return STORAGE_BUILTINS;
}

void Steam_RemoteStorage_Init() {
    s_Publish.publishInProgress = false;
    s_Publish.publishResult = new CCallResult<RemoteStorageCallbacks, RemoteStoragePublishFileResult_t>();
}

void Steam_RemoteStorage_Shutdown() {
    CInFlight<CFileShareResultHandler>::ReleaseAll();
    delete s_Publish.publishResult;  // unregisters a pending handle
    for (char** text : {&s_Publish.name, &s_Publish.preview, &s_Publish.title, &s_Publish.description})
        Keep(text, nullptr);
    s_Publish = PublishState{};
}
