#include "resources/Font.h"

#include <cstring>

#include "core/Memory.h"
#include "core/String.h"
#include "gfx/TextureRegistry.h"
#include "resources/FontFile.h"
#include "resources/ResourceChunks.h"
#include "runner/DataFile.h"

namespace {
constexpr const char* FONT_FILE = "Files/Font/Font_Class";
constexpr int TPAGE_ENTRY_BYTES = 22;

char* CopyText(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(Memory_Alloc(n + 1, FONT_FILE, __LINE__, false));
    std::memcpy(copy, text, n + 1);
    return copy;
}
}  // namespace

CFontTS::CFontTS() { Clear(); }

CFontTS::~CFontTS() { Clear(); }

void CFontTS::Clear() {
    if (cache.face) {
        Font_CloseFace(cache.face);
        cache.face = nullptr;
        for (int32_t i = 0; i < glyphCount; ++i) Memory_Free(glyphs[i]);
    }
    Memory_Free(cellOfGlyph);
    cellOfGlyph = nullptr;
    cache.FreeCells();
    FreeTexture();
    Memory_Free(name);
    name = nullptr;
    Memory_Free(fileData);
    fileData = nullptr;
    fileSize = 0;
    // Records of data-file fonts live in the file; block-held records go
    // with the pointer array.
    Memory_Free(glyphs);
    glyphs = nullptr;
    glyphCount = 0;
    Memory_Free(ownEntry);
    ownEntry = nullptr;
    entry = nullptr;
    Memory_Free(alphaMap.bytes);
    alphaMap = {0, nullptr};
    scaleX = scaleY = 1.0f;
    size = 12;
    bold = italic = 0;
    charset = 0;
    antialias = 0;
    first = 32;
    last = 128;
    texelInset = 0.0f;
    sprite = -1;
    maxHeight = 0;
    bitmapWidth = bitmapHeight = 0;
}

bool CFontTS::LoadFromChunk(const DataReader& d, uint32_t record) {
    Clear();
    d.Need(record, 44, "font record");
    const DataReader file = d.File();
    uint32_t entryAt = d.U32(record + 28, "font texture-page item");
    entry = reinterpret_cast<TPageEntry*>(file.Record(entryAt, TPAGE_ENTRY_BYTES, "font texture-page item"));
    size = d.I32(record + 8, "font size");
    bold = d.U32(record + 12, "font bold") != 0;
    italic = d.U32(record + 16, "font italic") != 0;
    first = d.U16(record + 20, "font first character");
    if (uint8_t set = d.U8(record + 22, "font character set")) charset = set;
    if (uint8_t aa = d.U8(record + 23, "font anti-aliasing")) antialias = aa - 1;
    last = d.I32(record + 24, "font last character");
    if (entry) {
        bitmapWidth = static_cast<int16_t>(file.U16(entryAt + 4, "font image width"));
        bitmapHeight = static_cast<int16_t>(file.U16(entryAt + 6, "font image height"));
    }
    scaleX = d.F32(record + 32, "font scale x");
    scaleY = d.F32(record + 36, "font scale y");
    name = CopyText(d.Text(d.U32(record + 4, "font face name"), "font face name"));
    uint32_t n = d.U32(record + 40, "font glyph count");
    d.Need(record + 44, n * 4ull, "font glyph list");
    glyphs = static_cast<FontGlyph**>(Memory_Alloc(uint64_t(n) * 8 + 8, FONT_FILE, __LINE__, true));
    glyphCount = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t at = d.U32(record + 44 + 4 * i, "font glyph");
        auto* g = reinterpret_cast<FontGlyph*>(d.Record(at, sizeof(FontGlyph), "font glyph"));
        if (!g) d.Fail(record + 44 + 4 * i, "glyph offset 0");
        glyphs[i] = g;
        if (g->h > maxHeight) maxHeight = g->h;
    }
    return true;
}

CFontTS* CFontTS::CFontTSDefault(const uint8_t* table, int first, int last, int texture) {
    auto* f = new CFontTS();
    f->name = CopyText("debug");
    f->size = 10;
    f->antialias = 3;
    f->first = first;
    f->last = last;
    f->texelInset = 0.5f;
    int n = last - first + 1;
    // One block: the pointer array, then the records (20 bytes a glyph in
    // the 32-bit layout; pointers are 8 bytes here).
    auto* block = static_cast<uint8_t*>(
        Memory_Alloc(n * (sizeof(FontGlyph*) + sizeof(FontGlyph)), FONT_FILE, __LINE__, true));
    f->glyphs = reinterpret_cast<FontGlyph**>(block);
    auto* records = reinterpret_cast<FontGlyph*>(block + n * sizeof(FontGlyph*));
    f->glyphCount = n;
    for (int k = 0; k < n; ++k) {
        FontGlyph& g = records[k];
        g.code = static_cast<uint16_t>(first + k);
        g.x = table[4 * k];
        g.y = table[4 * k + 1];
        g.w = table[4 * k + 2];
        g.h = table[4 * k + 3];
        g.shift = g.w;
        g.offset = 0;
        g.pairCount = 0;
        f->glyphs[k] = &g;
        if (g.h > f->maxHeight) f->maxHeight = g.h;
    }
    auto* e = static_cast<int16_t*>(Memory_Alloc(TPAGE_ENTRY_BYTES, FONT_FILE, __LINE__, true));
    const int16_t item[11] = {0, 0, 256, 128, 0, 0, 256, 128, 256, 128, static_cast<int16_t>(texture)};
    std::memcpy(e, item, sizeof(item));
    f->ownEntry = reinterpret_cast<TPageEntry*>(e);
    f->entry = f->ownEntry;
    return f;
}

int CFontTS::GlyphIndex(int code) const {
    int low = 0, high = glyphCount - 1;
    while (low <= high) {
        int probe = low + (high - low) / 2;
        int c = glyphs[probe]->code;
        if (c == code) return probe;
        if (code < c)
            high = probe - 1;
        else
            low = probe + 1;
    }
    return -1;
}

FontGlyph* CFontTS::GetGlyph(int code) {
    int i = GlyphIndex(code);
    if (i < 0) return code == FONT_MISSING_GLYPH ? nullptr : GetGlyph(FONT_MISSING_GLYPH);
    FontGlyph* g = glyphs[i];
    if (cellOfGlyph) {
        const int32_t frame = Resources_FrameNumber();
        if (g->x == -1 && g->y == -1) cellOfGlyph[i] = cache.Take(g, frame, antialias != 0);
        if (cellOfGlyph[i]) cellOfGlyph[i]->lastUse = frame;
    }
    return g;
}

void CFontTS::FreeTexture() {
    if (texture >= 0) Texture_Free(texture);
    texture = -1;
}

void CFontTS::InitTexture() {
    FreeTexture();
    if (sprite < 0 && name && name[0])
        texture = Texture_CreateFromAlpha8(bitmapWidth, bitmapHeight, alphaMap.length ? alphaMap.bytes : nullptr);
}

intptr_t CFontTS::GetTexture() const { return entry ? reinterpret_cast<intptr_t>(entry) : texture; }

int32_t CFontTS::GetGlyphAdvance(int code) {
    FontGlyph* g = GetGlyph(code);
    return g ? g->shift : 0;
}

int32_t CFontTS::LineWidth(const uint16_t* text) {
    if (!text) return 0;
    int32_t w = 0;
    for (; *text; ++text) w += GetGlyphAdvance(*text);
    return w;
}
