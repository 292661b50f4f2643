// A byte-code game played by the runner with the debugger link open, driven
// by the tests' own debugger from a second thread: the game waits for it,
// sends its structure, stops at a breakpoint, shows its state, evaluates
// watches, steps and runs on to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>

#include "asm/Assembler.h"
#include "builder/Builder.h"
#include "debug/DebugClient.h"
#include "debug/DebugLink.h"
#include "runner/TestGame.h"

namespace {

const char* const SPY = R"(.global counter things
.instance hp

.code spy_create
    push.d 0
    pop.v.d global.counter
    push.d 5
    pop.v.d self.hp
    call.i ds_list_create 0
    pop.v.v global.things
    push.s "x"
    conv.s.v
    push.v global.things
    call.i ds_list_add 2
    popz.v

.code spy_step
    push.v global.counter
    push.d 1
    add.d.v
    pop.v.v global.counter
    push.v global.counter
    push.d 400
    set.d.v ge
    bf more
    call.i game_end 0
    popz.v
more:
)";

GameDescription SpyGame() {
    GameDescription d;
    d.general.majorVersion = 2;
    d.general.debuggerDisabled = 0;
    d.objects.resize(1);
    d.objects[0].name = "Spy";
    d.objects[0].events.push_back({0, 0, {}, "spy_create"});
    d.objects[0].events.push_back({3, 0, {}, "spy_step"});
    d.rooms.resize(1);
    d.rooms[0].name = "Den";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("Spy");
    d.byteCode = SPY;
    return d;
}

// The code starts of the objects' events by code name, from the game
// structure.
std::map<std::string, uint64_t> EventStarts(Reader& r) {
    std::map<std::string, uint64_t> starts;
    EXPECT_EQ(r.U32(), 0x5645525Fu);  // VER_
    EXPECT_EQ(r.U32(), 9u);
    r.U32();                          // operating system
    EXPECT_EQ(r.U32(), 0x434F4445u);  // CODE
    for (uint32_t n = r.U32(); n > 0; --n) {
        r.U32();
        r.Str();
        const uint32_t bytes = r.U32();
        r.at += (bytes + 3) & ~3u;
    }
    EXPECT_EQ(r.U32(), 0x4F424A5Fu);  // OBJ_
    for (uint32_t n = r.U32(); n > 0; --n) {
        for (int k = 0; k < 6; ++k) r.U32();
        EXPECT_EQ(r.Str(), "Spy");
        for (int type = 0; type < 15; ++type)
            for (uint32_t e = r.U32(); e > 0; --e) {
                r.U32();
                r.U32();
                const uint64_t start = r.U64();
                starts[r.Str()] = start;
            }
    }
    EXPECT_EQ(r.U32(), 0x53435254u);  // SCRT
    return starts;
}

struct BreakState {
    uint64_t code = 0;
    uint32_t position = 0, self = 0;
    std::map<int32_t, Reader::Value> globals;
    std::string error;
};

BreakState ReadBreakState(Reader& r) {
    BreakState s;
    EXPECT_EQ(r.U32(), 1u);  // paused
    r.U32();
    EXPECT_EQ(r.U64(), 0u);
    s.code = r.U64();
    s.position = r.U32();
    s.self = r.U32();
    r.U32();                                         // other
    for (uint32_t n = r.U32(); n > 0; --n) r.S32(), r.Val();  // locals
    EXPECT_EQ(r.U32(), 1u);                          // self's record
    EXPECT_EQ(r.U32(), s.self);
    r.at += 320 - 4;
    std::map<int32_t, double> variables;
    for (uint32_t n = r.U32(); n > 0; --n) {
        const int32_t id = r.S32();
        variables[id] = r.Val().real;
    }
    EXPECT_EQ(variables.size(), 1u);  // hp
    for (const auto& [id, value] : variables) EXPECT_EQ(value, 5) << id;
    const uint32_t args = r.U32();  // the call stack: no arguments, no frames
    for (uint32_t a = 0; a < args; ++a) r.Val();
    EXPECT_EQ(r.U32(), 0u);
    for (uint32_t n = r.U32(); n > 0; --n) {
        const int32_t slot = r.S32();
        const uint32_t nameLength = r.U32();  // a name the first time only
        if (nameLength) r.at += nameLength;
        s.globals[slot] = r.Val();
    }
    r.Str();                                   // console
    for (int k = 0; k < 6; ++k) r.U32();       // container counts
    for (uint32_t n = r.U32(); n > 0; --n) r.U32(), r.U32();
    EXPECT_EQ(r.U32(), 38u);                   // graphics state
    for (int k = 0; k < 38; ++k) r.U32();
    if (r.S32() > 0) {                         // surfaces
        r.S32();
        for (uint32_t n = r.U32(); n > 0; --n) r.U32();
    }
    s.error = r.Str();
    EXPECT_EQ(r.Left(), 0u);
    return s;
}

// A watch of one global variable, compiled the way the debugger sends it.
Args GlobalWatch(uint32_t id, const std::string& name) {
    const std::vector<uint8_t> code = Asm_Assemble(".global " + name + "\n.code w\npush.v global." + name + "\n").codes.at(0).bytes;
    Args a;
    a.U32(id).Str(name).U32(uint32_t(code.size())).Raw(code);
    a.U32(1).Str(name).U32(1).U32(0).U32(0);  // one variable site: global scope, offset 0
    a.U32(0).U32(0).U32(0);                   // no function sites, strings or string sites
    return a;
}

TEST(DebugGame, ADebuggerStopsStepsAndWatchesTheGame) {
    Debug_Install();
    const uint16_t port = FreePort();
    std::thread debugger([port] {
        DebugClient c;
        ASSERT_TRUE(c.Connect(port));

        // The game waits: no room yet, no byte code running.
        c.Send(11, Args().U32(0x7F));
        Reader waiting = c.Payload();
        EXPECT_EQ(waiting.U32(), 1u);
        waiting.U32();
        waiting.U64();
        EXPECT_EQ(waiting.U64(), ~uint64_t(0));

        c.Send(2);
        std::vector<uint8_t> structure = c.Reply();
        ASSERT_GT(structure.size(), 16u);
        const uint8_t head[] = {0xDE, 0xC0, 0x11, 0xBE};
        EXPECT_EQ(std::memcmp(structure.data(), head, 4), 0);
        Reader s{structure, 12};
        EXPECT_EQ(structure[8], 2);
        const std::map<std::string, uint64_t> starts = EventStarts(s);
        ASSERT_EQ(starts.count("spy_step"), 1u);
        const uint64_t step = starts.at("spy_step");

        // The debug information is the debug file, with no command word.
        c.Send(21);
        std::vector<uint8_t> info = c.Reply();
        ASSERT_GT(info.size(), 12u);
        EXPECT_EQ(std::memcmp(info.data() + 8, "FORM", 4), 0);

        // A breakpoint on the store of the counter, then go.
        c.Send(9, Args().U32(1).U64(step + 24).U32(1).U32(0));
        c.Send(4);
        // The game stops there: the pause flag comes with the frame data.
        bool stopped = false;
        for (int i = 0; i < 2000 && !stopped; ++i) {
            c.Send(1, Args().U32(uint32_t(i)).U32(0));
            Reader f = c.Payload();
            stopped = f.U32() == 1;
        }
        ASSERT_TRUE(stopped);
        c.Send(11, Args().U32(0x7F));
        Reader at = c.Payload();
        const BreakState first = ReadBreakState(at);
        EXPECT_EQ(first.code, step);
        EXPECT_EQ(first.position, 24u);
        EXPECT_GE(first.self, 100000u);
        EXPECT_EQ(first.error, "");

        // The counter is not stored yet; after a step into it is.
        c.Send(10, Args().U32(1).Raw(GlobalWatch(7, "counter").bytes));
        Reader w = c.Payload();
        EXPECT_EQ(w.U32(), 1u);
        EXPECT_EQ(w.U32(), 7u);
        EXPECT_EQ(w.Val().real, 0);
        c.Send(6, Args().U32(0));
        c.Send(11, Args().U32(0x7F));
        Reader next = c.Payload();
        const BreakState second = ReadBreakState(next);
        EXPECT_EQ(second.position, 32u);
        c.Send(10, Args().U32(1).Raw(GlobalWatch(8, "counter").bytes));
        Reader w2 = c.Payload();
        w2.U32(), w2.U32();
        EXPECT_EQ(w2.Val().real, 1);

        // The instance and the list the game made.
        c.Send(7, Args().U32(2).U32(first.self).U32(99));
        Reader inst = c.Payload();
        EXPECT_EQ(inst.U32(), 2u);
        EXPECT_EQ(inst.U32(), first.self);
        EXPECT_EQ(inst.U32(), 1u);
        EXPECT_EQ(inst.U32(), first.self);
        c.Send(13, Args().U32(1).U32(0).U32(0).U32(uint32_t(-1)));
        Reader list = c.Payload();
        for (uint32_t w : {1u, 0u, 0u, 0u, 1u, 1u}) EXPECT_EQ(list.U32(), w);
        EXPECT_EQ(list.Val().text, "x");

        // Clear the breakpoint and let the game run to its end.
        c.Send(9, Args().U32(1).U64(step + 24).U32(0).U32(0));
        c.Send(4);
        c.Send(20);
        c.Send(15);
        EXPECT_EQ(c.Reply().size(), 16u);
        c.Close();
    });
    const int code = TestGame::PlayByteCode(Builder_Build(SpyGame()),
                                            {"-debugport", std::to_string(port), "-debugwait"});
    debugger.join();
    EXPECT_EQ(code, 0);
}

}  // namespace
