// The 3D model built-ins: the model table's slots, commands saved to a file
// in the save area and to a buffer and read back, and the messages of a
// missing file.
#include <string>

#include "support/BuiltinHarness.h"
#include "buffers/BufferTable.h"
#include "builtins/GraphicsBuiltins.h"
#include "builtins/Registrars.h"
#include "support/ConsoleCapture.h"
#include "support/FileSandbox.h"

namespace {

class ModelFiles : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Builtin_Clear();
        ModelBuiltins_Register();
        Buffer_RegisterFunctions();
    }
    void TearDown() override {
        ModelBuiltins_FreeAll();
        Buffer_DeleteAll();
        Builtin_Clear();
        FileSandbox::TearDown();
    }
    double Call(const char* name, std::vector<RValue> args = {}) { return CallBuiltin(name, std::move(args)).Real(); }
};

TEST_F(ModelFiles, SlotsFilesAndBuffers) {
    const double first = Call("d3d_model_create"), second = Call("d3d_model_create");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Call("d3d_model_destroy", {R(first)});
    EXPECT_EQ(Call("d3d_model_create"), 0);  // the empty slot first

    Call("d3d_model_cylinder", {R(0), R(0), R(0), R(0), R(1), R(1), R(1), R(2), R(3), R(1), R(24)});
    Call("d3d_model_vertex_colour", {R(0), R(1), R(2), R(3), R(16777215), R(0.5)});
    Call("d3d_model_save", {R(0), S("models/thing.d3d")});
    const std::string text = Read(Save("models/thing.d3d"));
    EXPECT_EQ(text.substr(0, 7), "100\r\n2\r");
    EXPECT_NE(text.find("    24.0000\r\n"), std::string::npos);
    EXPECT_NE(text.find("16777215.0000"), std::string::npos);

    Call("d3d_model_clear", {R(1)});
    EXPECT_EQ(Call("d3d_model_load", {R(1), S("models/thing.d3d")}), 1);
    const double buffer = Call("buffer_create", {R(16), R(1), R(1)});
    Call("d3d_model_save_buffer", {R(1), R(buffer)});
    EXPECT_EQ(Call("buffer_tell", {R(buffer)}), 0);
    Call("d3d_model_load_buffer", {R(first), R(buffer)});
    const double again = Call("buffer_create", {R(16), R(1), R(1)});
    Call("d3d_model_save_buffer", {R(first), R(again)});
    EXPECT_EQ(CallBuiltin("buffer_read", {R(again), R(11)}).Text(), "100\n");

    ConsoleCapture console;
    EXPECT_EQ(Call("d3d_model_load", {R(1), S("nothing.d3d")}), 0);
    EXPECT_NE(console.Debug().find("d3d_model_load - unable to find file nothing.d3d"), std::string::npos);
    Write(Game("odd.d3d"), "101\n0\n");
    EXPECT_EQ(Call("d3d_model_load", {R(7), S("odd.d3d")}), 1);  // found, though no model 7
}

}  // namespace
