#include "platform/Process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {
// Children of this process, and of them those that have ended and were
// never waited for.
int Children(int* zombies) {
    int children = 0;
    *zombies = 0;
    const std::string self = std::to_string(getpid());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after
        // its closing parenthesis.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        std::string ppid;
        std::istringstream rest(stat.substr(close + 1));
        rest >> state >> ppid;
        if (ppid != self) continue;
        ++children;
        if (state == 'Z') ++*zombies;
    }
    return children;
}
}  // namespace

TEST(Process, ProgramsStartedWithoutWaitingLeaveNoZombies) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Platform_Spawn({"true"}, nullptr, false));
    // The programs end at once; what is left of them after that is zombies.
    int zombies = 0;
    for (int tries = 0; tries < 100 && Children(&zombies) > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Children(&zombies), 0);
    EXPECT_EQ(zombies, 0);
}
