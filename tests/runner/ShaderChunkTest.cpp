// The SHDR reader on builder-made files and on records written byte by byte
// from the layout, and a shader of such a file drawing.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "builder/FormVerifier.h"
#include "gfx/DrawColour.h"
#include "gfx/Primitives.h"
#include "gfx/Shader.h"
#include "gfx/ShaderLayer.h"
#include "gfx/Surface.h"
#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "runner/ChunkDispatch.h"
#include "runner/ShaderChunk.h"
#include "support/GfxTestEnv.h"
#include "vm/Services.h"

namespace {

const char* const kVertex = R"(attribute vec3 in_Position;
attribute vec4 in_Colour;
varying vec4 v_colour;
void main() {
    gl_Position = ts_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
}
)";
const char* const kSwap = R"(varying vec4 v_colour;
uniform vec4 u_gain;
void main() { gl_FragColor = vec4(v_colour.b * u_gain.x, v_colour.g, v_colour.r, v_colour.a); }
)";

GameDescription WithShaders() {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    ShaderDesc swap;
    swap.name = "Swap";
    swap.sources[2] = kVertex;
    swap.sources[3] = kSwap;
    swap.sources[5] = "hlsl text kept unread";
    ShaderDesc broken;
    broken.name = "Broken";
    broken.sources[2] = kVertex;
    broken.sources[3] = "void main() { gl_FragColor = nothing; }";
    broken.attributes = {"in_Position"};
    d.shaders = {swap, broken};
    return d;
}

struct Loaded {
    FixtureImage file;
    DataImage saved;
    explicit Loaded(FixtureImage f) : file(std::move(f)), saved(g_GameData) {
        ShaderChunk_Install();
        g_GameData = file.image;
        Code_Load(file.image);
        Chunk_Dispatch(file.image);
    }
    ~Loaded() {
        Shader_FreeTable();
        g_GameData = saved;
    }
};

// A file whose SHDR chunk is written by hand: slot list and records.
FixtureImage RawShaders(bool extension, uint32_t attributeCount, bool emptySlot) {
    RawFile f;
    f.Begin("STRG");
    uint32_t name = f.String("Raw"), attr = f.String("in_Position");
    f.End();
    f.Begin("SHDR");
    f.U32(emptySlot ? 2 : 1);
    uint32_t slots = f.Here();
    f.U32(0);
    if (emptySlot) f.U32(0);
    f.Put(emptySlot ? slots + 4 : slots, f.Here());
    f.U32(name);
    f.U32(extension ? 0x80000001u : 1u);
    for (int i = 0; i < 8; ++i) f.U32(0);
    f.U32(attributeCount);
    for (uint32_t i = 0; i < attributeCount && i < 4; ++i) f.U32(attr);
    if (extension) {
        f.U32(1);  // version 1: four blobs, no fifth and sixth
        f.U32(name);
        f.U32(3);
        f.Zeros(24);
    }
    f.End();
    return FixtureImage(f.Finish());
}

}  // namespace

TEST(ShaderChunk, BuilderFileGivesTheTableItsRecords) {
    GfxTest_HasGL();
    FixtureImage f = Fixture_Build(WithShaders());
    EXPECT_TRUE(Form_Verify(f.bytes.data(), f.bytes.size()).empty());
    Loaded l(std::move(f));
    ASSERT_EQ(g_ShaderCount, 2);
    const ShaderEntry* s = Shader_Get(0);
    EXPECT_STREQ(s->name, "Swap");
    EXPECT_EQ(s->kind, 1);
    EXPECT_STREQ(s->sources[2], kVertex);
    EXPECT_STREQ(s->sources[5], "hlsl text kept unread");
    EXPECT_EQ(s->sources[0], nullptr);
    ASSERT_EQ(s->attributeCount, 3);
    EXPECT_STREQ(s->attributeNames[2], "in_TextureCoord");
    EXPECT_EQ(s->blobs[0], nullptr);
    EXPECT_EQ(Shader_FindByName("Broken"), 1);
    EXPECT_EQ(Shader_FindByName("broken"), -1);
    EXPECT_EQ(g_ResourceServices.findByName[RESOURCE_SHADER]("Swap"), 0);
    // The broken one stays in the table, marked.
    EXPECT_NE(Shader_Get(1)->errorText, nullptr);
    EXPECT_EQ(Shader_Get(1)->attributeCount, 1);
    if (GfxTest_HasGL()) EXPECT_EQ(s->errorText, nullptr);
}

TEST(ShaderChunk, ShaderOfTheFileDrawsWithItsUniform) {
    if (!GfxTest_HasGL()) GTEST_SKIP() << "no OpenGL context could be made: pixel test skipped";
    Loaded l(Fixture_Build(WithShaders()));
    ShaderEntry* swap = Shader_Get(Shader_FindByName("Swap"));
    ASSERT_NE(swap, nullptr);
    ASSERT_EQ(swap->errorText, nullptr);
    int32_t surface = Surface_Create(16, 16, -1);
    ASSERT_TRUE(Surface_SetTarget(surface));
    Graphics_Clear(0, 1.0f, 0, 1);
    Draw_SetAlpha(1.0f);
    Shader_Set(swap->index);
    int32_t gain = Shader_FindUniform(swap, "u_gain");
    ASSERT_GE(gain, 0);
    RValue args[2];
    Value_SetReal(&args[0], gain);
    Value_SetReal(&args[1], 1.0);
    Shader_SetUniformF(2, args);
    Draw_SetColour(0x0000FF);  // red drawn, blue seen
    Draw_Rectangle(4, 4, 7, 7, false);
    Shader_Reset();
    Draw_Rectangle(10, 10, 13, 13, false);
    Surface_ResetTarget();
    // Bytes blue, green, red, alpha.
    uint8_t* px = Surface_ReadPixels(surface, 0, 0, 16, 16);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) {
        const uint8_t* p = px + (y * 16 + x) * 4;
        return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    };
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(at(11, 11), 0xFFFF0000u);
    EXPECT_EQ(at(0, 0), 0u);
    Memory_Free(px);
    Surface_Free(surface, true);
    Shader_FreeTable();
    Draw_Rectangle(10, 10, 13, 13, false);
    Graphics_FlushBatch();
    g_GraphicsDevice->Finish();
}

TEST(ShaderChunk, RecordsWrittenFromTheLayout) {
    {
        // Bit 31 clear: no version word; an empty slot takes no index.
        Loaded l(RawShaders(false, 1, true));
        ASSERT_EQ(g_ShaderCount, 1);
        EXPECT_STREQ(Shader_Get(0)->name, "Raw");
        EXPECT_STREQ(Shader_Get(0)->attributeNames[0], "in_Position");
        EXPECT_STREQ(Shader_Get(0)->errorText, "Invalid shader");
    }
    {
        Loaded l(RawShaders(true, 1, false));
        ASSERT_EQ(g_ShaderCount, 1);
        EXPECT_NE(Shader_Get(0)->blobs[0], nullptr);
        EXPECT_EQ(Shader_Get(0)->blobSizes[0], 3);
        EXPECT_EQ(Shader_Get(0)->blobs[4], nullptr);
    }
    // An attribute count that runs past the file is a data-file fault.
    FixtureImage bad = RawShaders(false, 0x40000000u, false);
    EXPECT_THROW(Shader_LoadChunk(ChunkBody{bad.image, bad.Chunk("SHDR"), 8, "SHDR"}), DataFileError);
    Shader_FreeTable();
}
