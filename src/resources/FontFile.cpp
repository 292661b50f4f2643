// Fonts made at run time: from a font file through FreeType, with glyphs
// rendered on demand into the glyph cache, and from the frames of a sprite.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/Utf8.h"
#include "gfx/DeviceTexture.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "resources/Font.h"
#include "resources/FontFile.h"
#include "resources/ResourceFiles.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"

bool g_FontAddAntialias = true;
int32_t g_FontTexturePageSize = 1024;

namespace {
constexpr int FONT_TEXTURE_SIZE_LIMIT = 16384;
}

namespace {
constexpr const char* FONT_FILE = "Files/Font/Font_Class";

// 26.6 fixed point to whole pixels, rounding up.
int32_t RoundUp(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

FT_Library s_Library = nullptr;

char* CopyText(const char* text) {
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(Memory_Alloc(n + 1, FONT_FILE, __LINE__, false));
    std::memcpy(copy, text, n + 1);
    return copy;
}

void ClearCell(DeviceTexture* t, const FontGlyphCache& c, const FontGlyphCell* cell) {
    if (!t || !t->pixels) return;
    const int bpp = DeviceTexture_BytesPerPixel(t);
    for (int r = 0; r < c.cellHeight && cell->y + r < t->height; ++r) {
        uint8_t* row = t->pixels + (static_cast<size_t>(cell->y + r) * t->width + cell->x) * bpp;
        for (int x = 0; x < c.cellWidth && cell->x + x < t->width; ++x) {
            uint8_t* p = row + x * bpp;
            p[0] = p[1] = p[2] = 255;
            if (bpp == 4) p[3] = 0;
        }
    }
}

uint8_t AlphaAt(const FT_Bitmap& b, const uint8_t* row, int x) {
    switch (b.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_LCD:
        case FT_PIXEL_MODE_LCD_V: return row[x];
        case FT_PIXEL_MODE_GRAY2: return static_cast<uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 63);
        case FT_PIXEL_MODE_GRAY4: return static_cast<uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 7);
        default: return 0;
    }
}
}  // namespace

FT_LibraryRec_* Font_FreeTypeLibrary() {
    if (!s_Library) {
        FT_Error e = FT_Init_FreeType(&s_Library);
        if (e) {
            g_DebugConsole->Output("Error while initialising FreeType %d\n", e);
            s_Library = nullptr;
        }
    }
    return s_Library;
}

void Font_CloseFace(FT_FaceRec_* face) {
    if (face) FT_Done_Face(face);
}

int DeviceTexture_BytesPerPixel(const DeviceTexture* t) {
    if (!t) return 1;
    switch (t->formatCode) {
        case 6:
        case 7:
        case 8:
        case 10: return 4;
        case 9:
        case 11: return 2;
        default: return 1;
    }
}

FontGlyphCell* FontGlyphCache::Init(int width, int height, FT_FaceRec_* f, int wanted) {
    face = f;
    gapX = gapY = 2;
    cellWidth = RoundUp(f->size->metrics.max_advance);
    cellHeight = RoundUp(f->size->metrics.height);
    if (cellWidth < 1) cellWidth = 1;
    if (cellHeight < 1) cellHeight = 1;
    textureWidth = width;
    textureHeight = height;
    cellCount = ((height - 4) / (cellHeight + 2)) * ((width - 4) / (cellWidth + 2));
    if (cellCount > wanted) cellCount = wanted;
    if (cellCount < 1) cellCount = 1;
    textureIndex = Texture_CreateBlank(width, height, false, false, 4);
    deviceTexture = Texture_GetHandle(textureIndex);
    if (deviceTexture && deviceTexture->pixels) {
        const size_t n = static_cast<size_t>(deviceTexture->width) * deviceTexture->height;
        const int bpp = DeviceTexture_BytesPerPixel(deviceTexture);
        for (size_t i = 0; i < n; ++i) {
            uint8_t* p = deviceTexture->pixels + i * bpp;
            p[0] = p[1] = p[2] = 255;
            if (bpp == 4) p[3] = 0;
        }
        DeviceTexture_UpdateRect(deviceTexture, 0, 0, deviceTexture->width, deviceTexture->height);
    }
    int x = 2, y = 2;
    for (int i = 0; i < cellCount; ++i) {
        auto* c = static_cast<FontGlyphCell*>(Memory_Alloc(sizeof(FontGlyphCell), FONT_FILE, __LINE__, true));
        *c = {nullptr, tail, nullptr, x, y, -1};
        if (tail)
            tail->next = c;
        else
            head = c;
        tail = c;
        x += cellWidth + 2;
        if (width - cellWidth < x) {
            x = 2;
            y += cellHeight + 2;
        }
    }
    return head;
}

FontGlyphCell* FontGlyphCache::Take(FontGlyph* glyph, int32_t frame, bool antialiased) {
    FontGlyphCell* cell = tail;
    if (!cell) return nullptr;
    if (cell != head) {
        tail = cell->previous;
        tail->next = nullptr;
        cell->previous = nullptr;
        cell->next = head;
        head->previous = cell;
        head = cell;
    }
    if (cell->glyph) {
        // Quads queued this frame may still read the old image.
        if (cell->lastUse == frame) Graphics_FlushBatch();
        cell->glyph->x = cell->glyph->y = -1;
    }
    cell->glyph = glyph;
    glyph->x = static_cast<int16_t>(cell->x);
    glyph->y = static_cast<int16_t>(cell->y);
    DeviceTexture* t = deviceTexture;
    ClearCell(t, *this, cell);
    FT_Face f = face;
    // A damaged font can describe outlines far larger than its cells; they
    // would be rendered only to be clipped away, so they are not rendered.
    auto fits = [&](const FT_Glyph_Metrics& m) {
        return RoundUp(m.width) <= 2 * cellWidth + 16 && RoundUp(m.height) <= 2 * cellHeight + 16;
    };
    if (f && FT_Load_Glyph(f, FT_Get_Char_Index(f, glyph->code), FT_LOAD_DEFAULT) == 0 && fits(f->glyph->metrics) &&
        FT_Render_Glyph(f->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0 && t &&
        t->pixels) {
        const FT_Bitmap& b = f->glyph->bitmap;
        int top = RoundUp(f->size->metrics.ascender - f->glyph->metrics.horiBearingY);
        if (top < 0) top = 0;
        const int bpp = DeviceTexture_BytesPerPixel(t);
        for (unsigned r = 0; r < b.rows; ++r) {
            const int ty = cell->y + top + static_cast<int>(r);
            if (top + static_cast<int>(r) >= cellHeight || ty >= t->height) break;
            const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
            if (b.pitch < 0) row = b.buffer + static_cast<ptrdiff_t>(b.rows - 1 - r) * -b.pitch;
            for (unsigned x = 0; x < b.width && static_cast<int>(x) < cellWidth; ++x) {
                const int tx = cell->x + static_cast<int>(x);
                if (tx >= t->width) break;
                uint8_t* p = t->pixels + (static_cast<size_t>(ty) * t->width + tx) * bpp;
                p[0] = p[1] = p[2] = 255;
                if (bpp == 4) p[3] = AlphaAt(b, row, static_cast<int>(x));
            }
        }
    }
    if (t) DeviceTexture_UpdateRect(t, cell->x, cell->y, cellWidth, cellHeight);
    return cell;
}

void FontGlyphCache::FreeCells() {
    for (FontGlyphCell* c = head; c;) {
        FontGlyphCell* next = c->next;
        Memory_Free(c);
        c = next;
    }
    head = tail = nullptr;
    cellCount = 0;
    deviceTexture = nullptr;
    textureIndex = -1;
}

CFontTS* CFontTS::CFontTSFromFile(const char* fileName, int size, bool bold, bool italic, int first, int last) {
    auto* f = new CFontTS();
    f->name = CopyText(fileName ? fileName : "");
    f->size = size;
    f->bold = bold;
    f->italic = italic;
    f->first = first > 0 ? first : 0;
    f->last = last < 255 ? last : 255;
    f->charset = 0;
    f->antialias = g_FontAddAntialias ? 3 : 0;
    f->LoadFreeType();
    if (f->texture < 0) f->InitTexture();
    return f;
}

bool CFontTS::LoadFreeType() {
    fileData = nullptr;
    fileData = Resource_LoadFile(name, &fileSize);
    if (!fileData) {
        g_DebugConsole->Output("FreeType :: unable to find font file %s\n", name);
        return false;
    }
    FT_Library library = Font_FreeTypeLibrary();
    if (!library) return false;
    FT_Face face = nullptr;
    FT_Error e = FT_New_Memory_Face(library, fileData, fileSize, 0, &face);
    if (e) {
        g_DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", e, e, name);
        return false;
    }
    e = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) << 6, 96, 96);
    if (e) {
        g_DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", e, e);
        FT_Done_Face(face);
        return false;
    }
    e = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (e) {
        g_DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", e, e);
        FT_Done_Face(face);
        return false;
    }
    const FT_Pos ascender = face->size->metrics.ascender;
    // Text reaches fonts as 16-bit code units: characters beyond them have
    // no glyph here.
    int32_t codes = 0;
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index))
        if (c <= 0xFFFF) ++codes;
    glyphCount = 1 + codes;
    glyphs = static_cast<FontGlyph**>(
        Memory_Alloc(glyphCount * sizeof(FontGlyph*), FONT_FILE, __LINE__, true));
    auto record = [&](uint16_t code) {
        auto* g = static_cast<FontGlyph*>(Memory_Alloc(sizeof(FontGlyph), FONT_FILE, __LINE__, true));
        g->code = code;
        return g;
    };
    FontGlyph* space = record(32);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 32), FT_LOAD_DEFAULT) == 0)
        space->shift = static_cast<int16_t>(RoundUp(face->glyph->metrics.horiAdvance));
    glyphs[0] = space;
    int32_t n = 1;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0 && n < glyphCount;
         c = FT_Get_Next_Char(face, c, &index)) {
        if (c > 0xFFFF) continue;
        FontGlyph* g = record(static_cast<uint16_t>(c));
        g->x = g->y = -1;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& m = face->glyph->metrics;
            g->w = static_cast<int16_t>(RoundUp(m.width));
            g->h = static_cast<int16_t>(RoundUp(m.height + ascender - m.horiBearingY));
            g->shift = static_cast<int16_t>(RoundUp(m.horiAdvance));
            g->offset = static_cast<int16_t>(RoundUp(m.horiBearingX));
        }
        glyphs[n++] = g;
    }
    glyphCount = n;
    std::stable_sort(glyphs, glyphs + glyphCount, [](const FontGlyph* a, const FontGlyph* b) { return a->code < b->code; });
    maxHeight = RoundUp(face->size->metrics.height);

    const int a = RoundUp(face->size->metrics.max_advance) + 4, b = RoundUp(face->size->metrics.height) + 4;
    int wanted = last - first < 1 ? glyphCount + 1 : std::min(glyphCount, last - first + 1);
    // The stored size is the game's (font_set_dynamic_texture_size); no
    // texture is made larger than a device can hold.
    int side = std::clamp(g_FontTexturePageSize, 1, FONT_TEXTURE_SIZE_LIMIT);
    while (side > 1 && int64_t{side} * side / (int64_t{a} * b) > 4 * int64_t{wanted}) side /= 2;
    cache.Init(side, side, face, wanted);
    cellOfGlyph = static_cast<FontGlyphCell**>(
        Memory_Alloc(glyphCount * sizeof(FontGlyphCell*), FONT_FILE, __LINE__, true));
    texture = cache.textureIndex;
    texelInset = 0;
    return true;
}

CFontTS* CFontTS::CFontTSFromSprite(int spriteIndex, const char* map, bool proportional, int separation) {
    auto* f = new CFontTS();
    if (!Sprite_Exists(spriteIndex)) return f;
    CSprite* s = Sprite_GetByIndex(spriteIndex);
    f->sprite = spriteIndex;
    std::vector<uint16_t> codes;
    bool hasSpace = false;
    for (const char* p = map ? map : ""; *p;) {
        int32_t c = String_DecodeUtf8Char(&p);
        if (c == 0) break;
        codes.push_back(static_cast<uint16_t>(c));
    }
    if (static_cast<int32_t>(codes.size()) > s->frameCount && s->frameCount >= 0) codes.resize(s->frameCount);
    for (uint16_t c : codes) hasSpace |= c == 32;
    const int32_t characters = static_cast<int32_t>(codes.size());
    if (!hasSpace) codes.push_back(32);
    const int32_t n = static_cast<int32_t>(codes.size());
    auto* block = static_cast<uint8_t*>(Memory_Alloc(n * (sizeof(FontGlyph*) + sizeof(FontGlyph)),
                                                     FONT_FILE, __LINE__, true));
    f->glyphs = reinterpret_cast<FontGlyph**>(block);
    auto* records = reinterpret_cast<FontGlyph*>(block + n * sizeof(FontGlyph*));
    f->glyphCount = n;
    int32_t widest = -999;
    for (int32_t j = 0; j < n; ++j) {
        FontGlyph& g = records[j];
        g.code = codes[j];
        g.w = static_cast<int16_t>(j);
        g.h = static_cast<int16_t>(s->height);
        int32_t left = 0, right = s->width;
        if (proportional && j < s->frameCount) {
            if (s->entries && s->kind != SPRITE_VECTOR && s->entries[j]) {
                left = s->entries[j]->targetX;
                right = s->entries[j]->targetX + s->entries[j]->targetWidth;
            } else {
                SpriteRect* r = s->GetFrameRect(j);
                left = r->left;
                right = r->right;
                Memory_Free(r);
            }
        }
        g.shift = static_cast<int16_t>(separation + right - left);
        g.offset = static_cast<int16_t>(-left);
        if (g.code != 32 && g.shift > widest) widest = g.shift;
        f->glyphs[j] = &g;
    }
    if (!hasSpace) records[characters].shift = static_cast<int16_t>(widest);
    f->maxHeight = s->height;
    std::stable_sort(f->glyphs, f->glyphs + n, [](const FontGlyph* a, const FontGlyph* b) { return a->code < b->code; });
    f->first = f->glyphs[0]->code;
    f->last = f->first + n;
    return f;
}
