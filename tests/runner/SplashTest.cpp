// The splash screen before the first room: five frames, about two seconds,
// only when "splash.png" lies in the game directory and never headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "TestGame.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "gfx/PngWrite.h"
#include "runner/RoomState.h"
#include "vm/Room.h"

using TestGame::g_Actions;

namespace {
GameDescription OneRoom() {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "First";
    d.rooms[0].creationCode = "tsl_Room_First_Create";
    return d;
}

// The clock's reading when the first room's creation code runs.
int64_t StartOfFirstRoom(const std::vector<std::string>& extra = {}) {
    int64_t at = -1;
    g_Actions["tsl_Room_First_Create"] = [&](CInstance*) {
        at = Time_GetMicroseconds();
        g_PendingRoom = ROOM_END_GAME;
    };
    const int code = TestGame::Play(OneRoom(), extra);
    g_Actions.clear();
    EXPECT_TRUE(code == 0);
    return at;
}

void WriteSplash(const std::string& path) {
    std::vector<uint8_t> pixels(8 * 4 * 4, 0xFF);
    uint32_t size = 0;
    uint8_t* png = PNG_Encode(pixels.data(), 8, 4, &size);
    ASSERT_NE(png, nullptr);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), size);
    Memory_Free(png);
}
}  // namespace

TEST(Splash, ShowsFiveFramesForAboutTwoSecondsOnlyWhenTheFileIsThere) {
    // The test clock runs on from game to game: compare the spans between
    // the first rooms of consecutive games.
    const int64_t a = StartOfFirstRoom();
    const int64_t b = StartOfFirstRoom();
    const int64_t plain = b - a;
    const std::string splash = TestGame::Directory() + "/splash.png";
    WriteSplash(splash);
    const int64_t c = StartOfFirstRoom();
    // Four half-second pauses, from the second frame on.
    EXPECT_GE(c - b - plain, 2000000);
    EXPECT_LT(c - b - plain, 2100000);
    // Headless shows no splash.
    const int64_t d = StartOfFirstRoom({"-headless"});
    EXPECT_LT(d - c - plain, 100000);
    std::remove(splash.c_str());
}
