// The audio debug views, drawn through recording drawing hooks.
#include <gtest/gtest.h>

#include "AudioFixture.h"

using namespace AudioTest;

namespace {
std::vector<std::string> s_Texts;
int s_Boxes = 0;

class AudioDebug : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<AudioTest::Engine>(
            WithSounds({Sound("hit", Wave_Image16(std::vector<int16_t>(480, 9), 1, 48000))}));
        s_Texts.clear();
        s_Boxes = 0;
        AudioServices& s = g_AudioServices;
        s.drawTextOutlined = [](float, float, uint32_t, uint32_t, const char* text) {
            s_Texts.emplace_back(text);
        };
        s.fillRect = [](float, float, float, float, uint32_t) { ++s_Boxes; };
        s.textWidth = [](const char* text) { return static_cast<int32_t>(6 * std::strlen(text)); };
        s.lineHeight = [] { return 10; };
        s.debugFlags = &flags;
    }
    void TearDown() override {
        engine.reset();
        g_AudioServices.drawTextOutlined = nullptr;
        g_AudioServices.fillRect = nullptr;
        g_AudioServices.textWidth = nullptr;
        g_AudioServices.lineHeight = nullptr;
        g_AudioServices.debugFlags = nullptr;
    }
    uint32_t flags = 0;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(AudioDebug, TheSourceTableShowsOnlySourcesThatHavePlayed) {
    Audio_DrawDebugOverlay();
    EXPECT_EQ(s_Texts, (std::vector<std::string>{"Audio Debug!", "Active Sources"}));
    Audio_PlaySimple(0, 1, 0);
    s_Texts.clear();
    Audio_DrawDebugOverlay();
    ASSERT_EQ(s_Texts.size(), 9u);
    EXPECT_EQ(s_Texts[2], "1");           // the source's name
    EXPECT_EQ(s_Texts[5], "0");           // nothing queued
    EXPECT_EQ(s_Texts[6], "65536");       // a step of 1 in 16.16 fixed point
    EXPECT_EQ(s_Texts[7], "hit.wav   ");  // the buffer's name, padded
    EXPECT_EQ(s_Texts[8], "00000000");    // the play position
    EXPECT_EQ(s_Boxes, 0);
}

TEST_F(AudioDebug, TheSwitchesShareTheOverlaysFlagWord) {
    flags = 0x12;
    Audio_SetDebug(true);
    EXPECT_EQ(flags, 0x10u);
    flags = 0x12;
    Audio_SetDebug(false);
    EXPECT_EQ(flags, 0u);
    Audio_SetSyncGroupDebug(3);
    EXPECT_EQ(flags, 0x20u);
    Audio_DrawSyncGroupDebug();
    EXPECT_EQ(s_Texts, (std::vector<std::string>{"Audio Sync Count 0"}));
    Audio_SetSyncGroupDebug(-1);
    EXPECT_EQ(flags, 0u);
}
}  // namespace
