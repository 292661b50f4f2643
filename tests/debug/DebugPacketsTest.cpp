// The debugger link's server, framing and data commands, driven on the
// test's own thread: the client's reads poll the server between tries.
#include <gtest/gtest.h>

#include <cstring>

#include "asm/Assembler.h"
#include "core/DsGrid.h"
#include "core/DsList.h"
#include "core/DsStack.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "core/String.h"
#include "debug/DebugClient.h"
#include "debug/DebugLink.h"
#include "debug/DebugServer.h"
#include "debug/DebugSnapshots.h"
#include "debug/DebugWire.h"
#include "platform/LocalSocket.h"
#include "vm/Breakpoints.h"
#include "vm/Profiler.h"

namespace {

class DebugLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Debug_OpenRemoteInterface(0, false));
        client.pump = [] { DebugServer_Poll(); };
        ASSERT_TRUE(client.Connect(DebugServer_Port()));
        // The login is handled by the poll that follows the confirmation.
        DebugServer_Poll();
        EXPECT_TRUE(Debug_IsConnected());
    }
    void TearDown() override {
        client.Close();
        for (int i = 0; i < 20 && Debug_IsConnected(); ++i) DebugServer_Poll(5);
        EXPECT_FALSE(Debug_IsConnected());
        Debug_CloseRemoteInterface();
        for (int32_t i : lists) DS_DestroyListAt(i);
        lists.clear();
        for (int32_t i : others) DS_DestroyAnyAt(othersTable, i);
        others.clear();
    }

    int32_t MakeList(int32_t n) {
        const int32_t index = DS_ReserveIndex(&g_DsListTable);
        auto* l = new CDS_List;
        for (int32_t k = 0; k < n; ++k) {
            RValue v = Value_Real(k);
            l->Add(&v);
        }
        g_DsListTable.items[index] = l;
        lists.push_back(index);
        return index;
    }

    Reader Ask(uint32_t command, const Args& args = {}) {
        client.Send(command, args);
        return client.Payload();
    }

    DebugClient client;
    std::vector<int32_t> lists, others;
    DsIndexTable* othersTable = nullptr;
};

TEST(DebugFrame, RequestsAreRecognisedByTheirWordsAndSize) {
    auto words = [](std::initializer_list<uint32_t> w) {
        std::vector<uint8_t> b(w.size() * 4);
        std::memcpy(b.data(), std::data(w), b.size());
        return b;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        DebugFrameStatus status;
    } cases[] = {
        {{}, DEBUG_FRAME_PARTIAL},
        {{0xDE, 0xC0}, DEBUG_FRAME_PARTIAL},
        {{0xDE, 0xC0, 0x11, 0xBF}, DEBUG_FRAME_BAD},
        {words({0xBE11C0DE, 45, 16, 1}), DEBUG_FRAME_BAD},
        {words({0xBE11C0DE, 44}), DEBUG_FRAME_PARTIAL},
        {words({0xBE11C0DE, 44, 15, 1}), DEBUG_FRAME_BAD},
        {words({0xBE11C0DE, 44, 0x7FFFFFFF, 1}), DEBUG_FRAME_BAD},
        {words({0xBE11C0DE, 44, 20, 1}), DEBUG_FRAME_PARTIAL},
        {words({0xBE11C0DE, 44, 16, 1}), DEBUG_FRAME_COMPLETE},
    };
    for (const Case& c : cases) {
        uint32_t size = 0;
        EXPECT_EQ(DebugFrame_Check(c.bytes.data(), c.bytes.size(), &size), c.status) << c.bytes.size();
        if (c.status == DEBUG_FRAME_COMPLETE) EXPECT_EQ(size, 16u);
    }
}

TEST(DebugWire, StringsAndPaddedBlocks) {
    CStream* s = Stream_New(64);
    Debug_WriteString(s, nullptr);
    Debug_WriteBytesAligned(s, reinterpret_cast<const uint8_t*>("abcde"), 5);
    const uint8_t expected[] = {7, 0, 0, 0, '<', 'n', 'u', 'l', 'l', '>', 0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    ASSERT_EQ(Stream_GetPosition(s), int32_t(sizeof expected));
    EXPECT_EQ(std::memcmp(Stream_GetBuffer(s), expected, sizeof expected), 0);

    // A request string whose length runs past the request takes what is there.
    const uint8_t request[] = {200, 0, 0, 0, 'h', 'i'};
    CStream in{1, 0, 0, nullptr};
    Stream_Attach(&in, const_cast<uint8_t*>(request), sizeof request);
    char* text = Debug_ReadString(&in);
    EXPECT_STREQ(text, "hi");
    Memory_Free(text);
    EXPECT_EQ(Wire_ReadU32(&in), 0u);  // a missing field reads as 0
    Stream_Delete(s);
}

TEST(DebugWire, ProfilerSnapshotIsOneZeroWordDuringAFrameOrBeforeOne) {
    Profiler_Init(nullptr, 0, 2);
    Profiler_SetEnabled(true);
    CStream* s = Stream_New(64);
    Profiler_Serialise(s);
    EXPECT_EQ(Stream_GetPosition(s), 4);
    Profiler_FrameStart();
    Profiler_Serialise(s);
    EXPECT_EQ(Stream_GetPosition(s), 8);
    Profiler_FrameEnd();
    Profiler_Serialise(s);
    // frame count, three times, the node count 1 (only the root: no nodes
    // listed), no stream.
    EXPECT_EQ(Stream_GetPosition(s), 8 + 4 * 6);
    Profiler_Serialise(s);  // the snapshot started the profile afresh
    EXPECT_EQ(Stream_GetPosition(s), 8 + 4 * 6 + 4);
    Stream_Delete(s);
    Profiler_Shutdown();
}

TEST_F(DebugLinkTest, BatchesAndThePickedInstance) {
    std::vector<uint8_t> r = (client.Send(19, Args().U32(0)), client.Reply());
    const uint32_t empty[] = {0xBE11C0DE, 16, 19, 0};
    ASSERT_EQ(r.size(), sizeof empty);
    EXPECT_EQ(std::memcmp(r.data(), empty, sizeof empty), 0);

    // 5 is no command: no reply, the connection stays.
    client.Send(5);
    r = (client.Send(15), client.Reply());
    const uint32_t picked[] = {0xBE11C0DE, 16, 15, 0xFFFFFFFF};
    ASSERT_EQ(r.size(), sizeof picked);
    EXPECT_EQ(std::memcmp(r.data(), picked, sizeof picked), 0);

    // In a batch 15 adds only the id; a member 19 writes only its number and
    // the next member's number follows it directly.
    Reader b = Ask(19, Args().U32(3).U32(15).U32(19).U32(15));
    EXPECT_EQ(b.U32(), 3u);
    EXPECT_EQ(b.U32(), 15u);
    EXPECT_EQ(b.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(b.U32(), 19u);
    EXPECT_EQ(b.U32(), 15u);
    EXPECT_EQ(b.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(b.Left(), 0u);

    // A batch that claims more members than it carries ends with its bytes.
    Reader c = Ask(19, Args().U32(1000000).U32(15));
    EXPECT_EQ(c.U32(), 1000000u);
    EXPECT_EQ(c.U32(), 15u);
    EXPECT_EQ(c.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(c.Left(), 0u);

    // So does a list: the count is echoed, the entries stop with the bytes,
    // and an id cut short reads as 0.
    Reader d = Ask(7, Args().U32(14000000).U32(999999).Raw({1, 2}));
    for (uint32_t word : {14000000u, 999999u, 0u, 0u, 0u}) EXPECT_EQ(d.U32(), word);
    EXPECT_EQ(d.Left(), 0u);
}

TEST_F(DebugLinkTest, ListPagesAndElementSetting) {
    const int32_t sixty = MakeList(60);
    struct Case {
        int32_t start;
        uint32_t echoed, n;
        double first;
    } cases[] = {{-1, 0, 0, 0}, {50, 50, 10, 50}, {70, 70, 0, 0}, {0, 0, 50, 0}};
    for (const Case& c : cases) {
        Reader r = Ask(13, Args().U32(1).U32(0).U32(uint32_t(sixty)).U32(uint32_t(c.start)));
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), 0u);
        EXPECT_EQ(r.U32(), uint32_t(sixty));
        EXPECT_EQ(r.U32(), c.echoed);
        EXPECT_EQ(r.U32(), 60u);
        EXPECT_EQ(r.U32(), c.n) << c.start;
        for (uint32_t k = 0; k < c.n; ++k) EXPECT_EQ(r.Val().real, c.first + k);
        EXPECT_EQ(r.Left(), 0u);
    }
    // A missing list, and a kind that is none: only the echoed words.
    Reader r = Ask(13, Args().U32(2).U32(0).U32(999).U32(0).U32(7).U32(0).U32(uint32_t(-5)));
    EXPECT_EQ(r.U32(), 2u);
    for (uint32_t w : {0u, 999u, 0u, 0xFFFFFFFFu, 7u, 0u, 0u}) EXPECT_EQ(r.U32(), w);
    EXPECT_EQ(r.Left(), 0u);

    // Element 3 becomes a string; one past the end and kind 9 are refused.
    EXPECT_EQ(Ask(17, Args().U32(0).U32(uint32_t(sixty)).U32(3).U32(0).U32(1).Str("three")).U32(), 1u);
    EXPECT_STREQ(DS_ListAt(sixty)->Get(3)->str->text, "three");
    EXPECT_EQ(Ask(17, Args().U32(0).U32(uint32_t(sixty)).U32(60).U32(0).U32(0).F64(1)).U32(), 0u);
    EXPECT_EQ(Ask(17, Args().U32(9).U32(uint32_t(sixty)).U32(0).U32(0).U32(0).F64(1)).U32(), 0u);
    EXPECT_EQ(Ask(17, Args().U32(0).U32(uint32_t(sixty)).U32(4).U32(0).U32(0).F64(2.5)).U32(), 1u);
    EXPECT_EQ(DS_ListAt(sixty)->Get(4)->real, 2.5);
}

TEST_F(DebugLinkTest, GridsAndStacksPageInTheirOwnOrder) {
    othersTable = &g_DsGridTable;
    auto grid = [&](int32_t w, int32_t h) {
        const int32_t i = DS_ReserveIndex(&g_DsGridTable);
        g_DsGridTable.items[i] = new CDS_Grid(w, h);
        others.push_back(i);
        return i;
    };
    const int32_t small = grid(20, 20), wide = grid(21, 20);
    Reader r = Ask(13, Args().U32(3).U32(5).U32(uint32_t(small)).U32(uint32_t(-1)).U32(5).U32(uint32_t(wide))
                            .U32(uint32_t(-1)).U32(5).U32(uint32_t(small)).U32(3));
    EXPECT_EQ(r.U32(), 3u);
    r.U32(), r.U32(), r.U32();
    auto sizes = [&r](uint32_t w, uint32_t h, uint32_t band) {
        EXPECT_EQ(r.U32(), w);
        EXPECT_EQ(r.U32(), h);
        EXPECT_EQ(r.U32(), band);
    };
    sizes(20, 20, 20);
    for (int k = 0; k < 400; ++k) r.Val();
    r.U32(), r.U32(), r.U32();
    sizes(21, 20, 0);
    r.U32(), r.U32(), r.U32();
    sizes(20, 20, 1);
    for (int k = 0; k < 20; ++k) r.Val();
    EXPECT_EQ(r.Left(), 0u);

    // A stack pushed a, b, c pages from the top.
    const int32_t s = DS_ReserveIndex(&g_DsStackTable);
    auto* stack = new CDS_Stack;
    for (double v : {1.0, 2.0, 3.0}) {
        RValue value = Value_Real(v);
        stack->Push(&value);
    }
    g_DsStackTable.items[s] = stack;
    Reader t = Ask(13, Args().U32(1).U32(2).U32(uint32_t(s)).U32(0));
    t.U32(), t.U32(), t.U32(), t.U32();
    EXPECT_EQ(t.U32(), 3u);
    EXPECT_EQ(t.U32(), 3u);
    for (double v : {3.0, 2.0, 1.0}) EXPECT_EQ(t.Val().real, v);
    DS_DestroyAnyAt(&g_DsStackTable, s);
}

TEST_F(DebugLinkTest, WatchesEvaluateConstantsStringsAndFailures) {
    auto code = [](const char* text) { return Asm_Assemble(text).codes.at(0).bytes; };
    const std::vector<uint8_t> constant = code(".code w\npush.d 42\n");
    // The string site at offset 4: the push before it becomes a push of
    // entry 0 of the expression's own strings.
    const std::vector<uint8_t> text = code(".code w\npush.i 0\n");
    const std::vector<uint8_t> failing = code(".code w\npush.i 1\npush.i 0\ndiv.i.i\n");

    auto expression = [](Args& a, const std::vector<uint8_t>& c, std::vector<std::string> strings,
                         std::vector<uint32_t> stringSites) {
        a.Str("source").U32(uint32_t(c.size())).Raw(c).U32(0).U32(0).U32(uint32_t(strings.size()));
        for (const std::string& s : strings) a.Str(s);
        a.U32(uint32_t(stringSites.size()));
        for (uint32_t o : stringSites) a.U32(o);
    };
    Args a;
    a.U32(6);
    a.U32(1), expression(a, {}, {}, {});
    a.U32(2), expression(a, constant, {}, {});
    a.U32(3), expression(a, text, {"hello"}, {4});
    a.U32(4), expression(a, failing, {}, {});
    // Code that breaks the stack is refused before it runs.
    a.U32(5), expression(a, code(".code w\npopz.v\n"), {}, {});
    // Code that never ends is stopped.
    a.U32(6), expression(a, code(".code w\nagain:\nb again\n"), {}, {});
    Reader r = Ask(10, a);
    EXPECT_EQ(r.U32(), 6u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 0x00FFFFFFu);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.Val().real, 42);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.Val().text, "hello");
    for (uint32_t id : {4u, 5u, 6u}) {
        EXPECT_EQ(r.U32(), id);
        const Reader::Value v = r.Val();
        EXPECT_EQ(v.kind, 1u);
        EXPECT_EQ(v.text, "Unable to evaluate");
    }
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_EQ(Ask(10, Args().U32(0)).U32(), 0u);
}

TEST_F(DebugLinkTest, BreakpointsAreTakenOnlyOnLiveCode) {
    g_DebugLink.breakpointsReceived = false;
    client.Send(9, Args().U32(0));
    client.Send(9, Args().U32(1).U64(0x1000).U32(1));
    Ask(15);  // the two commands before it have been handled
    EXPECT_TRUE(g_DebugLink.breakpointsReceived);
    EXPECT_EQ(Debug_FindBreakpoint(reinterpret_cast<uint8_t*>(0x1000)), nullptr);
}

TEST_F(DebugLinkTest, FrameDataSendsThePauseFlagSequenceAndConsole) {
    Ask(1, Args().U32(0).U32(0));  // takes what the console said so far
    Debug_CaptureConsole("hello\n");
    Reader r = Ask(1, Args().U32(77).U32(0));
    EXPECT_EQ(r.U32(), 0u);   // not paused
    EXPECT_EQ(r.U32(), 77u);  // the sequence value
    EXPECT_EQ(r.S32(), 0);    // the mean frame rate without samples
    r.U32();                  // memory in use
    EXPECT_EQ(r.U64(), 0u);
    EXPECT_EQ(r.Str(), "hello\n");
    EXPECT_EQ(r.U32(), 0u);  // no profile: the profiler is not set up
    EXPECT_EQ(r.Left(), 0u);
    // The capture was emptied.
    Reader again = Ask(1, Args().U32(78).U32(0));
    again.U32(), again.U32(), again.S32(), again.U32(), again.U64();
    EXPECT_EQ(again.Str(), "");
}

TEST_F(DebugLinkTest, ABadRequestClosesOnlyItsConnection) {
    const uint32_t garbage[] = {0xBE11C0DE, 44, 0x7FFFFFFF, 1};
    client.SendRaw(garbage, sizeof garbage);
    EXPECT_TRUE(client.ClosedByServer());
    DebugServer_Poll();
    EXPECT_FALSE(Debug_IsConnected());

    // The next debugger is served; one that stops mid-request changes nothing.
    ASSERT_TRUE(client.Connect(DebugServer_Port()));
    const uint32_t half[] = {0xBE11C0DE, 44, 24, 15};
    client.SendRaw(half, sizeof half);
    for (int i = 0; i < 5; ++i) DebugServer_Poll(1);
    client.Close();
    for (int i = 0; i < 20 && Debug_IsConnected(); ++i) DebugServer_Poll(5);
    EXPECT_FALSE(Debug_IsConnected());

    // A wrong login is refused.
    int socket = LocalSocket_Connect(DebugServer_Port());
    ASSERT_GE(socket, 0);
    const uint32_t login[4] = {1, 2, 16, 0};
    for (int i = 0; i < 5; ++i) DebugServer_Poll(1);
    LocalSocket_Write(socket, login, sizeof login);
    char buffer[64];
    int got = 0, r = 0;
    for (int i = 0; i < 200 && r >= 0; ++i) {
        DebugServer_Poll(1);
        r = LocalSocket_ReadWait(socket, buffer, sizeof buffer, 5);
        if (r > 0) got += r;
    }
    EXPECT_EQ(got, 18);  // the greeting, and no confirmation
    EXPECT_LT(r, 0);
    LocalSocket_Close(socket);

    ASSERT_TRUE(client.Connect(DebugServer_Port()));
    DebugServer_Poll();
}

TEST_F(DebugLinkTest, ASecondDebuggerIsRefused) {
    int socket = LocalSocket_Connect(DebugServer_Port());
    ASSERT_GE(socket, 0);
    char buffer[16] = {};
    int got = 0;
    for (int i = 0; i < 200 && got < 6; ++i) {
        DebugServer_Poll(1);
        const int r = LocalSocket_ReadWait(socket, buffer + got, 6 - got, 5);
        if (r > 0) got += r;
    }
    EXPECT_EQ(std::string(buffer, size_t(got)), "TS:BYE");
    LocalSocket_Close(socket);
    EXPECT_TRUE(Debug_IsConnected());
}

}  // namespace

namespace {

TEST_F(DebugLinkTest, TheDialogServiceAnswersWhileTheMainThreadIsBlocked) {
    // The test's thread stands for the main thread in a modal dialog: it
    // polls nothing, and the service thread answers.
    client.pump = nullptr;
    Debug_StartDialogService();
    ASSERT_TRUE(Debug_DialogServiceRunning());
    Debug_StartDialogService();  // a second start keeps the one thread
    Reader r = Ask(15);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    Debug_StopDialogService();
    EXPECT_FALSE(Debug_DialogServiceRunning());
    Debug_StopDialogService();  // nothing to stop
    client.pump = [] { DebugServer_Poll(); };
    EXPECT_EQ(Ask(15).U32(), 0xFFFFFFFFu);
}

TEST(DebugDialogService, NoThreadWithoutADebugServer) {
    Debug_StartDialogService();
    EXPECT_FALSE(Debug_DialogServiceRunning());
    Debug_StopDialogService();
}

}  // namespace
