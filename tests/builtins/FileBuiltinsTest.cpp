// The binary, text and single-file built-ins and the file system and file
// name built-ins, in a private game directory and save area.
#include <gtest/gtest.h>

#include "builtins/FileFamily.h"
#include "support/BuiltinHarness.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"

namespace {
class FileBuiltinsTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        FileFunctions_Register();
    }
    void TearDown() override {
        FileFunctions_Shutdown();
        Builtin_Clear();
        FileSandbox::TearDown();
    }
    double Call(const char* name, std::vector<RValue> args = {}) { return CallBuiltin(name, std::move(args)).Real(); }
    ErrorCapture errors;
};

TEST_F(FileBuiltinsTest, ThirtyOneFilesOpenAndTheNextIsRefused) {
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(Call("file_bin_open", {S(("f" + std::to_string(i)).c_str()), R(1)}), i);
    EXPECT_EQ(Call("file_bin_open", {S("one-more"), R(1)}), -1);
    EXPECT_EQ(errors.Only(), "Cannot open another file (maximum exceeded).");
}

TEST_F(FileBuiltinsTest, ReadWriteOfAGameFileLandsInTheSaveArea) {
    Write(Game("data.bin"), "ABC");
    const double f = Call("file_bin_open", {S("data.bin"), R(2)});
    EXPECT_EQ(Call("file_bin_read_byte", {R(f)}), 'A');
    Call("file_bin_seek", {R(f), R(3)});
    Call("file_bin_write_byte", {R(f), R(0x144)});  // the low 8 bits
    EXPECT_EQ(Call("file_bin_size", {R(f)}), 4);
    EXPECT_EQ(Call("file_bin_position", {R(f)}), 4);
    Call("file_bin_close", {R(f)});
    EXPECT_EQ(Read(Save("data.bin")), "ABCD");
    EXPECT_EQ(Read(Game("data.bin")), "ABC");
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(FileBuiltinsTest, BinaryModesAndSlotErrors) {
    const double w = Call("file_bin_open", {S("w.bin"), R(1)});
    EXPECT_EQ(Call("file_bin_read_byte", {R(w)}), 0);
    Call("file_bin_write_byte", {R(w), R(7)});
    Call("file_bin_rewrite", {R(w)});
    Call("file_bin_write_byte", {R(w), R(9)});
    Call("file_bin_close", {R(w)});
    EXPECT_EQ(Read(Save("w.bin")), "\x09");
    Call("file_bin_close", {R(w)});
    Call("file_bin_rewrite", {R(40)});
    Call("file_bin_position", {R(0)});
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Error reading byte.", "Trying to close unopened file.",
                                                           "Trying to rewrite unopened file.", "File is not opened."}));
}

TEST_F(FileBuiltinsTest, TextLinesAndLineEnds) {
    Write(Game("t.txt"), "abc\r\n12.5 x\r\n");
    const double f = Call("file_text_open_read", {S("t.txt")});
    ASSERT_GE(f, 1);
    EXPECT_EQ(CallBuiltin("file_text_read_string", {R(f)}).Text(), "abc");
    EXPECT_EQ(Call("file_text_eoln", {R(f)}), 1);
    EXPECT_EQ(CallBuiltin("file_text_readln", {R(f)}).Text(), "\r\n");
    EXPECT_EQ(Call("file_text_read_real", {R(f)}), 12.5);
    EXPECT_EQ(CallBuiltin("file_text_readln", {R(f)}).Text(), " x\r\n");
    EXPECT_EQ(Call("file_text_eof", {R(f)}), 1);
    Call("file_text_close", {R(f)});
    Call("file_text_close", {R(5)});  // a free slot: nothing
    EXPECT_TRUE(errors.Messages().empty());

    const double w = Call("file_text_open_write", {S("out/t.txt")});
    CallBuiltin("file_text_write_string", {R(w), S("a\nb")});
    Call("file_text_write_real", {R(w), R(2.5)});
    Call("file_text_writeln", {R(w)});
    EXPECT_FALSE(Exists(Save("out/t.txt")));  // nothing reaches the disk before close
    Call("file_text_close", {R(w)});
    EXPECT_EQ(Read(Save("out/t.txt")), "a\r\nb2.5 \r\n");

    const double a = Call("file_text_open_append", {S("t.txt")});
    CallBuiltin("file_text_write_string", {R(a), S("more")});
    Call("file_text_close", {R(a)});
    EXPECT_EQ(Read(Save("t.txt")), "abc\r\n12.5 x\r\nmore");
    EXPECT_EQ(Read(Game("t.txt")), "abc\r\n12.5 x\r\n");

    EXPECT_EQ(Call("file_text_open_read", {S("nowhere.txt")}), -1);
    Call("file_text_read_string", {R(a)});
    EXPECT_EQ(errors.Only(), "File is not opened for reading.");
}

TEST_F(FileBuiltinsTest, TextFromStringAndTheSingleFileApi) {
    const double f = Call("file_text_open_from_string", {S("x y\nz")});
    EXPECT_EQ(CallBuiltin("file_text_read_string", {R(f)}).Text(), "x y");
    Call("file_text_close", {R(f)});

    Call("file_open_write", {S("single.txt")});
    CallBuiltin("file_write_string", {S("line")});
    Call("file_write_real", {R(1.5)});
    Call("file_writeln");
    Call("file_close");
    EXPECT_EQ(Read(Save("single.txt")), "line    1.5000\r\n");
    Call("file_open_read", {S("single.txt")});
    EXPECT_EQ(CallBuiltin("file_read_string").Text(), "line    1.5000");
    Call("file_close");
    // Names leave neither the save area nor the game directory.
    Call("file_open_write", {S("../outside.txt")});
    CallBuiltin("file_write_string", {S("x")});
    Call("file_close");
    EXPECT_FALSE(Exists((root / "outside.txt").string()));
}

TEST_F(FileBuiltinsTest, FindingDeletingCopyingAndRenaming) {
    Write(Save("b.sav"), "1");
    Write(Save(".hidden.sav"), "1");
    Write(Game("a.sav"), "2");
    Write(Game("b.sav"), "2");
    std::filesystem::create_directories(Save("dir.sav"));
    std::vector<std::string> names;
    for (std::string n = CallBuiltin("file_find_first", {S("*.sav"), R(0)}).Text(); !n.empty();
         n = CallBuiltin("file_find_next").Text())
        names.push_back(n);
    std::sort(names.begin(), names.begin() + 2);  // the save area's order is the directory's
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.sav", "b.sav", "a.sav"}));
    EXPECT_EQ(CallBuiltin("file_find_first", {S("*.sav"), R(2)}).Text(), ".hidden.sav");
    EXPECT_EQ(CallBuiltin("file_find_next").Text(), "");
    EXPECT_EQ(CallBuiltin("file_find_first", {S("*.sav"), R(16)}).Text(), "dir.sav");
    Call("file_find_close");

    EXPECT_TRUE(CallBuiltin("file_delete", {S("a.sav")}).IsUndefined());
    EXPECT_TRUE(Exists(Game("a.sav")));
    EXPECT_EQ(Call("file_copy", {S("a.sav"), S("copies/a2.sav")}), 0);
    EXPECT_EQ(Read(Save("copies/a2.sav")), "2");
    EXPECT_EQ(Call("file_rename", {S("copies/a2.sav"), S("copies/a3.sav")}), 1);
    EXPECT_EQ(Call("file_exists", {S("copies/a3.sav")}), 1);
    EXPECT_EQ(Call("file_delete", {S("copies/a3.sav")}), 1);
    EXPECT_EQ(Call("file_exists", {S("copies/a3.sav")}), 0);
    EXPECT_EQ(Call("file_copy", {S("none.sav"), S("x.sav")}), -1);
    EXPECT_EQ(Call("directory_create", {S("deep/er")}), 1);
    EXPECT_EQ(Call("directory_exists", {S("deep/er")}), 1);
    Call("directory_destroy", {S("deep")});
    EXPECT_EQ(Call("directory_exists", {S("deep")}), 0);
    EXPECT_EQ(Call("file_attributes", {S("b.sav"), R(0)}), 0x20);
}

TEST_F(FileBuiltinsTest, FileNamesTakenApart) {
    struct Case {
        const char* path;
        const char* ext;
        const char* want;
    } cases[] = {{"a.txt", ".png", "a.png"}, {"a.txt", "png", "apng"}, {"a", "png", "a.png"}, {"a", ".png", "a.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(CallBuiltin("filename_change_ext", {S(c.path), S(c.ext)}).Text(), c.want) << c.path << c.ext;
    EXPECT_EQ(CallBuiltin("filename_path", {S("C:\\d\\f.txt")}).Text(), "C:\\d\\");
    EXPECT_EQ(CallBuiltin("filename_dir", {S("C:\\d\\f.txt")}).Text(), "C:\\d");
    EXPECT_EQ(CallBuiltin("filename_name", {S("C:\\d\\f.txt")}).Text(), "f.txt");
    EXPECT_EQ(CallBuiltin("filename_ext", {S("C:\\d\\f.txt")}).Text(), ".txt");
    EXPECT_EQ(CallBuiltin("parameter_string", {R(-1)}).Text(), "");
    EXPECT_EQ(CallBuiltin("environment_get_variable", {S("MARROWEN_NO_SUCH_VARIABLE")}).Text(), "");
}
}  // namespace
