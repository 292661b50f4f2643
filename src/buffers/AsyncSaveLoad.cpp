#include "buffers/AsyncSaveLoad.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "buffers/Buffer.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "core/NumberCast.h"
#include "files/FileLocations.h"
#include "net/AsyncRequest.h"

namespace {
struct AsyncSaveLoadEntry {
    IBuffer* buffer = nullptr;  // loads only
    std::string file;
    std::vector<uint8_t> data;  // saves: the bytes as they were when asked
    int32_t size = 0;
    int32_t offset = 0;
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncSaveLoadEntry> entries, const std::string& group, bool save,
                                bool fromGroup);
    std::vector<AsyncSaveLoadEntry> entries;
    std::string group;
    bool isSave;
    int32_t success = 1;
    int32_t error = 0;
    bool fromGroup;
    bool done = false;
};

struct GroupState {
    bool open = false;
    std::string name;
    std::vector<AsyncSaveLoadEntry> saves, loads;  // newest first
    std::string subtitle, slotTitle;
    bool showDialog = false;
    int32_t savePadIndex = 0, saveSlotSize = 0, outOfSpaceMessage = 0, accountIndex = -1;
} g_Group;

std::vector<ASYNC_SAVE_LOAD_REQ_CONTEXT*> g_Live;  // requests not yet delivered

int32_t MakeEvent(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(request);
    const DsNamedValue entries[] = {
        {"id", static_cast<double>(r->id), nullptr},
        {"status", static_cast<double>(r->success), nullptr},
        {"error", static_cast<double>(r->error), nullptr},
    };
    *map = DS_MapCreateWithEntries(3, entries);
    return ASYNC_EVENT_SAVE_LOAD;
}

void Forget(HTTP_REQ_CONTEXT* request) {
    for (size_t i = 0; i < g_Live.size(); ++i)
        if (g_Live[i] == request) g_Live.erase(g_Live.begin() + static_cast<long>(i));
}

uint8_t* ReadEither(const std::string& name, int32_t* size) {
    if (File_ExistsInSave(name.c_str())) return File_LoadFromSave(name.c_str(), size);
    return File_LoadFromBundle(name.c_str(), size);
}

void Work(HTTP_REQ_CONTEXT* request) {
    auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(request);
    if (r->done) return;
    for (AsyncSaveLoadEntry& e : r->entries) {
        const std::string grouped = r->group + "/" + e.file;
        if (r->isSave) {
            if (!File_WriteToSave(grouped.c_str(), e.data.data(), static_cast<int32_t>(e.data.size()))) r->success = 0;
            continue;
        }
        int32_t size = 0;
        uint8_t* block = ReadEither(grouped, &size);
        if (!block) block = ReadEither(e.file, &size);
        if (!block || !e.buffer) {
            r->success = 0;
            if (block) Memory_Free(block);
            continue;
        }
        const int32_t count = e.size < 0 || e.size > size ? size : e.size;
        if (Buffer_CopyFromMemory(e.buffer, block, size, 0, count, e.offset, true, false, false) < 0) r->success = 0;
        Memory_Free(block);
    }
    r->done = true;
    r->status = ASYNC_COMPLETE;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncSaveLoadEntry> list, const std::string& name,
                                                         bool save, bool group)
    : HTTP_REQ_CONTEXT(nullptr, 0, MakeEvent, Forget, nullptr, false), entries(std::move(list)), group(name),
      isSave(save), fromGroup(group) {
    poll = Work;
    g_Live.push_back(this);
}

int32_t StartRequest(bool save, const std::string& group, bool fromGroup) {
    std::vector<AsyncSaveLoadEntry> list = save ? std::move(g_Group.saves) : std::move(g_Group.loads);
    g_Group.saves.clear();
    g_Group.loads.clear();
    if (!save) {
        size_t inBundle = 0;
        for (const AsyncSaveLoadEntry& e : list)
            if (File_ExistsInBundle((group + "/" + e.file).c_str()) || File_ExistsInBundle(e.file.c_str())) ++inBundle;
        if (inBundle != 0 && inBundle != list.size()) {
            Error_Runtime("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* r = new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(list), group, save, fromGroup);
    return r->id;
}

// The part of [offset, offset + size) that lies inside the buffer.
void Clamp(const IBuffer* b, int32_t* offset, int32_t* size) {
    if (*offset < 0) *offset = 0;
    if (*offset > b->size) *offset = b->size;
    if (*size < 0 || *size > b->size - *offset) *size = b->size - *offset;
}
}  // namespace

int32_t SaveLoad_Save(IBuffer* buffer, const char* file, int32_t offset, int32_t size) {
    if (!g_Group.loads.empty()) {
        Error_Runtime("mixing async save and loads in the same group");
        return -1;
    }
    AsyncSaveLoadEntry e;
    e.file = file ? file : "";
    // The bytes are taken now, inside the buffer whatever the offset and size.
    Clamp(buffer, &offset, &size);
    e.data.assign(buffer->data + offset, buffer->data + offset + size);
    e.size = size;
    e.offset = offset;
    g_Group.saves.insert(g_Group.saves.begin(), std::move(e));
    if (g_Group.open) return -1;
    return StartRequest(true, "default", false);
}

int32_t SaveLoad_Load(IBuffer* buffer, const char* file, int32_t offset, int32_t size) {
    if (!g_Group.saves.empty()) {
        Error_Runtime("mixing async save and loads in the same group");
        return -1;
    }
    AsyncSaveLoadEntry e;
    e.buffer = buffer;
    e.file = file ? file : "";
    e.size = size;
    e.offset = offset < 0 ? 0 : offset;
    g_Group.loads.insert(g_Group.loads.begin(), std::move(e));
    if (g_Group.open) return -1;
    return StartRequest(false, "default", false);
}

void SaveLoad_GroupBegin(const char* name) {
    if (g_Group.open) {
        Error_Runtime("only one buffer group at a time");
        return;
    }
    const std::string n = name ? name : "";
    if (n.find_first_of(" \t\r\n\\/") != std::string::npos) {
        Error_Runtime("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_Group.open = true;
    g_Group.name = n;
}

int32_t SaveLoad_GroupEnd() {
    if (!g_Group.open) {
        Error_Runtime("no matching buffer_group_begin");
        return -1;
    }
    int32_t id = -1;
    if (!g_Group.loads.empty()) id = StartRequest(false, g_Group.name, true);
    else if (!g_Group.saves.empty()) id = StartRequest(true, g_Group.name, true);
    else Error_Runtime("no content in group to save");
    g_Group.accountIndex = -1;
    g_Group.open = false;
    g_Group.name.clear();
    return id;
}

int32_t SaveLoad_GroupOption(const char* option, double real, const char* text) {
    const std::string o = option ? option : "";
    if (o == "subtitle") {
        g_Group.subtitle = text ? text : "";
        return 1;
    }
    if (o == "slottitle") {
        g_Group.slotTitle = text ? text : "";
        return 1;
    }
    if (o == "showdialog") {
        g_Group.showDialog = real > 0.5;
        return 1;
    }
    if (o == "temprloc") {
        if (text) FileList_Add(&g_SaveDialogFiles, text, false);
        return 0;
    }
    const int32_t v = std::isfinite(real) ? Number_TruncToInt32(real) : 0;
    if (o == "savepadindex") g_Group.savePadIndex = v;
    else if (o == "saveslotsize") g_Group.saveSlotSize = v;
    else if (o == "vita_outofspace_msg") g_Group.outOfSpaceMessage = v;
    else if (o == "accountindex") g_Group.accountIndex = v;
    else DummyConsole().Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", o.c_str());
    return 0;
}

void SaveLoad_Reset() { g_Group = GroupState{}; }

void SaveLoad_ForgetBuffer(IBuffer* buffer) {
    for (AsyncSaveLoadEntry& e : g_Group.loads)
        if (e.buffer == buffer) e.buffer = nullptr;
    for (ASYNC_SAVE_LOAD_REQ_CONTEXT* r : g_Live)
        for (AsyncSaveLoadEntry& e : r->entries)
            if (e.buffer == buffer) e.buffer = nullptr;
}
