#include "files/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Memory.h"
#include "files/FileDialogs.h"
#include "support/FileSandbox.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "platform/Process.h"

namespace {
std::string Take(char* text) {
    std::string s = text ? text : "<null>";
    Memory_FreeText(text);
    return s;
}
}  // namespace

TEST(FilePathPieces, Table) {
    EXPECT_EQ(Take(File_GetExtension("archive.tar.gz")), ".gz");
    EXPECT_EQ(Take(File_GetExtension("readme")), "");
    EXPECT_EQ(Take(File_GetExtension("dir.d\\file")), ".d\\file");
    EXPECT_EQ(Take(File_GetDirectory("C:\\a\\b.txt")), "C:\\a");
    EXPECT_EQ(Take(File_GetDirectory("/a/b.txt")), "/a");
    EXPECT_EQ(Take(File_GetDirectory("b.txt")), "");
    EXPECT_EQ(Take(File_GetDirectory("\\b.txt")), "");
    EXPECT_EQ(Take(File_GetName("a/b\\c.txt")), "c.txt");
    EXPECT_EQ(Take(File_GetName("c.txt")), "c.txt");
    EXPECT_EQ(Take(File_GetDrive("C:\\x")), "C:");
    EXPECT_EQ(Take(File_GetDrive("/x")), "");
    char p[] = "abc\\";
    File_StripTrailingBackslash(p);
    EXPECT_STREQ(p, "abc");
    char one[] = "\\";
    File_StripTrailingBackslash(one);
    EXPECT_STREQ(one, "\\");
    EXPECT_TRUE(File_IsDotEntry(".."));
    EXPECT_FALSE(File_IsDotEntry("..."));
}

class FileSystemDisk : public FileSandbox {};

TEST_F(FileSystemDisk, DirectoryTreesAreMadeAndRemoved) {
    std::string tree = (root / "x" / "y" / "z").string() + "\\";
    EXPECT_TRUE(File_CreateDirectoryTree(tree.data()));
    EXPECT_TRUE(File_IsDirectory((root / "x/y/z").c_str()));
    std::string again = (root / "x" / "y" / "z").string();
    EXPECT_TRUE(File_CreateDirectoryTree(again.data()));
    char empty[] = "";
    EXPECT_FALSE(File_CreateDirectoryTree(empty));

    Write((root / "x/y/ro.txt").string(), "r");
    std::filesystem::permissions(root / "x/y/ro.txt", std::filesystem::perms::owner_read);
    std::filesystem::permissions(root / "x/y", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
    EXPECT_TRUE(File_IsFile((root / "x/y/ro.txt").c_str()));
    EXPECT_FALSE(File_IsFile((root / "x/y").c_str()));
    EXPECT_TRUE(File_DeleteDirectoryTree((root / "x").c_str()));
    EXPECT_FALSE(Exists((root / "x").string()));
    EXPECT_FALSE(File_DeleteDirectoryTree((root / "x").c_str()));
}

TEST_F(FileSystemDisk, CurrentAndTempDirectories) {
    EXPECT_EQ(Take(File_GetCurrentDirectory()), (root / "cwd").string());
    setenv("TMPDIR", "/var/tmp/mine", 1);
    File_StartUp();
    EXPECT_EQ(Take(File_GetTempDirectory()), "/var/tmp/mine");
    unsetenv("TMPDIR");
    File_InitTempDirectory();
    EXPECT_FALSE(Take(File_GetTempDirectory()).empty());
}

TEST(FileDialogs, FilterDefaultNameAndExtension) {
    static FileDialogRequest seen;
    static std::string answer;
    static bool accept;
    auto saved = g_FileDialogProvider;
    g_FileDialogProvider = [](const FileDialogRequest& r, std::string* chosen) {
        seen = r;
        seen.defaultName = nullptr;
        answer = r.defaultName;
        if (accept) *chosen = "/picked/file.png";
        return accept;
    };
    accept = false;
    const auto cwd = std::filesystem::current_path();
    std::string longName(300, 'n');
    EXPECT_EQ(Dialog_GetSaveFileName("Images|*.png;*.jpg", longName.c_str(), nullptr, "Save"), nullptr);
    EXPECT_EQ(answer.size(), 259u);
    EXPECT_STREQ(seen.defaultExtension, "png;*.jpg");
    ASSERT_EQ(seen.filters.size(), 1u);
    EXPECT_EQ(seen.filters[0].second, "*.png;*.jpg");
    EXPECT_EQ(std::filesystem::current_path(), cwd);

    accept = true;
    const char* got = Dialog_GetOpenFileName("Just a description", "d.txt", "/start", nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, "/picked/file.png");
    ASSERT_EQ(seen.filters.size(), 1u);
    EXPECT_EQ(seen.filters[0].first, "Just a description");
    EXPECT_EQ(seen.filters[0].second, "");
    EXPECT_EQ(Dialog_DefaultExtension("Text files|*.txt|All files|*.*"), "txt");
    EXPECT_EQ(Dialog_DefaultExtension("nothing"), "");
    EXPECT_EQ(Take(File_ChooseGameFile()), "/picked/file.png");
    g_FileDialogProvider = saved;
}

TEST_F(FileSystemDisk, ProgramsRunWithoutAShellAndDocumentsGoToTheLauncher) {
    static int pumps = 0;
    auto savedPump = g_IoProcessMessages;
    g_IoProcessMessages = [] { ++pumps; };
    // Arguments are words, not shell text: the ";" reaches touch as a name.
    EXPECT_TRUE(Platform_RunProgram("touch", "\"a b\" ;x", (root / "cwd").c_str(), true));
    EXPECT_TRUE(Exists((root / "cwd" / "a b").string()));
    EXPECT_TRUE(Exists((root / "cwd" / ";x").string()));
    EXPECT_TRUE(Platform_RunProgram("sleep", "0.2", nullptr, true));
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(Platform_RunProgram("no-such-program-here", nullptr, nullptr, true));
    EXPECT_FALSE(Platform_RunProgram(nullptr, "x", nullptr, false));
    g_IoProcessMessages = savedPump;

    static std::string opened;
    auto savedLauncher = g_PlatformLauncher;
    g_PlatformLauncher = [](const std::string& target, const char*) {
        opened = target;
        return true;
    };
    EXPECT_TRUE(Platform_ShellExecute("manual.pdf", nullptr, nullptr));
    EXPECT_EQ(opened, "manual.pdf");
    g_PlatformLauncher = savedLauncher;
    EXPECT_EQ(Platform_SplitCommandLine("a \"b c\" d\\\"e"), (std::vector<std::string>{"a", "b c", "d\"e"}));
}
