// Audio groups: loaded from their own files on a worker thread, reported by
// their event at the next frame, unloaded once their voices are gone; and
// the soft failures of missing and damaged group files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "AudioFixture.h"
#include "audio/AudioGroup.h"
#include "files/FileLocations.h"

using namespace AudioTest;

namespace {
class Groups : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("marrowen-groups-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        File_SetGameDirectory(dir.c_str());
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
        File_SetGameDirectory(nullptr);
    }
    void Start(const GameDescription& d) {
        for (const auto& [name, bytes] : Builder_Build(d).files) Write(name, bytes);
        engine = std::make_unique<AudioTest::Engine>(d);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Frames until the group is loaded (its event posted), at most 5 s.
    bool TickUntilLoaded(int32_t group) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!AudioGroup_IsLoaded(group)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Audio_Tick();
        }
        return true;
    }

    std::string dir;
    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

GameDescription FourInGroupOne() {
    std::vector<SoundDesc> sounds = {Sound("base", Wave_Image16({1, 2, 3}, 1, 8000))};
    for (int i = 0; i < 4; ++i)
        sounds.push_back(Sound("music" + std::to_string(i),
                               Wave_Image16(std::vector<int16_t>(800, 1000), 1, 8000), 101, 1));
    return WithSounds(sounds, {"audiogroup_default", "music", "empty"});
}

TEST_F(Groups, LoadOnAWorkerAndReportAtTheNextFrame) {
    Start(FourInGroupOne());
    EXPECT_FALSE(AudioGroup_LoadGroup(0));
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_GetProgress(0), 100);
    EXPECT_EQ(std::string(AudioGroup_GetName(1)), "music");
    EXPECT_EQ(std::string(AudioGroup_GetName(7)), "<undefined>");
    EXPECT_FALSE(AudioGroup_LoadGroup(2));  // a group without sounds

    EXPECT_EQ(Audio_PlaySimple(1, 1, 0), -1);
    EXPECT_TRUE(AudioGroup_LoadGroup(1));
    EXPECT_FALSE(AudioGroup_LoadGroup(1));  // already loading
    EXPECT_TRUE(Events().empty());          // never during the load itself
    ASSERT_TRUE(TickUntilLoaded(1));
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].kind, 72);
    EXPECT_EQ(Events()[0].entries["type"], "audiogroup_load");
    EXPECT_EQ(Events()[0].entries["group_id"], std::to_string(1.0));
    EXPECT_EQ(AudioGroup_GetProgress(1), 100);
    EXPECT_EQ(AudioGroup_Get(1)->loaded, 4);
    EXPECT_NE(console.Debug().find("Audio group 1 -> Loading...\n"), std::string::npos);
    EXPECT_NE(console.Debug().find("Audio group 1 -> Loaded\n"), std::string::npos);

    const int32_t v = Audio_PlaySimple(1, 1, 1);
    EXPECT_TRUE(Audio_IsPlaying(v));
}

// Unloading while a sound of the group plays: it fades out by soft stop;
// the group waits in "unloading" until the voice is gone, then drops its
// buffers, and can be loaded again.
TEST_F(Groups, UnloadWaitsForItsVoicesAndLoadsAgain) {
    Start(FourInGroupOne());
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(TickUntilLoaded(1));
    const int32_t v = Audio_PlaySimple(2, 1, 1);
    ASSERT_TRUE(Audio_IsPlaying(v));
    EXPECT_TRUE(AudioGroup_Unload(1));
    EXPECT_FALSE(AudioGroup_Unload(1));
    EXPECT_FALSE(Audio_IsPlaying(v));
    Audio_Tick();
    EXPECT_EQ(AudioGroup_Get(1)->state, 3);
    Audio_Tick();  // the soft stop ends the voice
    Audio_Tick();
    EXPECT_EQ(AudioGroup_Get(1)->state, 0);
    EXPECT_FALSE(Audio_HasBuffer(Audio_GetSound(2)));
    EXPECT_EQ(Audio_PlaySimple(2, 1, 0), -1);

    Events().clear();
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(TickUntilLoaded(1));
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_TRUE(Audio_IsPlaying(Audio_PlaySimple(2, 1, 0)));
}

TEST_F(Groups, MissingAndDamagedFilesLeaveTheGroupUnloaded) {
    const GameDescription d = FourInGroupOne();
    engine = std::make_unique<AudioTest::Engine>(d);
    EXPECT_FALSE(AudioGroup_LoadGroup(1));
    EXPECT_NE(console.Debug().find("Failed to load audiogroup1.dat\n"), std::string::npos);

    std::vector<uint8_t> file = Builder_Build(d).files[0].second;
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"another tag", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 8, "TXTR", 4); }},
        {"a chunk of length 0", [](std::vector<uint8_t>& f) { std::memset(f.data() + 12, 0, 4); }},
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(14); }},
        {"a count beyond the chunk", [](std::vector<uint8_t>& f) { f[16] = 0xFF, f[17] = 0xFF; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = file;
        c.damage(bad);
        Write("audiogroup1.dat", bad);
        console.Clear();
        EXPECT_FALSE(AudioGroup_LoadGroup(1)) << c.what;
        EXPECT_NE(console.Debug().find("Format error loading audiogroup1.dat\n"), std::string::npos)
            << c.what;
        EXPECT_EQ(AudioGroup_Get(1)->state, 0);
    }

    // An entry pointing outside its chunk leaves that sound without data;
    // the others load.
    std::vector<uint8_t> bad = file;
    const uint32_t outside = static_cast<uint32_t>(bad.size()) + 64;
    std::memcpy(bad.data() + 20, &outside, 4);
    Write("audiogroup1.dat", bad);
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(TickUntilLoaded(1));
    EXPECT_FALSE(Audio_HasBuffer(Audio_GetSound(1)));
    EXPECT_TRUE(Audio_HasBuffer(Audio_GetSound(2)));
}
}  // namespace
