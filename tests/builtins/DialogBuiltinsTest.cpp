// The dialog and highscore built-ins with a scripted dialog provider: what
// the player is shown, the answers' results and the Dialog events' maps.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "builtins/DialogBuiltins.h"
#include "builtins/Highscores.h"
#include "builtins/InputDialogs.h"
#include "net/AsyncTestUtil.h"
#include "platform/DialogProvider.h"
#include "platform/PlatformWindow.h"
#include "platform/sdl/SdlEntryDialog.h"
#include "support/BuiltinHarness.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"
#include "support/GfxTestEnv.h"
#include "support/WindowInput.h"
#include "vm/Breakpoints.h"
#include "vm/DebugTags.h"
#include "vm/GameGlobals.h"

namespace {
struct Script {
    std::mutex lock;
    std::vector<std::string> shown;
    std::deque<std::pair<bool, std::string>> answers;  // OK/Yes and the typed text
    std::pair<bool, std::string> Next() {
        std::lock_guard<std::mutex> l(lock);
        if (answers.empty()) return {false, ""};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void Show(const std::string& s) {
        std::lock_guard<std::mutex> l(lock);
        shown.push_back(s);
    }
} g_Script;

DialogProvider Scripted() {
    return {[](const char*, const char* text) { g_Script.Show(text); },
            [](const char*, const char* text) {
                g_Script.Show(text);
                return g_Script.Next().first;
            },
            [](const char*, const char* prompt, const char* initial, std::string* answer) {
                g_Script.Show(std::string(prompt) + "|" + initial);
                auto a = g_Script.Next();
                *answer = a.second;
                return a.first;
            },
            [](const char*, const char*, const char*, std::string* user, std::string* password) {
                auto a = g_Script.Next();
                const size_t cut = a.second.find('/');
                *user = a.second.substr(0, cut);
                *password = cut == std::string::npos ? "" : a.second.substr(cut + 1);
                return a.first;
            },
            [](const char*, bool) { return 1; }};
}

class DialogBuiltinsTest : public AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        saved = g_DialogProvider;
        g_DialogProvider = Scripted();
        g_Script.shown.clear();
        g_Script.answers.clear();
        DialogBuiltins_RegisterRows();
    }
    void TearDown() override {
        Dialog_Shutdown();
        AsyncTest::TearDown();
        Builtin_Clear();
        g_DialogProvider = saved;
        Score_Clear();
    }
    DialogProvider saved;
};

TEST_F(DialogBuiltinsTest, MessagesShowAnyValueAsText) {
    CallBuiltin("show_message", {R(3)});
    CallBuiltin("show_message", {R(0.5)});
    CallBuiltin("show_message", {S("one#two")});
    EXPECT_EQ(g_Script.shown, (std::vector<std::string>{"3", "0.50", "one\rtwo"}));
}

TEST_F(DialogBuiltinsTest, ModalInputAndQuestions) {
    g_Script.answers = {{true, "42abc"}, {false, "ignored"}, {false, ""}, {true, "typed"}, {true, ""}};
    EXPECT_EQ(CallBuiltin("get_integer", {S("How many?"), R(5)}).Real(), 42);
    EXPECT_TRUE(CallBuiltin("get_integer", {S("How many?"), R(2.5)}).IsUndefined());
    Result cancelled = CallBuiltin("get_string", {S("Name?"), S("Ada")});
    EXPECT_TRUE(cancelled.IsString());
    EXPECT_EQ(cancelled.Text(), "");
    EXPECT_EQ(CallBuiltin("get_string", {S("Name?"), S("Ada")}).Text(), "typed");
    EXPECT_EQ(CallBuiltin("show_question", {S("Sure?")}).Real(), 1);
    EXPECT_EQ(g_Script.shown[0], "How many?|5");
    EXPECT_EQ(g_Script.shown[1], "How many?|2.50");
}

// The debugger's side of the modal dialogs: the link is served around each
// one while a debugger is connected, messages and questions leave a tag
// (when the game sends tags), and an error report always does.
TEST_F(DialogBuiltinsTest, ModalDialogsServeAConnectedDebugger) {
    const DebuggerLink savedLink = g_DebuggerLink;
    const bool savedTagsOn = g_DebugTagsOn;
    g_DebuggerLink.startDialogService = [] { g_Script.Show("<serve>"); };
    g_DebuggerLink.stopDialogService = [] { g_Script.Show("</serve>"); };
    ErrorCapture errors;
    struct Case {
        bool connected, tagsOn;
        std::vector<std::string> shown, tags;
    } cases[] = {
        {true, true,
         {"<serve>", "hi", "</serve>", "<serve>", "Sure?", "</serve>", "<serve>", "Name?|", "</serve>", "<serve>",
          "N?|", "</serve>"},
         {"Show modal dialog", "Show modal dialog", "Show error"}},
        {true, false,
         {"<serve>", "hi", "</serve>", "<serve>", "Sure?", "</serve>", "<serve>", "Name?|", "</serve>", "<serve>",
          "N?|", "</serve>"},
         {}},
        {false, true, {"hi", "Sure?", "Name?|", "N?|"}, {"Show error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "connected " << c.connected << ", tags " << c.tagsOn);
        g_DebuggerLink.connected = c.connected;
        g_DebugTagsOn = c.tagsOn;
        g_Script.shown.clear();
        Debug_ClearTags();
        errors.Clear();
        CallBuiltin("show_message", {S("hi")});
        CallBuiltin("show_question", {S("Sure?")});
        CallBuiltin("get_string", {S("Name?"), S("")});
        CallBuiltin("get_integer", {S("N?"), S("")});
        CallBuiltin("show_error", {S("gone wrong"), R(0)});
        EXPECT_EQ(g_Script.shown, c.shown);
        std::vector<std::string> tags;
        for (int32_t i = 0; i < Debug_TagCount(); ++i) {
            EXPECT_EQ(Debug_Tags()[i].category, DEBUG_TAG_USER);
            tags.push_back(Debug_Tags()[i].text);
        }
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(errors.Only(), "gone wrong");
    }
    Debug_ClearTags();
    g_DebugTagsOn = savedTagsOn;
    g_DebuggerLink = savedLink;
}

TEST_F(DialogBuiltinsTest, AsynchronousDialogsAnswerInRequestOrder) {
    g_Script.answers = {{true, "12abc"}, {false, "x"}};
    const double first = CallBuiltin("get_string_async", {S("a"), S("")}).Real();
    const double second = CallBuiltin("get_integer_async", {S("b"), S("")}).Real();
    auto events = Pump(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, 63);
    EXPECT_EQ(events[0].Real("id"), first);
    EXPECT_EQ(events[0].Text("result"), "12abc");
    EXPECT_EQ(events[0].Real("value"), 12);
    EXPECT_EQ(events[0].Real("status"), 1);
    EXPECT_EQ(events[1].Real("id"), second);
    EXPECT_EQ(events[1].Text("result"), "");
    EXPECT_EQ(events[1].Real("value"), 0);
    EXPECT_EQ(events[1].Real("status"), 0);
    EXPECT_EQ(Dialog_QueueLength(), 0);
}

// The game window's own entry panel: the asynchronous dialog waits on its
// thread while the frame routes the window's keys to the panel.
TEST_F(DialogBuiltinsTest, AnEntryTypedIntoTheWindowPostsItsEvent) {
    REQUIRE_GFX_GL();
    g_DialogProvider = Platform_WindowDialogs();
    const double id = CallBuiltin("get_integer_async", {S("How many?"), R(4)}).Real();
    while (!EntryDialog_IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    WindowInput_Key(SDLK_BACKSPACE);
    WindowInput_Type("12");
    WindowInput_Key(SDLK_RETURN);
    std::vector<CaughtEvent> events;
    for (int frame = 0; frame < 1000 && events.empty(); ++frame) {
        WindowEvent e;
        while (g_WindowState.window->PollEvent(&e)) {
        }
        Graphics_Present();
        events = Pump(1, 5);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 63);
    EXPECT_EQ(events[0].Real("id"), id);
    EXPECT_EQ(events[0].Text("result"), "12");
    EXPECT_EQ(events[0].Real("value"), 12);
    EXPECT_EQ(events[0].Real("status"), 1);
}

TEST_F(DialogBuiltinsTest, QuestionMessageAndLoginMaps) {
    g_Script.answers = {{true, ""}, {true, "abc/secret"}, {true, "/pw"}, {false, ""}};
    CallBuiltin("show_question_async", {S("q")});
    CallBuiltin("show_message_async", {S("m")});
    CallBuiltin("get_login_async", {S("u"), S("p")});
    CallBuiltin("get_login_async", {S("u"), S("p")});
    CallBuiltin("get_login_async", {S("u"), S("p")});
    auto events = Pump(5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].Text("result"), "1");
    EXPECT_EQ(events[0].Real("value"), 1);
    EXPECT_EQ(events[0].Real("status"), 1);
    EXPECT_EQ(events[1].text.size() + events[1].real.size(), 2u);  // only id and status
    EXPECT_EQ(events[2].Text("username"), "abc");
    EXPECT_EQ(events[2].Text("password"), "secret");
    EXPECT_EQ(events[2].Real("status"), 4);
    EXPECT_EQ(events[3].Real("status"), 0);  // OK with an empty user name
    EXPECT_EQ(events[3].Text("password"), "pw");
    EXPECT_EQ(events[4].Real("status"), 0);
    EXPECT_EQ(events[4].Text("username"), "");
    EXPECT_EQ(events[4].Text("password"), "");
}

TEST_F(DialogBuiltinsTest, HighscoreBuiltins) {
    Score_Clear();
    CallBuiltin("highscore_add", {S("first"), R(50)});
    g_GameGlobals.score = 10;
    CallBuiltin("highscore_add_current");
    EXPECT_EQ(CallBuiltin("highscore_name", {R(1)}).Text(), "first");
    EXPECT_EQ(CallBuiltin("highscore_value", {R(1)}).Real(), 50);
    EXPECT_EQ(CallBuiltin("highscore_name", {R(2)}).Text(), "DEFAULT");
    EXPECT_EQ(CallBuiltin("highscore_name", {R(10)}).Text(), "<nobody>");
    EXPECT_EQ(CallBuiltin("highscore_name", {R(11)}).Text(), "");
    CallBuiltin("highscore_set_strings", {S(""), S("-"), S("")});
    CallBuiltin("highscore_clear");
    EXPECT_EQ(CallBuiltin("highscore_name", {R(1)}).Text(), "-");
    Score_SetNobodyName("<nobody>");
}

class HighscoreFileTest : public FileSandbox {
protected:
    void TearDown() override {
        Score_SetNobodyName("<nobody>");
        Score_Clear();
        FileSandbox::TearDown();
    }
};

TEST_F(HighscoreFileTest, TheTableKeepsItsOrderAndItsFileLayout) {
    Score_Clear();
    EXPECT_EQ(Score_Encode().size(), 168u);
    EXPECT_EQ(Score_Encode()[4], 168);
    for (int i = 1; i <= 10; ++i) Score_SetEntry(i, "x", 100 - 10 * i);  // 90, 80, ..., 0
    Score_Add("equal", 70);  // below the 70 already at place 3
    EXPECT_STREQ(Score_GetName(4), "equal");
    Score_Add("top", 500);
    EXPECT_STREQ(Score_GetName(1), "top");
    EXPECT_EQ(Score_GetValue(10), 20);  // place 10's old entry is gone
    Score_Save("hiscore.dat");
    const bool changedBefore = Score_Changed();
    Score_Add("low", -5);
    EXPECT_EQ(Score_Changed(), changedBefore);

    Score_Clear();
    Score_SetEntry(1, "abcde", 7);
    const std::vector<uint8_t> bytes = Score_Encode();
    const uint8_t record[] = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0xF0, 0xF0, 0xF0, 7, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(record), std::end(record), bytes.begin() + 8));
}

TEST_F(HighscoreFileTest, FilesCutShortOrDamagedLeaveTheTableUsable) {
    Score_Clear();
    Score_Add("kept", 9);
    Score_SaveIfChanged();
    const std::string whole = Read(Save("hiscore.dat"));
    Score_Clear();
    Score_Load("hiscore.dat");
    EXPECT_STREQ(Score_GetName(1), "kept");
    EXPECT_FALSE(Score_Changed());

    const std::vector<std::string> bad = {whole.substr(0, 20), "HISC", "XXXX" + whole.substr(4), std::string(3, 'H')};
    for (const std::string& b : bad) {
        Write(Save("hiscore.dat"), b);
        Score_Clear();
        Score_Load("hiscore.dat");
        EXPECT_STREQ(Score_GetName(1), "<nobody>");
    }
    // A name longer than 256 bytes stops the load at that place.
    std::string big = whole;
    const uint32_t n = 300;
    std::memcpy(&big[8], &n, 4);
    EXPECT_TRUE(Score_Decode(reinterpret_cast<const uint8_t*>(big.data()), static_cast<int32_t>(big.size())));
}
}  // namespace
