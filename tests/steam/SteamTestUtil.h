// Running the Steam glue against the stand-in client library: the library is
// loaded by the glue's own binding path, and the test reaches the stand-in's
// control functions through a second handle on the same library. Events the
// glue posts are caught with their map entries as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "StandInApi.h"
#include "builtins/DsBuiltins.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/ValueConvert.h"
#include "net/AsyncRequest.h"
#include "platform/SharedLibrary.h"
#include "runner/GameHeader.h"
#include "steam/SteamApi.h"
#include "support/BuiltinHarness.h"
#include "support/ConsoleCapture.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

// The stand-in's own functions, bound by name.
struct StandInControl {
    decltype(&StandIn_Reset) reset;
    decltype(&StandIn_Log) log;
    decltype(&StandIn_ClearLog) clearLog;
    decltype(&StandIn_Broadcast) broadcast;
    decltype(&StandIn_AddBoard) addBoard;
    decltype(&StandIn_SetStatInt) setStatInt;
    decltype(&StandIn_PutFile) putFile;
    decltype(&StandIn_File) file;
    decltype(&StandIn_FailShare) failShare;
    decltype(&StandIn_Registered) registered;
    decltype(&StandIn_Warn) warn;

    static StandInControl& Get() {
        static StandInControl c = Bind();
        return c;
    }

private:
    static StandInControl Bind() {
        TSharedLibrary* lib = SharedLibrary_Open(STEAM_STANDIN_PATH);
        EXPECT_NE(lib, nullptr) << SharedLibrary_LastError();
        StandInControl c{};
        auto bind = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(SharedLibrary_Find(lib, name));
            EXPECT_NE(slot, nullptr) << name;
        };
        bind(c.reset, "StandIn_Reset");
        bind(c.log, "StandIn_Log");
        bind(c.clearLog, "StandIn_ClearLog");
        bind(c.broadcast, "StandIn_Broadcast");
        bind(c.addBoard, "StandIn_AddBoard");
        bind(c.setStatInt, "StandIn_SetStatInt");
        bind(c.putFile, "StandIn_PutFile");
        bind(c.file, "StandIn_File");
        bind(c.failShare, "StandIn_FailShare");
        bind(c.registered, "StandIn_Registered");
        bind(c.warn, "StandIn_Warn");
        return c;
    }
};

// One caught Steam event: every entry of its map as text (int64 values end
// with "L"; nested lists are kept apart).
struct SteamEvent {
    std::map<std::string, std::string> entries;
    std::vector<std::map<std::string, std::string>> results;  // "results_list"
    std::string operator[](const std::string& key) const {
        auto it = entries.find(key);
        return it == entries.end() ? "<none>" : it->second;
    }
    bool Has(const std::string& key) const { return entries.count(key) != 0; }
};

inline std::map<std::string, std::string> MapEntries(int32_t id) {
    std::map<std::string, std::string> out;
    CDS_Map* map = DS_MapAt(id);
    if (!map) return out;
    for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const char* k = Value_GetStringText(&n->entry.key);
        const RValue& v = n->entry.value;
        std::string text;
        if (Value_Kind(&v) == VALUE_STRING) {
            const char* t = Value_GetStringText(&v);
            text = t ? t : "";
        } else if (Value_Kind(&v) == VALUE_INT64) {
            text = std::to_string(v.i64) + "L";
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", v.real);
            text = buf;
        }
        out[k ? k : ""] = text;
    }
    return out;
}

inline std::vector<SteamEvent>& SteamEvents() {
    static std::vector<SteamEvent> events;
    return events;
}

inline void CatchSteamEvent(int32_t event, int32_t map) {
    EXPECT_EQ(event, 69);
    SteamEvent e;
    e.entries = MapEntries(map);
    if (e.Has("results_list")) {
        CDS_List* list = DS_GetList(int32_t(std::stod(e["results_list"])));
        for (int32_t i = 0; list && i < list->Size(); ++i)
            e.results.push_back(MapEntries(int32_t(list->Get(i)->real)));
    }
    SteamEvents().push_back(e);
}

class SteamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() /
               ("marrowen-steam-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root);
        ExecutablePath() = (root / "marrowen").string();
        g_SteamExecutablePath = [] { return ExecutablePath().c_str(); };
        g_SteamLibraryName = STEAM_STANDIN_PATH;
        SteamEvents().clear();
        g_AsyncPerformEvent = CatchSteamEvent;
    }
    void TearDown() override {
        Steam_Shutdown();
        Steam_ResetFailure();
        Async_DropAll();
        Builtin_Clear();
        DS_DestroyAll();
        g_GameHeader.steamAppId = 0;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Starts Steam as the built-in registration does, with the stand-in
    // shaped by `config`.
    void Start(const StandInConfig& config = StandInConfig{}, int32_t appId = 480) {
        Control().reset(&config);
        g_GameHeader.steamAppId = appId;
        InitSteamFunctions();
    }
    // One step: the library's callbacks, then the asynchronous stage.
    std::vector<SteamEvent> Step() {
        Steam_Tick();
        Async_Dispatch();
        std::vector<SteamEvent> out;
        out.swap(SteamEvents());
        return out;
    }
    static StandInControl& Control() { return StandInControl::Get(); }
    static std::string Log() { return Control().log(); }
    static std::string& ExecutablePath() {
        static std::string path;
        return path;
    }

    std::filesystem::path root;
};
