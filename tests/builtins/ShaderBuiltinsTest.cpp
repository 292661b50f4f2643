// Game shaders compiled from their 1.20-dialect sources and drawn with, read
// back from surfaces and compared with images the tests compute.
#include <string>
#include <vector>

#include "DrawTest.h"
#include "core/Array.h"
#include "gfx/DeviceTexture.h"
#include "gfx/LightTable.h"
#include "gfx/Shader.h"
#include "gfx/ShaderLayer.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

const char* const kVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec4 v_colour;
varying vec2 v_uv;
void main() {
    gl_Position = ts_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
    v_uv = in_TextureCoord;
}
)";

// Multiplies the vertex colour by a tint.
const char* const kTint = R"(varying vec4 v_colour;
uniform vec4 u_tint;
void main() { gl_FragColor = vec4(v_colour.rgb * u_tint.rgb, v_colour.a); }
)";

// Shows the third vector of an array.
const char* const kArray = R"(varying vec4 v_colour;
uniform vec4 u_list[3];
void main() { gl_FragColor = vec4(u_list[2].rgb, 1.0); }
)";

// Moves every vertex by a matrix the script sets, before the standard ones.
const char* const kMoved = R"(attribute vec3 in_Position;
attribute vec4 in_Colour;
uniform mat4 u_move;
varying vec4 v_colour;
void main() {
    gl_Position = ts_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * (u_move * vec4(in_Position, 1.0));
    v_colour = in_Colour;
}
)";
const char* const kPlain = R"(varying vec4 v_colour;
void main() { gl_FragColor = v_colour; }
)";

// Samples the base texture only.
const char* const kTextured = R"(varying vec2 v_uv;
varying vec4 v_colour;
void main() { gl_FragColor = texture2D(ts_BaseTexture, v_uv); }
)";

// Shows the ambient colour and whether lighting is on.
const char* const kAmbient = R"(varying vec4 v_colour;
void main() { gl_FragColor = vec4(ts_AmbientColour.rgb, ts_LightingEnabled ? 0.5 : 1.0); }
)";

// Samples a second texture the script binds to the sampler's stage.
const char* const kSecond = R"(varying vec2 v_uv;
uniform sampler2D u_second;
void main() { gl_FragColor = texture2D(u_second, v_uv) * texture2D(ts_BaseTexture, v_uv).a; }
)";

const char* const kBroken = R"(varying vec4 v_colour;
void main() { gl_FragColor = v_colour + undeclared; }
)";

const char* const kAttributes[] = {"in_Position", "in_Colour", "in_TextureCoord"};

class ShaderBuiltins : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        ShaderBuiltins_Register();
        D3DBuiltins_Register();
        Shader_FreeTable();
    }
    void TearDown() override {
        if (!IsSkipped()) Shader_FreeTable();
        DrawTest::TearDown();
    }
    int32_t Add(const char* name, const char* vertex, const char* fragment) {
        const char* sources[SHADER_SOURCE_SLOTS] = {};
        sources[SHADER_SLOT_VERTEX] = vertex;
        sources[SHADER_SLOT_FRAGMENT] = fragment;
        ShaderEntry* e = Shader_Add(name, 1, sources, nullptr, nullptr, 3, kAttributes);
        Shader_Prepare(e);
        return e->index;
    }
    Held Array(const std::vector<double>& values) {
        Held h;
        for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i)
            Value_SetReal(Array_Write2D(&h.v, Array_Index(0, i)), values[i]);
        return h;
    }
};

TEST_F(ShaderBuiltins, TintShaderChangesWhatIsDrawnAndResetRestoresIt) {
    int32_t tint = Add("tint", kVertex, kTint);
    ASSERT_EQ(Real("shader_is_compiled", {Held(tint)}), 1.0);
    double u = Real("shader_get_uniform", {Held(tint), Held("u_tint")});
    EXPECT_GE(u, 0);
    EXPECT_EQ(Real("shader_get_uniform", {Held(tint), Held("u_none")}), -1);

    int32_t s = Target(32, 32);
    Call("draw_set_colour", {Held(0xFFFFFF)});
    Call("shader_set", {Held(tint)});
    EXPECT_EQ(Real("shader_current"), tint);
    Call("shader_set_uniform_f", {Held(u), Held(1.0), Held(0.0), Held(0.0), Held(1.0)});
    Call("draw_rectangle", {Held(2), Held(2), Held(9), Held(9), Held(0)});
    Call("shader_reset", {Held(0)});
    EXPECT_EQ(Real("shader_current"), -1);
    Call("draw_rectangle", {Held(20), Held(20), Held(25), Held(25), Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 32, 32, [](int x, int y) -> uint32_t {
        if (x >= 2 && x <= 9 && y >= 2 && y <= 9) return kOpaque | 0x0000FF;
        if (x >= 20 && x <= 25 && y >= 20 && y <= 25) return kOpaque | 0xFFFFFF;
        return 0;
    });
}

TEST_F(ShaderBuiltins, UniformValuesStayInTheRegistersForTheNextShader) {
    int32_t a = Add("a", kVertex, kTint);
    int32_t b = Add("b", kVertex, kTint);
    // The handle of one shader addresses the uniform at the same position of
    // the shader applied when it is written, and the value outlives it.
    double u = Real("shader_get_uniform", {Held(a), Held("u_tint")});
    int32_t s = Target(16, 16);
    Call("shader_set", {Held(b)});
    Call("shader_set_uniform_f", {Held(u), Held(0.0), Held(1.0), Held(0.0)});
    Call("shader_reset", {Held(0)});
    Call("shader_set", {Held(a)});
    Call("draw_rectangle", {Held(0), Held(0), Held(3), Held(3), Held(0)});
    Call("shader_reset", {Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 16, 16, [](int x, int y) -> uint32_t { return x <= 3 && y <= 3 ? kOpaque | 0x00FF00 : 0; });
}

TEST_F(ShaderBuiltins, FloatArraysGoDirectOrPackedIntoRegisters) {
    int32_t sh = Add("array", kVertex, kArray);
    double u = Real("shader_get_uniform", {Held(sh), Held("u_list")});
    ASSERT_GE(u, 0);
    auto draw = [&](const std::vector<double>& values) {
        int32_t s = Target(4, 4);
        Call("shader_set", {Held(sh)});
        Call("shader_set_uniform_f_array", {Held(u), Array(values)});
        Call("draw_rectangle", {Held(0), Held(0), Held(3), Held(3), Held(0)});
        Call("shader_reset", {Held(0)});
        Call("surface_reset_target");
        return Pixel(s, 1, 1);
    };
    const double k = 1.0 / 255.0;
    // Twelve values fill three registers; the third is (51, 102, 153).
    EXPECT_EQ(draw({0, 0, 0, 0, 0, 0, 0, 0, 51 * k, 102 * k, 153 * k, 1}), kOpaque | 0x996633u);
    // Ten values are packed four to a register: the last gets two and zeros.
    EXPECT_EQ(draw({0, 0, 0, 0, 0, 0, 0, 0, 204 * k, 255 * k}), kOpaque | 0x00FFCCu);
}

TEST_F(ShaderBuiltins, MatrixUniformsTakeTheRowVectorConvention) {
    int32_t sh = Add("moved", kMoved, kPlain);
    double u = Real("shader_get_uniform", {Held(sh), Held("u_move")});
    ASSERT_GE(u, 0);
    int32_t s = Target(32, 16);
    Call("shader_set", {Held(sh)});
    // The world matrix of a translation by (10, 4) becomes the uniform; the
    // world matrix itself goes back to the identity before drawing.
    Call("d3d_transform_set_translation", {Held(10), Held(4), Held(0)});
    Call("shader_set_uniform_matrix", {Held(u)});
    Call("d3d_transform_set_identity");
    Call("draw_rectangle", {Held(0), Held(0), Held(3), Held(3), Held(0)});
    Call("shader_reset", {Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 32, 16, [](int x, int y) -> uint32_t {
        return x >= 10 && x <= 13 && y >= 4 && y <= 7 ? kOpaque | 0xFFFFFF : 0;
    });
}

TEST_F(ShaderBuiltins, MatrixArraysUseWholeMatricesOnly) {
    int32_t sh = Add("moved", kMoved, kPlain);
    double u = Real("shader_get_uniform", {Held(sh), Held("u_move")});
    std::vector<double> m(20, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1;
    m[12] = 5;  // translation in the fourth row
    int32_t s = Target(16, 8);
    Call("shader_set", {Held(sh)});
    Call("shader_set_uniform_matrix_array", {Held(u), Array(m)});
    EXPECT_TRUE(errors.Messages().empty());
    Call("draw_rectangle", {Held(0), Held(0), Held(1), Held(1), Held(0)});
    Call("shader_set_uniform_matrix_array", {Held(u), Array(std::vector<double>(15, 1.0))});
    EXPECT_EQ(errors.Only(), "Illegal array count");
    Call("shader_set_uniform_f_array", {Held(u), Held(3)});
    Call("shader_reset", {Held(0)});
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s, 5, 0), kOpaque | 0xFFFFFF);
    EXPECT_EQ(Pixel(s, 0, 0), 0u);
}

TEST_F(ShaderBuiltins, BaseTextureIsTheSamplerAtStageZero) {
    int32_t sh = Add("textured", kVertex, kTextured);
    EXPECT_EQ(Real("shader_get_sampler_index", {Held(sh), Held("ts_BaseTexture")}), 0);
    EXPECT_EQ(Real("shader_get_sampler_index", {Held(sh), Held("u_none")}), -1);
    int32_t src = Target(4, 4, 0x00FF00, 1);  // green
    Call("surface_reset_target");
    int32_t s = Target(8, 8);
    Call("shader_set", {Held(sh)});
    Call("draw_set_colour", {Held(0x0000FF)});  // the shader ignores the vertex colour
    Call("draw_surface", {Held(src), Held(2), Held(2)});
    Call("shader_reset", {Held(0)});
    Call("surface_reset_target");
    ExpectImage(s, 8, 8, [](int x, int y) -> uint32_t {
        return x >= 2 && x <= 5 && y >= 2 && y <= 5 ? kOpaque | 0x00FF00 : 0;
    });
    EXPECT_EQ(Real("texture_get_texel_width", {Held(-1)}), 1);
}

TEST_F(ShaderBuiltins, TextureStagesFeedTheOtherSamplers) {
    int32_t sh = Add("second", kVertex, kSecond);
    double stage = Real("shader_get_sampler_index", {Held(sh), Held("u_second")});
    EXPECT_EQ(stage, 1);
    int32_t red = Target(4, 4, 0x0000FF, 1);
    Call("surface_reset_target");
    int32_t green = Target(4, 4, 0x00FF00, 1);
    Call("surface_reset_target");
    int32_t s = Target(8, 8);
    Call("shader_set", {Held(sh)});
    Call("texture_set_stage", {Held(stage), Call("surface_get_texture", {Held(green)})});
    Call("draw_surface", {Held(red), Held(0), Held(0)});
    Call("shader_reset", {Held(0)});
    Call("texture_set_stage", {Held(stage), Held(-1)});
    Call("surface_reset_target");
    ExpectImage(s, 8, 8, [](int x, int y) -> uint32_t { return x < 4 && y < 4 ? kOpaque | 0x00FF00 : 0; });
    EXPECT_EQ(Real("texture_get_texel_width", {Call("surface_get_texture", {Held(green)})}), 0.25);
}

TEST_F(ShaderBuiltins, AFailedShaderKeepsItsMessageAndStopsTheGameOnlyWhenUsed) {
    int32_t bad = Add("bad", kVertex, kBroken);
    ShaderEntry* e = Shader_Get(bad);
    ASSERT_NE(e->errorText, nullptr);
    EXPECT_EQ(e->failedStage, 1);
    EXPECT_NE(std::string(e->errorText).find("undeclared"), std::string::npos);
    EXPECT_EQ(Real("shader_is_compiled", {Held(bad)}), 0);
    Call("shader_set", {Held(bad)});
    EXPECT_EQ(errors.Only(), e->errorText);
    Call("shader_reset", {Held(0)});
    // Empty sources compile to nothing and leave the fixed text.
    int32_t empty = Add("empty", "", "");
    EXPECT_STREQ(Shader_Get(empty)->errorText, "Invalid shader");
}

TEST_F(ShaderBuiltins, StandardUniformsFollowEveryChange) {
    int32_t sh = Add("ambient", kVertex, kAmbient);
    // Applied before the target changes the matrices: the shader gets them.
    Call("shader_set", {Held(sh)});
    int32_t s = Target(8, 8);
    Call("draw_rectangle", {Held(1), Held(1), Held(2), Held(2), Held(0)});
    g_LightAmbientColour = 0xFF336699u;  // red 0x99, green 0x66, blue 0x33
    Call("shader_reset", {Held(0)});
    Call("shader_set", {Held(sh)});
    Call("draw_rectangle", {Held(4), Held(4), Held(5), Held(5), Held(0)});
    Call("shader_reset", {Held(0)});
    g_LightAmbientColour = 0xFFFFFFFFu;
    Call("surface_reset_target");
    ExpectImage(s, 8, 8, [](int x, int y) -> uint32_t {
        if (x >= 1 && x <= 2 && y >= 1 && y <= 2) return kOpaque | 0xFFFFFF;
        if (x >= 4 && x <= 5 && y >= 4 && y <= 5) return kOpaque | 0x336699;
        return 0;
    });
}

TEST_F(ShaderBuiltins, HandlesOutsideTheTableAreReported) {
    Add("tint", kVertex, kTint);
    errors.Clear();
    Call("shader_set", {Held(7)});
    EXPECT_EQ(errors.Only(), "Illegal shader handle");
    errors.Clear();
    EXPECT_EQ(Real("shader_get_uniform", {Held(-2), Held("u")}), -1);
    EXPECT_EQ(errors.Only(), "Illegal shader handle");
    errors.Clear();
    EXPECT_EQ(Real("shader_is_compiled", {Held(9)}), 0);
    errors.Clear();
    Call("shader_get_name", {Held(3)});
    EXPECT_EQ(errors.Only(), "Illegal shader index 3");
    errors.Clear();
    EXPECT_EQ(Call("shader_get_name", {Held(0)}).Text(), "tint");
    // A uniform written with no shader applied, or by a handle past the
    // table, writes nothing and reports nothing.
    Call("shader_set_uniform_f", {Held(0), Held(1)});
    Call("shader_set", {Held(0)});
    Call("shader_set_uniform_f", {Held(99), Held(1)});
    Call("shader_set_uniform_f");
    // More values than a register holds: the first four are written.
    Call("shader_set_uniform_f", {Held(0), Held(1), Held(2), Held(3), Held(4), Held(5), Held(6)});
    Call("shader_set_uniform_i", {Held(0), Held(1), Held(2), Held(3), Held(4), Held(5)});
    Call("shader_set_uniform_i_array", {Held(0), Held()});
    EXPECT_EQ(errors.Only(), "Illegal argument type");
    errors.Clear();
    Call("shader_set_uniform_f_array", {Held(0), Held(1)});
    EXPECT_EQ(errors.Only(), "Illegal argument type");
    Call("shader_reset", {Held(0)});
}

TEST_F(ShaderBuiltins, RequestsApplyOnlyWhenTheyChangeTheShader) {
    int32_t a = Add("a", kVertex, kTint);
    Shader_Request(Shader_Get(a));
    EXPECT_TRUE(Shader_Pending);
    // The current shader is the one asked for, pending or not.
    EXPECT_EQ(Real("shader_current"), a);
    Shader_Request(nullptr);
    EXPECT_FALSE(Shader_Pending);
    Call("shader_set", {Held(a)});
    EXPECT_EQ(Shader_Applied, Shader_Get(a));
    Call("shader_set", {Held(-1)});
    EXPECT_EQ(Shader_Applied, nullptr);
    EXPECT_EQ(Graphics_BaseTextureStage, 0);
}

}  // namespace
