// The legacy sound system (the options do not select the audio engine):
// its table, the back end's four sources per sound and its fades, MP3 and
// MIDI through the multimedia commands, and the CD commands, with a
// scripted device standing in for the absent ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioFixture.h"
#include "audio/CDAudio.h"
#include "audio/LegacySound.h"
#include "audio/Mci.h"
#include "files/FileLocations.h"

using namespace AudioTest;

namespace {
// A multimedia device that logs every command and answers from a table.
std::vector<std::string> s_Commands;
std::map<std::string, std::string> s_Answers;
uint32_t Scripted(const char* command, char* answer, size_t size) {
    s_Commands.emplace_back(command);
    const auto it = s_Answers.find(command);
    if (it == s_Answers.end()) return 0;
    std::snprintf(answer, size, "%s", it->second.c_str());
    return 0;
}

bool Sent(const std::string& command) {
    return std::find(s_Commands.begin(), s_Commands.end(), command) != s_Commands.end();
}

class Legacy : public ::testing::Test {
protected:
    void SetUp() override {
        SoundDesc mp3 = Sound("theme", Wave_Image16({0}, 1, 8000), 1);
        mp3.extension = ".mp3";
        mp3.fileName = "theme.mp3";
        engine = std::make_unique<AudioTest::Engine>(WithSounds(
            {Sound("hit", Wave_Image16(std::vector<int16_t>(800, 100), 1, 8000), 0), mp3}, {}, false));
        s_Commands.clear();
        s_Answers.clear();
    }
    void TearDown() override {
        engine.reset();
        Mci_SetDevice(nullptr);
    }
    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(Legacy, SoundsFillTheLegacyTable) {
    EXPECT_FALSE(g_UseNewAudio);
    EXPECT_EQ(Sound_GetCount(), 2);
    EXPECT_TRUE(Sound_Exists(0));
    EXPECT_FALSE(Sound_Exists(2));
    EXPECT_EQ(std::string(Sound_GetName(1)), "theme");
    EXPECT_EQ(Sound_FindByName("hit"), 0);
    EXPECT_EQ(Sound_FindByName("Hit"), -1);
    EXPECT_EQ(Audio_AssetCount(), 0);
    EXPECT_TRUE(Sound_Delete(0));
    EXPECT_FALSE(Sound_Exists(0));
    EXPECT_EQ(std::string(Sound_GetName(0)), "<undefined>");
    EXPECT_FALSE(Sound_Delete(0));
}

// Five plays of one sound use its sources 0, 1, 2, 3, 0; a fade of 500 ms
// at 60 frames a second runs 31 frames.
TEST_F(Legacy, TheBackEndPlaysOnFourSourcesInTurnAndFades) {
    g_AudioServices.frameSpeed = [] { return 60; };  // after the engine's own services
    LegacySound* s = Sound_GetByIndex(0);
    const int32_t handle = Sound_GetHardwareId(s);
    HardwareSound* hw = Sound_HandleSound(handle);
    ASSERT_NE(hw, nullptr);
    for (int expected : {1, 2, 3, 0, 1}) {
        Sound_Play(s->fileName, handle, false);
        EXPECT_EQ(hw->nextSource, expected);
    }
    EXPECT_TRUE(Sound_IsPlaying(s->fileName, handle));
    Sound_SetVolume(handle, 0.0, 500);
    EXPECT_EQ(hw->fadeFrames, 31);
    for (int i = 0; i < 31; ++i) Sound_Tick();
    EXPECT_NEAR(hw->volume, 0.0f, 1e-6);
    Sound_Stop(s->fileName, handle);
    EXPECT_FALSE(Sound_IsPlaying(s->fileName, handle));
    g_AudioServices.frameSpeed = nullptr;
}

TEST_F(Legacy, Mp3AndMidiPlayByNameThroughTheMultimediaCommands) {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/";
    File_SetGameDirectory(dir.c_str());
    // No device at all: the commands fail with their messages.
    EXPECT_FALSE(MP3_IsPlaying());
    EXPECT_NE(console.Debug().find("error getting mp3 status - "), std::string::npos);

    Mci_SetDevice(Scripted);
    LegacySound* theme = Sound_GetByIndex(1);
    const int32_t handle = Sound_GetHardwareId(theme);
    EXPECT_EQ(Sound_HandleSound(handle), nullptr);  // played by name, no data in the back end
    Sound_Play("theme.mp3", handle, true);
    EXPECT_TRUE(Sent("open \"" + dir + "theme.mp3\" type mpegvideo alias MediaFile1"));
    EXPECT_TRUE(Sent("play MediaFile1 repeat"));
    s_Answers["status MediaFile1 mode"] = "PLAYING";
    EXPECT_TRUE(Sound_IsPlaying("theme.mp3", handle));

    // A second play stops and closes the first alias and opens MediaFile1 again.
    s_Commands.clear();
    Sound_Play("song.mid", handle, false);
    EXPECT_TRUE(Sent("close MediaFile1"));
    EXPECT_TRUE(Sent("open \"" + dir + "song.mp3\" type mpegvideo alias MediaFile1"));
    // Upper-case .MP3 is not taken for MP3.
    s_Commands.clear();
    Sound_Play("LOUD.MP3", handle, false);
    EXPECT_TRUE(s_Commands.empty());
    File_SetGameDirectory(nullptr);
}

TEST_F(Legacy, AddedSoundsAppendAndKeepTheirIndices) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("marrowen-legacy-" + std::to_string(getpid()) + ".wav");
    const auto wav = Wave_Image16({1, 2, 3, 4}, 1, 8000);
    WriteFile(path, wav);
    const int32_t a = Sound_Add(path.c_str(), 0, true), b = Sound_Add(path.c_str(), 0, false);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(Sound_Delete(a));
    EXPECT_EQ(Sound_Add(path.c_str(), 0, true), 4);
    EXPECT_EQ(Sound_Add("/no/such/file.wav", 0, true), -1);
    EXPECT_TRUE(Sound_Replace(b, path.c_str(), 0, true));
    EXPECT_FALSE(Sound_Replace(99, path.c_str(), 0, true));
    std::remove(path.c_str());
}

TEST(CDAudio, WithoutADriveEverythingIsNothing) {
    Mci_SetDevice(nullptr);
    EXPECT_FALSE(CD_IsPresent());
    EXPECT_EQ(CD_TrackCount(), 0);
    EXPECT_EQ(CD_GetTrackPosition(), 0);
    EXPECT_EQ(CD_GetLength(), 0);
    CD_Play(1, 2);
    EXPECT_EQ(MCI_command("status cdaudio mode"), "");
}

TEST(CDAudio, CommandsFollowTheDisc) {
    s_Commands.clear();
    s_Answers = {{"status cdaudio media present", "true"},
                 {"status cdaudio number of tracks", "9"},
                 {"status cdaudio mode", "playing"},
                 {"status cdaudio position", "03:12:34:20"}};
    Mci_SetDevice(Scripted);
    CD_Play(3, 2);
    EXPECT_TRUE(Sent("set cdaudio time format tmsf wait"));
    EXPECT_EQ(std::count_if(s_Commands.begin(), s_Commands.end(),
                            [](const std::string& c) { return c.rfind("play", 0) == 0; }),
              0);
    CD_Play(0, 5);
    EXPECT_TRUE(Sent("play cdaudio from 1 to 6"));
    CD_Play(2, 9);
    EXPECT_TRUE(Sent("play cdaudio from 2"));
    EXPECT_EQ(CD_GetTrackPosition(), 12 * 60000 + 34 * 1000);
    EXPECT_EQ(CD_GetTrack(), 3);
    CD_SetTrackPosition(125000);
    EXPECT_TRUE(Sent("play cdaudio from 3:2:5"));
    s_Commands.clear();
    EXPECT_EQ(CD_GetTrackLength(0), 0);
    EXPECT_FALSE(Sent("set cdaudio time format milliseconds wait"));
    s_Answers["status cdaudio mode"] = "stopped";
    EXPECT_TRUE(CD_IsPaused());
    EXPECT_EQ(MCI_command("status cdaudio mode"), "stopped");
    EXPECT_EQ(MCI_command("frobnicate"), "");
    Mci_SetDevice(nullptr);
}
}  // namespace
