// The runtime's own entry panel without a window: what typing, keys and
// clicks do to its fields and answer, and what it draws.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "platform/EntryPanel.h"

namespace {
struct Step {
    const char* typed;  // null: press `key`
    EntryPanelKey key;
};

TEST(EntryPanel, TypingAndBackspaceWorkOnWholeCodePoints) {
    struct Case {
        const char* initial;
        std::vector<Step> steps;
        const char* field;
    } cases[] = {
        {"", {{"abc", {}}, {nullptr, ENTRY_KEY_BACKSPACE}}, "ab"},
        {"Ada", {{nullptr, ENTRY_KEY_BACKSPACE}, {"\xC3\xA9\xE2\x82\xAC", {}}}, "Ad\xC3\xA9\xE2\x82\xAC"},
        {"x\xF0\x9F\x98\x80", {{nullptr, ENTRY_KEY_BACKSPACE}}, "x"},
        {"\xE2\x82\xAC", {{nullptr, ENTRY_KEY_BACKSPACE}, {nullptr, ENTRY_KEY_BACKSPACE}}, ""},
        {"", {{"a\tb\nc\x7F", {}}}, "abc"},                        // control characters are dropped
        {"", {{"ok\xFF\xC3", {}}}, "ok"},                          // so are bytes that are no UTF-8
        {"", {{"a", {}}, {nullptr, ENTRY_KEY_TAB}, {"b", {}}}, "ab"},  // one field: Tab stays
    };
    for (const Case& c : cases) {
        TEntryPanel panel("Caption", "Prompt", c.initial, nullptr, false);
        for (const Step& s : c.steps) s.typed ? panel.Type(s.typed) : panel.Key(s.key);
        EXPECT_EQ(panel.Field(0), c.field) << "from \"" << c.initial << "\"";
        EXPECT_EQ(panel.State(), ENTRY_OPEN);
    }
}

TEST(EntryPanel, EnterAnswersOkEscapeCancelsAndAnAnsweredPanelTakesNoMore) {
    TEntryPanel ok("c", "p", "text", nullptr, false);
    ok.Key(ENTRY_KEY_ENTER);
    ok.Type("more");
    ok.Key(ENTRY_KEY_BACKSPACE);
    EXPECT_EQ(ok.State(), ENTRY_OK);
    EXPECT_EQ(ok.Field(0), "text");
    TEntryPanel cancel("c", "p", "text", nullptr, false);
    cancel.Key(ENTRY_KEY_ESCAPE);
    cancel.Key(ENTRY_KEY_ENTER);
    EXPECT_EQ(cancel.State(), ENTRY_CANCELLED);
}

TEST(EntryPanel, LoginTabSwitchesBetweenItsFields) {
    TEntryPanel panel("ignored", nullptr, "user", "pw", true);
    EXPECT_TRUE(panel.IsLogin());
    panel.Type("1");
    panel.Key(ENTRY_KEY_TAB);
    EXPECT_EQ(panel.Focus(), 1);
    panel.Key(ENTRY_KEY_BACKSPACE);
    panel.Type("x");
    panel.Key(ENTRY_KEY_TAB);
    panel.Type("2");
    EXPECT_EQ(panel.Field(0), "user12");
    EXPECT_EQ(panel.Field(1), "px");
}

TEST(EntryPanel, FieldsHoldTheAnswerBufferAndNoBrokenCodePoint) {
    std::string longText(ENTRY_FIELD_BYTES - 1, 'a');
    TEntryPanel panel("c", "p", (longText + "\xC3\xA9" + "b").c_str(), nullptr, false);
    EXPECT_EQ(panel.Field(0), longText);  // the two-byte letter would not fit whole
    panel.Type("\xC3\xA9");
    EXPECT_EQ(panel.Field(0), longText);
    panel.Type("z");
    EXPECT_EQ(panel.Field(0), longText + "z");
    panel.Type("y");
    EXPECT_EQ(panel.Field(0).size(), ENTRY_FIELD_BYTES);
}

TEST(EntryPanel, ButtonsAndFieldsAnswerClicks) {
    // The buttons sit in the bottom right corner: Cancel last, OK before it.
    TEntryPanel cancel("c", "p", "", nullptr, false);
    cancel.Click(cancel.Width() / 2, cancel.Height() - 20);  // between the prompt and the buttons: nothing
    EXPECT_EQ(cancel.State(), ENTRY_OPEN);
    cancel.Click(cancel.Width() - 20, cancel.Height() - 20);
    EXPECT_EQ(cancel.State(), ENTRY_CANCELLED);
    TEntryPanel ok("c", "p", "", nullptr, false);
    ok.Click(ok.Width() - 120, ok.Height() - 20);
    EXPECT_EQ(ok.State(), ENTRY_OK);
    TEntryPanel login("c", nullptr, "", "", true);
    login.Click(login.Width() - 30, 30 + 30 + 10);  // inside the password line
    EXPECT_EQ(login.Focus(), 1);
}

TEST(EntryPanel, ThePasswordIsNeverDrawnAndTypingIsSeen) {
    TEntryPanel secret("c", nullptr, "user", "secret", true);
    TEntryPanel stars("c", nullptr, "user", "******", true);
    ASSERT_EQ(secret.Width() * secret.Height(), static_cast<int>(secret.Image().size()));
    EXPECT_EQ(secret.Image(), stars.Image());
    TEntryPanel other("c", nullptr, "user", "abcdefg", true);
    EXPECT_NE(secret.Image(), other.Image());

    TEntryPanel text("c", "Your name?", "", nullptr, false);
    const std::vector<uint32_t> empty = text.Image();
    text.Type("Ada");
    EXPECT_NE(text.Image(), empty);
    text.Key(ENTRY_KEY_BACKSPACE);
    text.Key(ENTRY_KEY_BACKSPACE);
    text.Key(ENTRY_KEY_BACKSPACE);
    EXPECT_EQ(text.Image(), empty);
}

TEST(EntryPanel, LongPromptsWrapAndGrowThePanel) {
    TEntryPanel one("c", "Short", "", nullptr, false);
    TEntryPanel three("c", "First line\rSecond line\nThird line", "", nullptr, false);
    const std::string words(40, 'w');
    TEntryPanel wrapped("c", (words + " " + words + " " + words).c_str(), "", nullptr, false);
    EXPECT_EQ(one.Width(), three.Width());
    EXPECT_GT(three.Height(), one.Height());
    EXPECT_GT(wrapped.Height(), one.Height());
    TEntryPanel huge("c", std::string(100000, 'x').c_str(), "", nullptr, false);
    EXPECT_LT(huge.Height(), 400);  // at most eight lines of prompt
}

// The panel as the window shows it, for a person to look at: written beside
// the test (the copy in tests/platform/screenshots is the committed one).
TEST(EntryPanel, WritesAScreenshotOfTheTextAndLoginPanels) {
    TEntryPanel text("Tessarine", "What is your name, adventurer?", "Ada", nullptr, false);
    text.Type(" Lovel");
    TEntryPanel login("Login", nullptr, "ada", "", true);
    login.Key(ENTRY_KEY_TAB);
    login.Type("hunter2");
    const int w = text.Width(), gap = 8, h = text.Height() + gap + login.Height();
    std::vector<uint32_t> sheet(static_cast<size_t>(w) * h, 0xFF282B33);
    auto put = [&](TEntryPanel& p, int top) {
        const std::vector<uint32_t>& image = p.Image();
        for (int y = 0; y < p.Height(); ++y)
            std::copy_n(image.begin() + static_cast<long>(y) * p.Width(), p.Width(),
                        sheet.begin() + static_cast<long>(top + y) * w);
    };
    put(text, 0);
    put(login, text.Height() + gap);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words in memory
    EXPECT_TRUE(png_image_write_to_file(&image, "EntryPanelScreenshot.png", 0, sheet.data(), 0, nullptr));
}
}  // namespace
