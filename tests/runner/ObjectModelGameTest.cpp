// A data file whose header sets the object-model flag: the runner starts the
// object runtime for it, its byte code throws and catches, and the global
// "resource" object names the file's resources.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "builder/Builder.h"

namespace {

GameDescription ObjectModelGame(uint32_t infoFlags) {
    GameDescription d;
    d.general.infoFlags = infoFlags;
    d.objects.resize(2);
    d.objects[0].name = "A";
    d.objects[0].events.push_back({0, 0, {}, "a_create"});
    d.objects[1].name = "B";
    d.rooms.resize(1);
    d.rooms[0].name = "R";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("A");
    d.byteCode = R"(
.instance resource B
.code a_create
    push.i -1
    conv.i.v
    push.i &caught
    conv.i.v
    call.i @@try_hook@@ 2
    popz.v
    push.s "thrown"
    conv.s.v
    call.i @@throw@@ 1
    popz.v
    exit.i
caught:
    call.i @@try_unhook@@ 0
    popz.v
    call.i @@finish_catch@@ 0
    popz.v
    call.i show_debug_message 1
    popz.v
    call.i @@GlobalScope@@ 0
    push.v prop.resource
    push.v prop.B
    call.i show_debug_message 1
    popz.v
    call.i game_end 0
    popz.v
    exit.i
)";
    return d;
}

TEST(ObjectModelGame, TheHeaderFlagStartsTheObjectRuntime) {
    std::remove("objectmodel-debug.txt");
    const int code =
        TestGame::PlayByteCode(Builder_Build(ObjectModelGame(0x8000)), {"-debugoutput", "objectmodel-debug.txt"});
    EXPECT_EQ(code, 0);
    const std::string out = TestGame::ReadFile("objectmodel-debug.txt");
    // The catch received the thrown text; resource.B is object B's index.
    EXPECT_NE(out.find("thrown\n1\n"), std::string::npos) << out;
}

TEST(ObjectModelGame, WithTheFlagClearATryIsNoIntrinsic) {
    std::remove("objectmodel-out.txt");
    // The intrinsics are not registered: the file names a function the
    // runtime does not have.
    const int code = TestGame::PlayByteCode(Builder_Build(ObjectModelGame(0)), {"-output", "objectmodel-out.txt"});
    EXPECT_NE(code, 0);
}

}  // namespace
