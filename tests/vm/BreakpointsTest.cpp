// Breakpoints in byte code, the debugging loop's steps, and the source
// lines that error reports and steps use.
#include "ByteCodeFixture.h"
#include "core/Memory.h"
#include "vm/Breakpoints.h"
#include "vm/ByteCode.h"
#include "vm/Interpreter.h"
#include "vm/Profiler.h"

namespace {

struct Stop {
    std::string code;
    int32_t offset;
};
std::vector<Stop> s_Stops;
int32_t s_NextStep = -1;
double s_Condition = 0;
bool s_ConditionFails = false;

int PauseHook() {
    const VMFrame* f = Code_CurrentFrame();
    s_Stops.push_back({f ? f->scriptName : "", f ? f->currentOffset : -1});
    if (s_NextStep >= 0) Debug_Step(s_NextStep);
    return s_NextStep >= 0 ? 1 : 0;
}

void ConditionHook(RValue* out, const uint8_t*, int32_t) {
    *out = Value_Real(s_Condition);
    if (s_ConditionFails) g_ErrorPending = true;
}

class BreakpointTest : public ByteCodeTest {
protected:
    void SetUp() override {
        ByteCodeTest::SetUp();
        Debug_InitBreakpoints();
        s_Stops.clear();
        s_NextStep = -1;
        s_Condition = 0;
        s_ConditionFails = false;
        g_DebuggerLink = DebuggerLink{};
        g_DebuggerLink.stepMode = -1;
        g_DebuggerLink.pause = PauseHook;
        g_DebuggerLink.evaluateCondition = ConditionHook;
    }
    void TearDown() override {
        Debug_ClearBreakpoints();
        Debug_DisarmBreakpoints();
        g_DebuggerLink = DebuggerLink{};
        g_DebuggerLink.stepMode = -1;
        ByteCodeTest::TearDown();
    }
    uint8_t* At(int32_t offset) { return main->byteCode->bytes + offset; }
    uint32_t WordAt(int32_t offset) { return VM_LoadWord(At(offset)); }
};

TEST_F(BreakpointTest, RegistrationKeepsOneSlotPerAddressAndOnlyInstructions) {
    std::string text = ".code main\n";
    for (int i = 0; i < 300; ++i) text += "push.d 0\npopz.d\n";
    text += "push.d 0\nret.d\n";
    Load(text);
    const uint32_t first = WordAt(0);
    EXPECT_TRUE(Debug_AddBreakpoint(At(0), 0, nullptr));
    EXPECT_FALSE(Debug_AddBreakpoint(At(0), 0, nullptr));
    EXPECT_FALSE(Debug_AddBreakpoint(At(4), 0, nullptr));  // inside an immediate
    uint8_t outside[8] = {};
    EXPECT_FALSE(Debug_AddBreakpoint(outside, 0, nullptr));
    Debug_RemoveBreakpoint(At(0));
    EXPECT_EQ(Debug_FindBreakpoint(At(0)), nullptr);
    EXPECT_EQ(WordAt(0), first);
    // 255 slots are handed out; the 256th registration is ignored.
    int registered = 0;
    for (int i = 0; i < 256; ++i) registered += Debug_AddBreakpoint(At(16 * i), 0, nullptr);
    EXPECT_EQ(registered, 255);
    Debug_ArmBreakpoints();
    EXPECT_EQ(WordAt(0), VM_BREAK_WORD);
    EXPECT_EQ(WordAt(16 * 255), 0xC0000000u);  // the 256th was not registered
    // Armed code still verifies as the instructions it holds.
    EXPECT_TRUE(main->byteCode->BuildDispatchTable(0));
    Debug_DisarmBreakpoints();
    EXPECT_EQ(WordAt(0), first);
}

TEST_F(BreakpointTest, AHitPausesRunsTheInstructionAndArmsAgain) {
    Load(".code main\npush.d 2\npush.d 3\nadd.d.d\nret.d\n");
    ASSERT_TRUE(Debug_AddBreakpoint(At(24), 0, nullptr));
    Debug_ArmBreakpoints();
    g_DebuggerLink.connected = true;
    RValue v = RunLoaded(nullptr, nullptr);
    EXPECT_EQ(Real(v), 5);
    ASSERT_EQ(s_Stops.size(), 1u);
    EXPECT_EQ(s_Stops[0].offset, 24);
    EXPECT_EQ(WordAt(24), VM_BREAK_WORD);
    // A condition stops above 0.5, and when its evaluation fails.
    auto hits = [&](double value, bool fails) {
        s_Stops.clear();
        s_Condition = value;
        s_ConditionFails = fails;
        Debug_DisarmBreakpoints();
        Debug_ClearBreakpoints();
        auto* condition = static_cast<uint8_t*>(MEMORY_ALLOC(4, true));
        Debug_AddBreakpoint(At(24), 4, condition);
        Debug_ArmBreakpoints();
        RValue r = RunLoaded(nullptr, nullptr);
        EXPECT_EQ(Real(r), 5);
        EXPECT_FALSE(g_ErrorPending);
        return s_Stops.size();
    };
    g_DebuggerLink.newProjectFormat = true;
    EXPECT_EQ(hits(0.5, false), 0u);
    EXPECT_EQ(hits(0.51, false), 1u);
    EXPECT_EQ(hits(0, true), 1u);
}

TEST_F(BreakpointTest, ABreakWordInTheCodeItselfGoesOn) {
    g_DebuggerLink.connected = true;
    RValue v = Run(".code main\npush.d 2\n.word 0xFFFF0000\npush.d 3\nadd.d.d\nret.d\n");
    EXPECT_EQ(Real(v), 5);
    EXPECT_EQ(s_Stops.size(), 1u);
}

const char* const STEPPED = R"(.code main
    push.d 1
    conv.d.v
    call.i sub 1
    popz.v
    push.d 7
    ret.d
.code sub args=1
    push.v arg.0
    ret.v
)";

std::vector<std::string> Stops() {
    std::vector<std::string> out;
    for (const Stop& s : s_Stops) out.push_back(s.code + "@" + std::to_string(s.offset));
    return out;
}

TEST_F(BreakpointTest, StepsIntoOverAndOut) {
    g_DebuggerLink.connected = true;
    Load(STEPPED);
    // Into: every instruction is a line of its own, the called script's too.
    s_NextStep = 0;
    Debug_Step(0);
    RValue v = RunLoaded(nullptr, nullptr);
    EXPECT_EQ(Real(v), 7);
    EXPECT_EQ(Stops(), (std::vector<std::string>{"main@0", "main@12", "main@16", "sub@0", "sub@8", "main@24",
                                                  "main@28", "main@40"}));
    // Over: the lines of main only.
    s_Stops.clear();
    s_NextStep = 1;
    Debug_Step(0);
    RunLoaded(nullptr, nullptr);
    EXPECT_EQ(Stops(), (std::vector<std::string>{"main@0", "main@12", "main@16", "main@24", "main@28", "main@40"}));
    // Out of sub: the next stop is back in main.
    s_Stops.clear();
    s_NextStep = -1;
    g_DebuggerLink.stepMode = -1;
    ASSERT_TRUE(Debug_AddBreakpoint(scripts[0]->byteCode->bytes, 0, nullptr));
    Debug_ArmBreakpoints();
    g_DebuggerLink.pause = [] {
        const int r = PauseHook();
        if (s_Stops.size() == 1) Debug_Step(2);
        return r;
    };
    RunLoaded(nullptr, nullptr);
    EXPECT_EQ(Stops(), (std::vector<std::string>{"sub@0", "main@24"}));
}

TEST(SourceLines, LinesDirectivesAndTexts) {
    const char* text = "first\nsecond\n#line other.txt 40\nthird\nfourth";
    const DebugTableEntry atThird{0, 35}, atSecond{0, 8}, atFourth{0, 41};
    char* name = nullptr;
    EXPECT_EQ(Code_GetSourceLine(&atSecond, text, nullptr), 2);
    EXPECT_EQ(Code_GetSourceLine(&atThird, text, &name), 40);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "other.txt");
    Memory_Free(name);
    EXPECT_EQ(Code_GetSourceLine(&atFourth, text, nullptr), 41);
    EXPECT_STREQ(Code_GetSourceLineText(&atThird, text), "third");
    const DebugTableEntry noNumber{0, 20};
    EXPECT_EQ(Code_GetSourceLine(&noNumber, "a\n#line x\nb", nullptr), 0 + 1 - 1);
    // An offset before the first entry finds none.
    const int32_t pairs[] = {8, 0, 16, 6};
    VMBuffer table;
    table.bytes = reinterpret_cast<uint8_t*>(const_cast<int32_t*>(pairs));
    table.size = sizeof pairs;
    table.borrowed = true;
    EXPECT_EQ(Code_FindDebugEntry(&table, 4), nullptr);
    EXPECT_EQ(Code_FindDebugEntry(&table, 12)->position, 0);
    EXPECT_EQ(Code_FindDebugEntry(&table, 100)->position, 6);
    EXPECT_EQ(Code_GetSourceLine(nullptr, text, nullptr), -1);
    EXPECT_STREQ(Code_GetSourceLineText(nullptr, text), "<unknown source line>");
}

TEST(Profiler, SectionsBuildATreeWithCallsAndTheirTime) {
    Profiler_Init("profile.txt", 0, 2);
    Profiler_FrameStart();
    ASSERT_TRUE(g_ProfilerActive);
    for (int script : {1, 2}) {
        Profiler_Enter(PROFILER_CODE, script);
        Profiler_Enter(PROFILER_BUILTIN, 7);
        Profiler_Leave();
        Profiler_Leave();
    }
    Profiler_Leave();  // no open section: ignored
    EXPECT_FALSE(Profiler_FrameEnd());
    // root, code 1, built-in 7 under it, code 2, built-in 7 under it.
    ASSERT_EQ(Profiler_NodeCount(), 5);
    const ProfilerNode* n = Profiler_Nodes();
    EXPECT_EQ(n[1].key, (1u << 28) | 1);
    EXPECT_EQ(n[2].key, 7u);
    EXPECT_EQ(n[1].firstChild, 2);
    EXPECT_EQ(n[1].nextSibling, 3);
    EXPECT_EQ(n[4].calls, 1u);
    EXPECT_EQ(Profiler_State().frameCount, 1);
    Profiler_SetPaused(true);
    Profiler_FrameStart();
    EXPECT_FALSE(g_ProfilerActive);
    Profiler_Shutdown();
}

TEST(Profiler, StreamModeRecordsEachFrame) {
    Profiler_Init(nullptr, 0, 1);
    Profiler_FrameStart();
    EXPECT_FALSE(g_ProfilerActive);  // the debugger's mode starts off
    Profiler_SetEnabled(true);
    Profiler_FrameStart();
    Profiler_FrameEnd();
    const uint32_t* words = nullptr;
    int32_t count = 0;
    Profiler_TakeStream(&words, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(words[2], 1u);  // only the root: no node list
    Profiler_Shutdown();
}

}  // namespace
