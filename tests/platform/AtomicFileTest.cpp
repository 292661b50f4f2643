// Whole-file writes through a temporary file: long names, and the
// temporary files that a killed writer leaves behind.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {
namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("marrowen-atomic-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Touch(const std::string& name) { std::ofstream(dir / name) << "left behind"; }
    fs::path dir;
};

// A name of up to 255 bytes is legal; its temporary file must be too.
TEST_F(AtomicFile, NamesUpToTheLimitCanBeWritten) {
    for (size_t length : {1, 200, 246, 250, 255}) {
        const fs::path target = dir / std::string(length, 'n');
        ASSERT_TRUE(Platform_WriteFileAtomically(target.c_str(), "abc", 3)) << length;
        EXPECT_EQ(Read(target), "abc");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5);
}

// The temporary files of a writer that no longer runs go at the next write
// into their folder; those of a running process (a write in progress) and
// every other file stay.
TEST_F(AtomicFile, StaleTemporariesOfDeadWritersAreCleared) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string dead = ".mw" + std::to_string(child) + "-a1b2c3";
    const std::string mine = ".mw" + std::to_string(getpid()) + "-d4e5f6";
    const std::string others[] = {".mwnotapid-a1b2c3", ".mw" + std::to_string(child) + "-toolong7", "settings.ini",
                                  "settings.ini.tmpAb12Cd"};
    Touch(dead);
    Touch(mine);
    for (const std::string& o : others) Touch(o);
    ASSERT_TRUE(Platform_WriteFileAtomically((dir / "settings.ini").c_str(), "[a]\n", 4));
    EXPECT_FALSE(fs::exists(dir / dead));
    EXPECT_TRUE(fs::exists(dir / mine));
    for (const std::string& o : others) EXPECT_TRUE(fs::exists(dir / o)) << o;
    EXPECT_EQ(Read(dir / "settings.ini"), "[a]\n");
}

}  // namespace
