// Feeds arbitrary bytes to the resource loaders: font files through
// FreeType (glyph table, then glyphs rendered into the cache), image files
// made into sprites with their masks, and FONT, SPRT and BGND records read
// from a file image. The first byte picks the loader. Bad data may only end
// in an empty resource or a DataFileError.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "core/Console.h"
#include "core/Globals.h"
#include "gfx/DeviceTexture.h"
#include "files/FileLocations.h"
#include "resources/BackgroundTable.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"

namespace {
std::string s_Dir;

void WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen((s_Dir + "/" + name).c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void FontFile(const uint8_t* data, size_t size) {
    if (size < 1) return;
    WriteFile("f.ttf", data + 1, size - 1);
    CFontTS* f = CFontTS::CFontTSFromFile("f.ttf", 4 + data[0] % 40, false, false, 0, 255);
    const uint16_t text[] = {'A', 'b', ' ', '#', 0x25AF, 0xE9, 0x4E2D, 'A', 0};
    f->LineWidth(text);
    for (int i = 0; i < f->glyphCount && i < 64; ++i) f->GetGlyph(f->glyphs[i]->code);
    delete f;
}

void ImageFile(const uint8_t* data, size_t size) {
    if (size < 1) return;
    WriteFile("s.png", data + 1, size - 1);
    CSprite s;
    if (!s.LoadFromFile("s.png", data[0] % 5, true, data[0] & 8, false, 0, 0, !(data[0] & 8))) return;
    SpriteRect box = {-4, -4, s.width + 4, s.height + 4};
    s.MaskCollideRect(0, box, 0, 0, 1, 1, 0, box);
    s.SetCollisionMask(data[0] & 16, data[0] % 3, box, data[0] % 4, data[0]);
    s.MaskCollidePoint(-1, 0, 0, 2, 2, 30, 1, 1);
}

void Records(const uint8_t* data, size_t size) {
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    DataImage image{bytes, static_cast<uint32_t>(size)};
    const ChunkBody body{image, 0, static_cast<uint32_t>(size), "TEST"};
    try {
        Font_ReadChunk(body);
        for (int i = 0; i < Font_GetCount(); ++i)
            if (CFontTS* f = Font_GetByIndex(i)) f->GetGlyph('A');
    } catch (const DataFileError&) {
    }
    try {
        Sprite_ReadChunk(body);
        SpriteRect box = {-2, -2, 40, 40};
        for (int i = 0; i < Sprite_GetCount(); ++i)
            if (CSprite* s = Sprite_GetByIndex(i)) s->MaskCollideRect(0, box, 0, 0, 1, 1, 0, box);
    } catch (const DataFileError&) {
    }
    try {
        Background_ReadChunk(body);
    } catch (const DataFileError&) {
    }
    Font_FreeTable();
    Sprite_FreeTable();
    Background_FreeTable();
    std::free(bytes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    Console_SetSilent(true);
    // Device textures keep their pixels in memory without a device, so the
    // glyph cache renders even here.
    DeviceTexture_OnDemand = true;
    s_Dir = (std::filesystem::temp_directory_path() / ("marrowen-fuzz-" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(s_Dir);
    File_SetGameDirectory(s_Dir.c_str());
    File_SetSaveArea((s_Dir + "/save").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 22)) return 0;
    switch (data[0] % 3) {
        case 0: FontFile(data + 1, size - 1); break;
        case 1: ImageFile(data + 1, size - 1); break;
        default: Records(data + 1, size - 1); break;
    }
    return 0;
}
