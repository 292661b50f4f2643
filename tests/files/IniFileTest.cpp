#include "files/IniFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "files/IoHooks.h"
#include "support/ConsoleCapture.h"
#include "support/FileSandbox.h"

namespace {
std::string FlushText(IniFile& ini) {
    char* t = ini.Flush();
    std::string s = t;
    Memory_Free(t);
    return s;
}

std::string Value(const IniFile& ini, const char* section, const char* key) {
    const char* v = ini.ReadString(section, key, nullptr);
    return v ? v : "<missing>";
}

IniFile* Parse(const std::string& text) {
    auto* ini = new IniFile();
    ini->LoadFromString(text.c_str());
    return ini;
}
}  // namespace

TEST(IniFileParse, LaterDuplicateWinsAndWritesBackReversed) {
    std::unique_ptr<IniFile> ini(Parse("[a]\r\nx=1\r\nx=2\r\n[b]\r\ny=3\r\n"));
    EXPECT_EQ(Value(*ini, "a", "x"), "2");
    EXPECT_EQ(FlushText(*ini), "[b]\r\ny=\"3\"\r\n[a]\r\nx=\"2\"\r\nx=\"1\"\r\n");
    EXPECT_EQ(ini->TextLength(), static_cast<int32_t>(FlushText(*ini).size()));
}

TEST(IniFileParse, TableOfLineForms) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Bare LF line ends and a comment line between sections.
        {"[a]\n; note\n[b]\nk=v\n", "b", "k", "v"},
        {"[a]\n; note\n[b]\nk=v\n", "a", "k", "<missing>"},
        // Keys before the first header are ignored.
        {"k=1\n[s]\nj=2\n", "s", "k", "<missing>"},
        {"k=1\n[s]\nj=2\n", "s", "j", "2"},
        // A key with nothing after "=" on its line is dropped.
        {"[s]\nk=\nj=1\n", "s", "k", "<missing>"},
        {"[s]\nk=\nj=1\n", "s", "j", "1"},
        // ... but an "=" that is the last byte keeps its key, empty.
        {"[s]\nk=", "s", "k", ""},
        {"[s]\nk=\"\"\n", "s", "k", ""},
        // Trailing blanks and an inline comment go; inner blanks stay.
        {"[s]\nk =  a b  ; c\n", "s", "k", "a b"},
        // Quoted values keep everything; text after the closing quote goes.
        {"[s]\nk=' a;b ' rest\n", "s", "k", " a;b "},
        // An unterminated quote runs to the end of the line.
        {"[s]\nk=\"abc\nj=2\n", "s", "k", "abc"},
        // Blanks inside the brackets stay part of the name.
        {"[ s ]\nk=1\n", " s ", "k", "1"},
        {"[ s ]\nk=1\n", "s", "k", "<missing>"},
        // Names are case-sensitive.
        {"[s]\nKey=1\n", "s", "key", "<missing>"},
        // A byte order mark is skipped.
        {"\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
        // A junk line swallows the text up to the next "=".
        {"[s]\r\njunk line\r\nk=v\r\n", "s", "junk line\r\nk", "v"},
        // An unclosed "[" ends the parse.
        {"[s]\nk=1\n[t\nj=2\n", "s", "k", "1"},
        {"[s]\nk=1\n[t\nj=2\n", "t", "j", "<missing>"},
        // A value line with CR LF keeps no CR.
        {"[s]\r\nk=v\r\n", "s", "k", "v"},
        // "=" at the start of a line gives the empty name.
        {"[s]\n=v\n", "s", "", "v"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IniFile> ini(Parse(c.text));
        EXPECT_EQ(Value(*ini, c.section, c.key), c.expected) << "text: " << c.text;
    }
}

TEST(IniFileParse, EmptyAndGarbageInput) {
    for (std::string text : {std::string(), std::string("no sections at all"), std::string("[", 1),
                             std::string("\0\0[\0]\0=\0", 9), std::string(3, '\xEF')}) {
        std::unique_ptr<IniFile> ini(Parse(text));
        char* t = ini->Flush();
        Memory_Free(t);
    }
}

TEST(IniFileEdit, SetDeleteAndSystemCommand) {
    IniFile ini;
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_TRUE(ini.SetValue("s", "a", "1"));
    EXPECT_TRUE(ini.SetValue("s", "b", nullptr));
    EXPECT_EQ(Value(ini, "s", "b"), "");
    EXPECT_FALSE(ini.SetValue(nullptr, "b", "x"));
    EXPECT_TRUE(ini.SetValue("SYSTEM_COMMAND", "OTHER", "x"));
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
    EXPECT_TRUE(ini.DeleteKey("s", "a"));
    EXPECT_FALSE(ini.DeleteKey("s", "a"));
    EXPECT_EQ(ini.ReadInt("s", "a", 42), 42);
    EXPECT_TRUE(ini.DeleteSection("s"));
    EXPECT_FALSE(ini.DeleteSection("s"));
    EXPECT_EQ(FlushText(ini), "");
}

TEST(IniFileEdit, QuotedWriteKeepsBlanksAndCommentCharactersAcrossRoundTrip) {
    IniFile ini;
    ini.SetValue("s", "k", "  a#b;c  ");
    std::string text = FlushText(ini);
    std::unique_ptr<IniFile> back(Parse(text));
    EXPECT_EQ(Value(*back, "s", "k"), "  a#b;c  ");
}

class IniFileDisk : public FileSandbox {};

TEST_F(IniFileDisk, SettingsRoadReadsGameDirectoryAndWritesSaveArea) {
    Write(Game("settings.ini"), "[audio]\nvolume=0.5\n");
    Ini_Open("settings.ini");
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "volume", 1.0), 0.5);
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "missing", 7.0), 7.0);
    Ini_WriteReal("audio", "music", 0.25);
    Memory_Free(Ini_Close());
    EXPECT_EQ(Read(Save("settings.ini")), "[audio]\r\nmusic=\"0.250000\"\r\nvolume=\"0.5\"\r\n");
    EXPECT_EQ(Read(Game("settings.ini")), "[audio]\nvolume=0.5\n");

    // The save area's copy now wins over the game directory's.
    Ini_Open("settings.ini");
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "music", 0.0), 0.25);
    char* text = Ini_Close();
    Memory_Free(text);
}

TEST_F(IniFileDisk, UnchangedIniIsNotWrittenButRewritingTheSameValueIs) {
    Ini_Open("a.ini");
    Memory_Free(Ini_Close());
    EXPECT_FALSE(Exists(Save("a.ini")));
    Ini_Open("a.ini");
    g_CurrentIni->SetValue("s", "k", "v");
    Memory_Free(Ini_Close());
    std::filesystem::remove(Save("a.ini"));
    Ini_Open("a.ini");  // read from nowhere: empty
    g_CurrentIni->SetValue("s", "k", "v");
    g_CurrentIni->SetValue("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW");
    EXPECT_EQ(Read(Save("a.ini")), "[s]\r\nk=\"v\"\r\n");
    Memory_Free(Ini_Close());
}

TEST_F(IniFileDisk, SubdirectoriesAndBackslashNamesAreCreatedInTheSaveArea) {
    Ini_Open("cfg\\player\\keys.ini");
    g_CurrentIni->SetValue("k", "up", "87");
    Memory_Free(Ini_Close());
    EXPECT_EQ(Read(Save("cfg/player/keys.ini")), "[k]\r\nup=\"87\"\r\n");
    EXPECT_FALSE(Exists((root / "cwd" / "cfg").string()));
}

TEST_F(IniFileDisk, NoCurrentIniReportsAndReturnsDefaults) {
    static std::vector<std::string> reports;
    reports.clear();
    auto saved = g_IoReportError;
    g_IoReportError = [](const char* m, bool fatal) {
        EXPECT_FALSE(fatal);
        reports.push_back(m);
    };
    EXPECT_EQ(Ini_Close(), nullptr);
    EXPECT_DOUBLE_EQ(Ini_ReadReal("a", "b", 3.5), 3.5);
    Ini_WriteReal("a", "b", 1.0);
    g_IoReportError = saved;
    EXPECT_EQ(reports, (std::vector<std::string>{"Trying to read from undefined INI file",
                                                 "Trying to change undefined INI file"}));
}

// A write that fails part-way (here the disk refuses bytes past 64) leaves
// the old file whole and no temporary file behind.
TEST_F(IniFileDisk, FailedWriteLeavesTheOldFileWhole) {
    const std::string old = "[audio]\r\nvolume=\"0.5\"\r\n";
    Write(Save("settings.ini"), old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        Ini_Open("settings.ini");
        for (int i = 0; i < 100; ++i) Ini_WriteReal("audio", ("key" + std::to_string(i)).c_str(), i);
        Memory_Free(Ini_Close());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(Save("settings.ini")), old);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "save")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);

    // Without the limit the same write replaces the file.
    Ini_Open("settings.ini");
    Ini_WriteReal("audio", "volume", 1);
    Memory_Free(Ini_Close());
    EXPECT_EQ(Read(Save("settings.ini")), "[audio]\r\nvolume=\"1.000000\"\r\n");
}

TEST_F(IniFileDisk, RefusedNameStaysEmptyAndWritesNothing) {
    Ini_Open("/definitely/outside/x.ini");
    g_CurrentIni->SetValue("s", "k", "v");
    Memory_Free(Ini_Close());
    EXPECT_FALSE(Exists("/definitely/outside/x.ini"));
}

// The settings road as a game walks it many times a second: a close that
// would leave the file's bytes as they are writes nothing, and an open of a
// file unchanged on disk (size and modification time) takes the parsed form
// kept at the last close instead of reading the file.
TEST_F(IniFileDisk, UnchangedBytesAreNotWrittenAndAnUnchangedFileIsNotReadAgain) {
    namespace fs = std::filesystem;
    const std::string path = Save("settings.ini");
    Write(path, "[audio]\r\nmusic=\"1\"\r\nsound=\"1\"\r\n[controls]\r\nup=\"87\"\r\n");
    auto save = [](const char* music) {
        Ini_Open("settings.ini");
        g_CurrentIni->SetValue("controls", "up", "87");
        g_CurrentIni->SetValue("audio", "music", music);
        Memory_Free(Ini_Close());
    };
    // Every write replaces the file by a new one.
    auto inode = [&] {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    save("1");  // the first write after a read lays the records out in list order
    const std::string settled = Read(path);
    const auto written = inode();
    for (int i = 0; i < 3; ++i) {
        save("1");
        EXPECT_EQ(inode(), written) << "rewritten on save " << i;
        EXPECT_EQ(Read(path), settled);
    }
    save("0");
    EXPECT_NE(inode(), written);
    EXPECT_NE(Read(path).find("music=\"0\""), std::string::npos);

    // Another writer's change of the same size under the same time goes
    // unseen; one that moves the time is read.
    std::string other = Read(path);
    other.replace(other.find("music=\"0\""), 9, "music=\"5\"");
    const auto when = fs::last_write_time(path);
    Write(path, other);
    fs::last_write_time(path, when);
    Ini_Open("settings.ini");
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "music", -1), 0);
    Memory_Free(Ini_Close());
    fs::last_write_time(path, when + std::chrono::seconds(1));
    Ini_Open("settings.ini");
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "music", -1), 5);
    Memory_Free(Ini_Close());
}

// A file too large to be a settings file, or one that is not text, reads as
// empty; the save area's damaged copy is kept aside once, a clean file is
// written at the close, and the console says so once.
TEST_F(IniFileDisk, ADamagedFileIsKeptAsideOnceAndReplacedByACleanOne) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"larger than 1 MB", "[audio]\nmusic=1\n" + std::string((1 << 20) + 1, 'x')},
        {"not text", std::string("[audio]\nmusic=1\n\0\x01\x7f\xff", 20)},
    };
    const std::string path = Save("settings.ini"), aside = path + ".bad";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(aside);
        Write(path, c.bytes);
        ConsoleCapture console;
        for (int second = 0; second < 2; ++second) {
            Ini_Open("settings.ini");
            EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "music", 7), 7);
            Ini_WriteReal("audio", "sound", 1);
            Memory_Free(Ini_Close());
            EXPECT_EQ(Read(path), "[audio]\r\nsound=\"1.000000\"\r\n");
            EXPECT_EQ(Read(aside), c.bytes);
        }
        EXPECT_EQ(console.Output(), std::string("settings.ini is damaged (") + c.what +
                                        "): the defaults are used, the file is kept as " + aside + "\n");
    }
    // A later damaged file leaves the first one kept.
    Write(path, cases[0].bytes);
    Ini_Open("settings.ini");
    Memory_Free(Ini_Close());
    EXPECT_EQ(Read(aside), cases[1].bytes);
    EXPECT_EQ(Read(path), "");
}

// A save area that cannot be written: the game goes on with its settings in
// memory, and the console names the file and the reason once.
TEST_F(IniFileDisk, AnUnwritableSaveAreaIsToldOnce) {
    Write((root / "blocked").string(), "a file where the save folder should be");
    File_SetSaveArea((root / "blocked").c_str());
    ConsoleCapture console;
    for (int i = 0; i < 3; ++i) {
        Ini_Open("settings.ini");
        Ini_WriteReal("audio", "music", i);
        Memory_Free(Ini_Close());
    }
    Ini_Open("settings.ini");
    EXPECT_DOUBLE_EQ(Ini_ReadReal("audio", "music", -1), 2);
    Memory_Free(Ini_Close());
    EXPECT_EQ(console.Output(),
              "Could not write settings.ini (" + (root / "blocked" / "settings.ini").string() + "): Not a directory\n");
}

TEST(OptionsWindows, CommandLineWinsOverTheFile) {
    std::unique_ptr<IniFile> ini(Parse(
        "[Windows]\nCreateTexturesOnDemand=1\nVertexBufferMethod=2\nAlternateSyncMethod=1\nSleepMargin=-4\n"));
    WindowsSettings s;
    Options_ReadWindowsSettings(ini.get(), &s);
    EXPECT_TRUE(s.createTexturesOnDemand);
    EXPECT_FALSE(s.singleVertexBuffer);
    EXPECT_TRUE(s.noVertexBuffer);
    EXPECT_TRUE(s.manualVsync);
    EXPECT_EQ(s.sleepMargin, 0);

    WindowsSettings fixed;
    fixed.commandLineVertexBuffer = true;
    fixed.commandLineSleepMargin = true;
    fixed.sleepMargin = 3;
    Options_ReadWindowsSettings(ini.get(), &fixed);
    EXPECT_TRUE(fixed.singleVertexBuffer);
    EXPECT_EQ(fixed.sleepMargin, 3);
    Options_ReadWindowsSettings(nullptr, &fixed);
}

TEST(IniFileParse, MegabyteLinesAndRandomBytes) {
    std::string big = "[s]\nk=" + std::string(1 << 20, 'v') + "\nj=" + std::string(1 << 20, ' ') + "x\n";
    std::unique_ptr<IniFile> ini(Parse(big));
    EXPECT_EQ(std::strlen(ini->ReadString("s", "k", "")), 1u << 20);
    EXPECT_EQ(Value(*ini, "s", "j"), "x");

    uint32_t seed = 12345;
    std::string noise(1 << 16, '\0');
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    IniFile garbage;
    garbage.LoadFromString(noise.data(), static_cast<int32_t>(noise.size()));
    char* text = garbage.Flush();
    EXPECT_LE(std::strlen(text), static_cast<size_t>(garbage.TextLength()));
    Memory_Free(text);
}
