#include "files/FileLocations.h"

#include <gtest/gtest.h>

#include "core/Memory.h"
#include "support/FileSandbox.h"
#include "files/FileSystem.h"

namespace {
std::string Bundle(const char* name) {
    char out[2048];
    File_ResolveBundlePath(out, sizeof out, name);
    return out;
}
std::string SavePath(const char* name) {
    char out[2048];
    File_ResolveSavePath(out, sizeof out, name);
    return out;
}
}  // namespace

class FileLocations : public FileSandbox {};

TEST_F(FileLocations, RelativeNamesMapIntoGameDirectoryAndSaveArea) {
    EXPECT_EQ(Bundle("settings.ini"), Game("settings.ini"));
    EXPECT_EQ(SavePath("settings.ini"), Save("settings.ini"));
    EXPECT_EQ(Bundle("a\\b\\c.txt"), Game("a/b/c.txt"));
    EXPECT_EQ(SavePath("./a/../b.txt"), Save("b.txt"));
    EXPECT_EQ(Bundle(nullptr), "");
    EXPECT_EQ(SavePath(nullptr), "");
}

TEST_F(FileLocations, NamesLeavingTheAllowedPlacesAreRefused) {
    for (const char* name : {"../escape.txt", "../../etc/passwd", "/etc/passwd", "..\\..\\x"}) {
        EXPECT_EQ(Bundle(name), "") << name;
        EXPECT_EQ(SavePath(name), "") << name;
    }
    // A sibling whose name only begins like an allowed directory is outside.
    std::string sibling = (root / "savex" / "f").string();
    EXPECT_EQ(SavePath(sibling.c_str()), "");
}

TEST_F(FileLocations, SaveAreaAndGameDirectoryNamesMapToThemselves) {
    EXPECT_EQ(SavePath(Save("x/y.dat").c_str()), Save("x/y.dat"));
    // A full name under the current directory inside the game directory.
    std::filesystem::current_path(root / "game");
    EXPECT_EQ(Bundle(Game("data.txt").c_str()), Game("data.txt"));
}

TEST_F(FileLocations, WorkingDirectoryMapsLikeTheCurrentOne) {
    File_SetWorkingDirectory((root / "work").c_str());
    EXPECT_EQ(Bundle((root / "work" / "f.txt").c_str()), Game("f.txt"));
    EXPECT_EQ(SavePath((root / "work" / "f.txt").c_str()), Save("f.txt"));
}

TEST_F(FileLocations, DialogPicksAndPrefixEntriesLetNamesThrough) {
    const std::string picked = (root / "elsewhere" / "Pick.txt").string();
    std::filesystem::current_path(root / "game");
    EXPECT_EQ(Bundle(picked.c_str()), "");
    FileList_Add(&g_OpenDialogFiles, picked.c_str(), false);
    // Whole-name entries compare ASCII letters without case.
    std::string upper = (root / "elsewhere" / "PICK.TXT").string();
    EXPECT_EQ(Bundle(upper.c_str()), upper);

    const std::string workshop = (root / "workshop").string();
    EXPECT_EQ(SavePath((workshop + "/item/a.bin").c_str()), "");
    FileList_Add(&g_SaveDialogFiles, workshop.c_str(), true);
    EXPECT_EQ(SavePath((workshop + "/item/a.bin").c_str()), workshop + "/item/a.bin");
    EXPECT_TRUE(FileList_ContainsPrefix(g_SaveDialogFiles, (workshop + "/x").c_str()));
    EXPECT_FALSE(FileList_ContainsPrefix(g_OpenDialogFiles, upper.c_str()));
}

TEST_F(FileLocations, ResultThatDoesNotFitIsRefused) {
    char small[8];
    File_ResolveSavePath(small, sizeof small, "settings.ini");
    EXPECT_STREQ(small, "");
    std::string longName(3000, 'a');
    EXPECT_EQ(SavePath(longName.c_str()), "");
}

TEST_F(FileLocations, WholeFileOperations) {
    Write(Game("only.txt"), "bundle");
    int32_t size = -1;
    uint8_t* block = File_LoadFromBundle("only.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "bundle");
    Memory_Free(block);
    EXPECT_TRUE(File_ExistsInBundle("only.txt"));
    EXPECT_FALSE(File_ExistsInSave("only.txt"));
    EXPECT_EQ(File_LoadFromSave("only.txt", &size), nullptr);

    EXPECT_TRUE(File_WriteToSave("deep/er/f.bin", "abc", 3));
    EXPECT_EQ(Read(Save("deep/er/f.bin")), "abc");
    EXPECT_TRUE(File_WriteToSave("deep/er/f.bin", "", 0));
    block = File_LoadFromSave("deep/er/f.bin", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(block[0], 0);
    Memory_Free(block);
    EXPECT_TRUE(File_DeleteInSave("deep/er/f.bin"));
    EXPECT_FALSE(File_DeleteInSave("deep/er/f.bin"));
    EXPECT_FALSE(File_WriteToSave("/etc/forbidden", "x", 1));
    // A directory is not a file to read.
    EXPECT_FALSE(File_ExistsInSave("deep"));
}

TEST_F(FileLocations, NamesDifferingOnlyInCaseFindTheFile) {
    Write(Game("Data/Levels/Floor1.TXT"), "f1");
    EXPECT_TRUE(File_ExistsInBundle("data\\levels\\floor1.txt"));
    int32_t size = 0;
    uint8_t* block = File_LoadFromBundle("DATA/LEVELS/FLOOR1.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 2);
    Memory_Free(block);
    // A write under another case goes to the existing file, not beside it.
    ASSERT_TRUE(File_WriteToSave("Settings.ini", "1", 1));
    ASSERT_TRUE(File_WriteToSave("SETTINGS.INI", "2", 1));
    EXPECT_EQ(Read(Save("Settings.ini")), "2");
    EXPECT_FALSE(Exists(Save("SETTINGS.INI")));
}

TEST(FileLocationsDefaults, SaveAreaFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(File_DefaultSaveArea("Marrowen"), "/data/home/Marrowen/");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(File_DefaultSaveArea("Marrowen"), "/home/p/.local/share/Marrowen/");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
