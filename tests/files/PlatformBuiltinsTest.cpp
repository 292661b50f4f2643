#include "files/PlatformBuiltins.h"

#include <fstream>

#include "support/BuiltinHarness.h"
#include "support/FileSandbox.h"
#include "core/DsGrid.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "gfx/Graphics.h"
#include "files/PlatformServices.h"
#include "platform/Process.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "vm/BuiltinVariable.h"
#include "vm/Constants.h"
#include "vm/Services.h"
#include "vm/Variable.h"

namespace {
std::vector<std::string> s_Opened;
bool s_LauncherWorks = true;
bool FakeLauncher(const std::string& target, const char*) {
    s_Opened.push_back(target);
    return s_LauncherWorks;
}

class PlatformBuiltins : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        saved = g_PlatformLauncher;
        g_PlatformLauncher = FakeLauncher;
        s_Opened.clear();
        s_LauncherWorks = true;
    }
    void TearDown() override {
        g_PlatformLauncher = saved;
        g_GuiLayer = GuiLayerSettings{};
        g_PlatformRunner = PlatformRunnerServices{};
        FileSandbox::TearDown();
    }
    PlatformLauncher saved;
    BuiltinTable table{Platform_RegisterBuiltins};
    ErrorCapture errors;
};
}  // namespace

TEST_F(PlatformBuiltins, UrlsOpenWithTheDesktopHandler) {
    EXPECT_EQ(CallBuiltin("url_open", {S("http://example.org//a\\b")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("url_open_ext", {S("mailto:x@example.org"), S("_blank")}).Real(), 0);
    Write(Save("notes.txt"), "n");
    EXPECT_EQ(CallBuiltin("url_open", {S("notes.txt")}).Real(), 0);
    ASSERT_EQ(s_Opened.size(), 3u);
    EXPECT_EQ(s_Opened[0], "http://example.org/a/b");
    EXPECT_EQ(s_Opened[1], "mailto:x@example.org");
    EXPECT_EQ(s_Opened[2], "file:" + Save("notes.txt"));
    EXPECT_TRUE(errors.Messages().empty());

    EXPECT_EQ(CallBuiltin("url_open", {S("missing.txt")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("url_open", {S("FILE:/etc/passwd")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("url_open", {R(3)}).Real(), 0);
    s_LauncherWorks = false;
    EXPECT_EQ(CallBuiltin("url_open", {S("https://example.org")}).Real(), 1);
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{
                  "Protocol missing from URL. Should start with http, https, mailto etc or "
                  "reference a saved or included file.",
                  "file URI protocol not support.", "Illegal argument type", "Could not launch openUrl"}));
    EXPECT_EQ(s_Opened.size(), 4u);
    EXPECT_EQ(errors.GameEndRequests(), 0);
}

TEST(OpenUrl, SlashesShrinkExceptAfterTheScheme) {
    const std::pair<const char*, const char*> cases[] = {
        {"http:////x", "http://x"},
        {"\\\\server\\share", "/server/share"},
        {"https://a.b//c///d", "https://a.b/c/d"},
        {"", ""},
        {"file://C:\\Game\\x", "file://C:/Game/x"},
    };
    for (const auto& [in, out] : cases) {
        char* t = OpenURL_Normalise(in);
        EXPECT_STREQ(t, out) << in;
        Memory_Free(t);
    }
}

TEST_F(PlatformBuiltins, HashesAndBase64) {
    EXPECT_EQ(CallBuiltin("md5_string_utf8", {S("abc")}).Text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CallBuiltin("sha1_string_utf8", {S("abc")}).Text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(CallBuiltin("md5_string_unicode", {S("abc")}).Text(), "ce1473cf80c6b3fda8e3dfc006adc315");
    EXPECT_EQ(CallBuiltin("sha1_string_unicode", {S("\xC3\xA9")}).Text(),
              "29cb44b6fba6968e58a7088a126fedc445f76645");
    Write(Game("body.bin"), "file body");
    EXPECT_EQ(CallBuiltin("md5_file", {S("body.bin")}).Text(), "c63eceea886927f78a294d09eadfd64c");
    EXPECT_EQ(CallBuiltin("sha1_file", {S("body.bin")}).Text(), "26cab9eb8b2b4f54d2354e549615fb0dcb5403c7");
    Write(Save("body.bin"), "abc");  // the save area's copy wins
    EXPECT_EQ(CallBuiltin("md5_file", {S("body.bin")}).Text(), "900150983cd24fb0d6963f7d28e17f72");
    Result none = CallBuiltin("md5_file", {S("nowhere.bin")});
    EXPECT_TRUE(none.IsString());
    EXPECT_EQ(none.value.str, nullptr);

    EXPECT_EQ(CallBuiltin("base64_encode", {S("hello")}).Text(), "aGVsbG8=");
    EXPECT_EQ(CallBuiltin("base64_decode", {S("aGVsbG8=")}).Text(), "hello");
    EXPECT_EQ(CallBuiltin("base64_decode", {S("aGVs bG8=")}).Text(), "hel");
    EXPECT_EQ(CallBuiltin("base64_decode", {S("AGhp")}).Text(), "");  // ends at the zero byte
}

TEST_F(PlatformBuiltins, GuiSizePauseAndLauncher) {
    g_GraphicsSettings.backBufferWidth = 800;
    g_GraphicsSettings.backBufferHeight = 600;
    static int recomputed;
    recomputed = 0;
    auto savedRecompute = g_GuiLayerChanged;
    g_GuiLayerChanged = [] { ++recomputed; };
    EXPECT_EQ(CallBuiltin("display_get_gui_width").Real(), 800);
    EXPECT_EQ(CallBuiltin("display_set_gui_size", {R(320), R(240)}).Real(), 0);
    EXPECT_EQ(CallBuiltin("display_get_gui_width").Real(), 320);
    EXPECT_EQ(CallBuiltin("display_get_gui_height").Real(), 240);
    CallBuiltin("display_set_gui_maximise", {R(2), R(3)});
    EXPECT_EQ(CallBuiltin("display_get_gui_width").Real(), 800);
    EXPECT_TRUE(g_GuiLayer.maximise);
    EXPECT_EQ(g_GuiLayer.yScale, 3.0f);
    EXPECT_EQ(g_GuiLayer.xOffset, 2147483648.0f);
    EXPECT_EQ(recomputed, 2);
    g_GuiLayerChanged = savedRecompute;

    ConsoleCapture console;
    Platform_Update();
    EXPECT_EQ(CallBuiltin("os_is_paused").Real(), 0);
    Platform_MarkPause();
    Platform_Update();
    EXPECT_EQ(CallBuiltin("os_is_paused").Real(), 1);
    Platform_Update();
    EXPECT_EQ(CallBuiltin("Zuvo_OSPauseEvent").Real(), 0);
    EXPECT_EQ(console.Debug(),
              "Pause event has been registered for this frame\nPause event has been unregistered\n");

    static std::vector<std::string> launched;
    launched.clear();
    g_PlatformRunner.launchGame = [](const char* game, const char* folder, const char*) {
        launched = {game, folder};
    };
    Write(Game("other.win"), "FORM");
    CallBuiltin("zvg_player_run", {S("other.win"), S("other"), R(0), R(0)});
    EXPECT_EQ(launched, (std::vector<std::string>{Game("other.win"), Save("other")}));
    EXPECT_EQ(CallBuiltin("zvg_player_restarted").Real(), 0);
    EXPECT_TRUE(CallBuiltin("zvg_player_launch_args").IsString());
    EXPECT_EQ(CallBuiltin("code_is_compiled").Real(), 1);
    EXPECT_EQ(CallBuiltin("url_get_domain", {R(0)}).Text(), "localhost");
}

namespace {
void Checked(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(r, 1);
}
void Unchecked(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(r, 2);
}
}  // namespace

TEST_F(PlatformBuiltins, ReleaseModeSwitchesTheRoutinesOfItsOwners) {
    Builtin_AddFunction("grid_probe", Checked, 0, 0);
    Platform_AddReleaseModeSwitch("grid_probe", Checked, Unchecked);
    CallBuiltin("tsl_release_mode", {R(1)});
    EXPECT_EQ(CallBuiltin("grid_probe").Real(), 2);
    EXPECT_FALSE(g_DsGridCheckedMode);
    CallBuiltin("tsl_release_mode", {R(0.4)});
    EXPECT_EQ(CallBuiltin("grid_probe").Real(), 1);
    EXPECT_TRUE(g_DsGridCheckedMode);
}

TEST_F(PlatformBuiltins, MachineAnswers) {
    Result info = CallBuiltin("os_get_info");
    CDS_Map* map = DS_MapAt(static_cast<int32_t>(info.Real()));
    ASSERT_NE(map, nullptr);
    std::string id;
    std::ifstream in("/etc/machine-id");
    std::getline(in, id);
    RValue key = S("udid");
    CDS_MapEntry* udid = map->Find(&key);
    Value_Release(&key);
    if (!id.empty()) {
        ASSERT_NE(udid, nullptr);
        EXPECT_STREQ(Value_GetStringText(&udid->value), id.c_str());
    }
    DS_MapDestroy(static_cast<int32_t>(info.Real()));

    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(CallBuiltin("os_get_language").Text(), "de");
    EXPECT_EQ(CallBuiltin("os_get_region").Text(), "AT");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
    const std::pair<const char*, const char*> locales[] = {
        {"da_DK.UTF-8", "da"}, {"nb_NO", "no"}, {"C", "--"}, {"", "--"}, {"EN_us@x", "en"}, {"zz", "--"}};
    for (const auto& [locale, code] : locales)
        EXPECT_STREQ(Platform_LanguageOfLocale(locale), code) << locale;

    EXPECT_GT(CallBuiltin("display_get_dpi_x").Real(), 0);
    EXPECT_GT(Platform_GetOSVersion(), 65536);
    char* report = Platform_GetHardwareReport();
    const std::string text = report;
    Memory_Free(report);
    for (const char* member : {"\"cpu\" : \"", "\"cpuN\" : \"", "\"w64\" : \"64\",", "\"phyM\" : \"0x",
                               "\"ldM\" : \"", "\"mon\" : \""})
        EXPECT_NE(text.find(member), std::string::npos) << member;

    Result position = CallBuiltin("application_get_position");
    EXPECT_EQ(Value_Kind(&position.value), static_cast<uint32_t>(VALUE_ARRAY));
}

TEST(PlatformRegistrars, ConstantsAndReadOnlyVariables) {
    g_GameInfo.version2 = false;
    Platform_RegisterConstants();
    EXPECT_EQ(Constant_Lookup("asset_sprite")->real, 1);
    EXPECT_EQ(Constant_Lookup("os_llvm_linux")->real, 65542);
    EXPECT_EQ(Constant_Lookup("kbv_type_email"), nullptr);
    Constant_FreeAll();
    g_GameInfo.version2 = true;
    Platform_RegisterConstants();
    EXPECT_EQ(Constant_Lookup("kbv_returnkey_done")->real, 9);
    Constant_FreeAll();
    g_GameInfo.version2 = false;

    Builtin_InitVariables();
    Platform_RegisterVariables();
    RValue v = Value_Real(-5);
    ASSERT_TRUE(Variable_GetByIndex(nullptr, Builtin_FindVariable("os_type"), ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.real, 6);
    Variable_GetByIndex(nullptr, Builtin_FindVariable("os_browser"), ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(v.real, -1);
    Builtin_FreeVariables();
}
