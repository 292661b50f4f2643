#include "files/IniBuiltins.h"

#include "support/BuiltinHarness.h"
#include "support/FileSandbox.h"
#include "files/IniFile.h"
#include "support/ErrorCapture.h"

namespace {
class IniBuiltins : public FileSandbox {
protected:
    BuiltinTable table{Ini_RegisterBuiltins};
    ErrorCapture errors;
};
}  // namespace

TEST_F(IniBuiltins, SettingsRoundTripThroughTheSaveArea) {
    Write(Game("settings.ini"), "[audio]\nvolume = 0.5 ; shipped default\n");
    CallBuiltin("ini_open", {S("settings.ini")});
    EXPECT_DOUBLE_EQ(CallBuiltin("ini_read_real", {S("audio"), S("volume"), R(1)}).Real(), 0.5);
    EXPECT_DOUBLE_EQ(CallBuiltin("ini_read_real", {S("audio"), S("missing"), R(0.25)}).Real(), 0.25);
    CallBuiltin("ini_write_real", {S("audio"), S("volume"), R(0.75)});
    CallBuiltin("ini_write_string", {S("keys"), S("up"), R(87)});
    EXPECT_EQ(CallBuiltin("ini_read_string", {S("keys"), S("up"), S("")}).Text(), "87");
    EXPECT_EQ(CallBuiltin("ini_close").Text(), "[keys]\r\nup=\"87\"\r\n[audio]\r\nvolume=\"0.750000\"\r\n");
    EXPECT_EQ(Read(Save("settings.ini")), "[keys]\r\nup=\"87\"\r\n[audio]\r\nvolume=\"0.750000\"\r\n");
    EXPECT_EQ(Read(Game("settings.ini")), "[audio]\nvolume = 0.5 ; shipped default\n");

    // The save area's copy now wins over the game directory's.
    CallBuiltin("ini_open", {S("settings.ini")});
    EXPECT_DOUBLE_EQ(CallBuiltin("ini_read_real", {S("audio"), S("volume"), R(1)}).Real(), 0.75);
    CallBuiltin("ini_close");
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(IniBuiltins, QueriesAndDeletionsOnAnInMemoryIni) {
    CallBuiltin("ini_open_from_string", {S("[a]\nx=1\ny=2\n[b]\nz=3\n")});
    EXPECT_EQ(CallBuiltin("ini_key_exists", {S("a"), S("y")}).Real(), 1);
    EXPECT_EQ(CallBuiltin("ini_section_exists", {S("b")}).Real(), 1);
    CallBuiltin("ini_key_delete", {S("a"), S("y")});
    CallBuiltin("ini_section_delete", {S("b")});
    EXPECT_EQ(CallBuiltin("ini_key_exists", {S("a"), S("y")}).Real(), 0);
    EXPECT_EQ(CallBuiltin("ini_section_exists", {S("b")}).Real(), 0);
    // Defaults come back in their text form.
    EXPECT_EQ(CallBuiltin("ini_read_string", {S("a"), S("none"), R(3)}).Text(), "3");
    EXPECT_EQ(CallBuiltin("ini_read_string", {S("a"), S("none"), R(2.5)}).Text(), "2.50");
    // A nameless INI is never written anywhere.
    EXPECT_EQ(CallBuiltin("ini_close").Text(), "[a]\r\nx=\"1\"\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(root / "save"));
}

TEST_F(IniBuiltins, WithoutAnOpenIniEveryAccessReportsAndKeepsItsResult) {
    Result closed = CallBuiltin("ini_close");
    EXPECT_TRUE(closed.IsString());
    EXPECT_EQ(closed.Text(), "");
    EXPECT_TRUE(errors.Messages().empty());

    EXPECT_TRUE(CallBuiltin("ini_read_string", {S("a"), S("b"), S("d")}).IsUndefined());
    EXPECT_DOUBLE_EQ(CallBuiltin("ini_read_real", {S("a"), S("b"), R(4)}).Real(), 4);
    EXPECT_TRUE(CallBuiltin("ini_key_exists", {S("a"), S("b")}).IsUndefined());
    EXPECT_TRUE(CallBuiltin("ini_section_exists", {S("a")}).IsUndefined());
    CallBuiltin("ini_write_string", {S("a"), S("b"), S("c")});
    CallBuiltin("ini_write_real", {S("a"), S("b"), R(1)});
    CallBuiltin("ini_key_delete", {S("a"), S("b")});
    CallBuiltin("ini_section_delete", {S("a")});
    const std::string read = "Trying to read from undefined INI file";
    const std::string change = "Trying to change undefined INI file";
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{read, read, read, read, change, change, change, change}));
    EXPECT_EQ(errors.GameEndRequests(), 0);
}
