#include <zip.h>

#include <cstring>

#include "support/FileSandbox.h"
#include "builtins/ZipExtract.h"
#include "support/ConsoleCapture.h"

namespace {

class ZipTest : public FileSandbox {
protected:
    // Builds an archive in the game directory: (name, content) pairs, a name
    // ending in '/' being a directory.
    void MakeZip(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> entries) {
        int error = 0;
        zip_t* za = zip_open(Game(name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(za, nullptr);
        for (const auto& [entry, text] : entries) {
            if (entry[std::strlen(entry) - 1] == '/') {
                zip_dir_add(za, entry, ZIP_FL_ENC_UTF_8);
                continue;
            }
            zip_source_t* source = zip_source_buffer(za, text, std::strlen(text), 0);
            ASSERT_GE(zip_file_add(za, entry, source, ZIP_FL_ENC_UTF_8), 0);
        }
        ASSERT_EQ(zip_close(za), 0);
    }
};

TEST_F(ZipTest, ExtractsFilesAndSkipsDirectories) {
    MakeZip("pack.zip", {{"data/", ""}, {"data/a.txt", "alpha"}, {"b.txt", "bravo"}});
    char names[4][64] = {};
    EXPECT_EQ(Zip_Extract("pack.zip", "out", 4, 64, &names[0][0]), 3);
    EXPECT_EQ(Read(Save("out/data/a.txt")), "alpha");
    EXPECT_EQ(Read(Save("out/b.txt")), "bravo");
    EXPECT_STREQ(names[0], "out/data/");
    EXPECT_STREQ(names[2], "out/b.txt");
    // A name table smaller than the archive takes the first names only.
    char one[1][8] = {};
    EXPECT_EQ(Zip_Extract("pack.zip", "again", 1, 8, &one[0][0]), 3);
    EXPECT_STREQ(one[0], "again/d");
}

TEST_F(ZipTest, RefusesEntriesThatEscapeAndCorruptArchives) {
    MakeZip("evil.zip", {{"../escape.txt", "x"}, {"ok/../../up.txt", "y"}, {"/abs.txt", "z"}, {"fine.txt", "f"}});
    ConsoleCapture console;
    EXPECT_EQ(Zip_Extract("evil.zip", "out", 0, 0, nullptr), 4);
    EXPECT_TRUE(Exists(Save("out/fine.txt")));
    EXPECT_FALSE(Exists(Save("escape.txt")));
    EXPECT_FALSE(Exists(Save("up.txt")));
    EXPECT_FALSE(Exists(root / "save" / ".." / "escape.txt"));
    EXPECT_NE(console.Debug().find("Refused entry outside the destination: ../escape.txt"), std::string::npos);

    Write(Game("broken.zip"), "PK\x03\x04 this is not an archive");
    EXPECT_EQ(Zip_Extract("broken.zip", "out", 0, 0, nullptr), 0);
    EXPECT_EQ(Zip_Extract("missing.zip", "out", 0, 0, nullptr), 0);
    EXPECT_NE(console.Debug().find("Unable to open broken.zip for decompression"), std::string::npos);
}

// An entry whose stated size is far beyond its bytes (a forged or damaged
// header) is read as far as its bytes go and not written.
TEST_F(ZipTest, AnEntryStatingMoreBytesThanItHoldsIsNotWritten) {
    int error = 0;
    zip_t* za = zip_open(Game("forged.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    zip_source_t* source = zip_source_buffer(za, "hello", 5, 0);
    ASSERT_GE(zip_file_add(za, "a.txt", source, ZIP_FL_ENC_UTF_8), 0);
    zip_set_file_compression(za, 0, ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(za), 0);
    // Both headers say the entry holds a gigabyte.
    std::string bytes = Read(Game("forged.zip"));
    for (const char* signature : {"PK\x03\x04", "PK\x01\x02"}) {
        const size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        const size_t field = at + (signature[2] == 3 ? 22 : 24);
        const char huge[4] = {5, 0, 0, 0x40};
        bytes.replace(field, 4, huge, 4);
    }
    Write(Game("forged.zip"), bytes);
    ConsoleCapture console;
    EXPECT_EQ(Zip_Extract("forged.zip", "out", 0, 0, nullptr), 1);
    EXPECT_FALSE(Exists(Save("out/a.txt")));
    EXPECT_NE(console.Debug().find("UNZIP: Failed to write compressed file entry :o"), std::string::npos);
}

}  // namespace
