#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Memory.h"
#include "core/Stream.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"

namespace {

CBitmap32* FromWords(int w, int h, std::vector<uint32_t> words) {
    TBitmap* t = TBitmap::Create();
    t->SetWidth(w);
    t->SetHeight(h);
    t->SetFormat(7);
    std::memcpy(t->Lock(0, nullptr, nullptr), words.data(), words.size() * 4);
    CBitmap32* b = CBitmap32::ConstructFromARGB(t, false, false);
    delete t;
    return b;
}

TEST(CBitmap32, ConstructionsAndPasses) {
    CBitmap32* f = CBitmap32::ConstructFilled(0, 2, 0x0000FF);
    EXPECT_EQ(f->GetWidth(), 1);
    EXPECT_EQ(f->pixels[0], 0xFFFF0000u);
    delete f;

    // Bottom-left magenta is the key; it becomes transparent with a neighbour's colour.
    TBitmap* t = TBitmap::Create();
    t->SetWidth(2);
    t->SetHeight(2);
    t->SetFormat(7);
    uint32_t words[4] = {0xFF00FF00, 0xFFFF00FF, 0xFFFF00FF, 0xFF0000FF};
    std::memcpy(t->Lock(0, nullptr, nullptr), words, sizeof words);
    CBitmap32* b = CBitmap32::ConstructFromBitmap(t, true, false);
    ASSERT_TRUE(b->valid);
    EXPECT_EQ(b->pixels[0], 0xFF00FF00u);
    EXPECT_EQ(b->pixels[1], 0x0000FF00u);  // took its left neighbour's colour
    EXPECT_EQ(b->pixels[2], 0x000000FFu);  // no left neighbour: the right one
    EXPECT_EQ(b->pixels[3], 0xFF0000FFu);
    delete b;
    TBitmap* eight = TBitmap::Create();
    eight->SetFormat(3);
    eight->SetWidth(2);
    eight->SetHeight(2);
    CBitmap32* invalid = CBitmap32::ConstructOpaque(eight, false, false);
    EXPECT_FALSE(invalid->valid);
    delete invalid;
    delete eight;
    delete t;
}

TEST(CBitmap32, ResizeBoundsAndConversion) {
    CBitmap32* row = FromWords(3, 1, {1, 2, 3});
    row->Resize(2, 1);
    EXPECT_EQ(row->pixels[0], 1u);
    EXPECT_EQ(row->pixels[1], 2u);
    delete row;

    CBitmap32* clear = FromWords(4, 4, std::vector<uint32_t>(16, 0x00FFFFFF));
    OpaqueBounds* r = clear->GetOpaqueBounds();
    EXPECT_EQ(r->left, 3);
    EXPECT_EQ(r->top, 3);
    EXPECT_EQ(r->right, 0);
    EXPECT_EQ(r->bottom, 0);
    Memory_Free(r);
    clear->pixels[6] = 0x01000000;
    r = clear->GetOpaqueBounds();
    EXPECT_EQ(r->left, 2);
    EXPECT_EQ(r->bottom, 1);
    Memory_Free(r);
    delete clear;

    CBitmap32* one = FromWords(1, 1, {0x80112233});
    TBitmap* out = one->CreateTBitmap();
    auto* bytes = static_cast<uint8_t*>(out->Lock(0, nullptr, nullptr));
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x80);
    delete out;
    CBitmap32* part = CBitmap32::ConstructPart(one, 0, 0, 2, 1);
    EXPECT_FALSE(part->valid);
    delete part;
    CBitmap32* alpha = FromWords(1, 1, {0xFF306090});
    one->SetAlphaFromBitmap(alpha);
    EXPECT_EQ(one->pixels[0] >> 24, 0x60u);
    delete alpha;
    delete one;
}

TEST(CBitmap32, GradientStopsShortOfTheSecondColour) {
    CBitmap32* g = CBitmap32::ConstructGradient(4, 1, 0x000000, 0x0000FF, 0);
    int reds[4];
    for (int i = 0; i < 4; ++i) reds[i] = (g->pixels[i] >> 16) & 255;
    EXPECT_EQ(reds[0], 0);
    EXPECT_EQ(reds[1], 64);
    EXPECT_EQ(reds[2], 128);
    EXPECT_EQ(reds[3], 191);
    delete g;
}

TEST(TBitmap, LoadsBottomUpBmpAndExpandsPalettes) {
    // A 2 x 2 8-bit BMP with a 2-entry palette, rows bottom-up padded to 4.
    std::vector<uint8_t> bmp = {'B', 'M'};
    std::vector<uint8_t> rest(52 + 8 + 8, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) rest[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(8, 2 + 52 + 8);  // pixels after the palette, counted from the file start
    put(12, 40);
    put(16, 2);
    put(20, 2);
    rest[24] = 1;
    rest[26] = 8;
    put(52, 0x00112233);  // palette 0: blue 0x33, green 0x22, red 0x11
    put(56, 0x00AABBCC);
    rest[60] = 1;  // bottom row: 1, 0
    rest[64] = 0;  // top row: 0, 1
    rest[65] = 1;
    bmp.insert(bmp.end(), rest.begin(), rest.end());
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteBytes(&s, bmp.data(), static_cast<int32_t>(bmp.size()));
    Stream_SetPosition(&s, 0);
    TBitmap* t = TBitmap::Create();
    t->LoadFromStream(&s);
    ASSERT_EQ(t->GetFormat(), 7);
    ASSERT_EQ(t->GetWidth(), 2);
    auto* px = static_cast<uint32_t*>(t->Lock(0, nullptr, nullptr));
    EXPECT_EQ(px[0], 0xFF112233u);
    EXPECT_EQ(px[1], 0xFFAABBCCu);
    EXPECT_EQ(px[2], 0xFFAABBCCu);
    EXPECT_EQ(px[3], 0xFF112233u);
    // A header claiming more rows than the data holds loads nothing.
    bmp[2 + 20] = 200;
    Stream_Destroy(&s);
    Stream_Construct(&s, 0);
    Stream_WriteBytes(&s, bmp.data(), static_cast<int32_t>(bmp.size()));
    Stream_SetPosition(&s, 0);
    t->LoadFromStream(&s);
    EXPECT_EQ(t->image, nullptr);
    Stream_Destroy(&s);
    delete t;
}

TEST(BitmapLoader, OneFrameCopiedUnchanged) {
    uint32_t px[2] = {0x11223344, 0x55667788};
    BitmapLoader* l = BitmapLoader::Create(px, 2, 1);
    EXPECT_FALSE(l->HasFrames());
    EXPECT_EQ(l->GetFrameCount(), 1);
    TBitmap* f = l->CreateFrameBitmap(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWidth(), 2);
    EXPECT_EQ(static_cast<uint32_t*>(f->Lock(0, nullptr, nullptr))[1], 0x55667788u);
    EXPECT_EQ(l->CreateFrameBitmap(1), nullptr);
    delete f;
    delete l;
}

}  // namespace
