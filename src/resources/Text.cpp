#include "resources/Text.h"

#include <cstring>

#include "core/Memory.h"
#include "core/String.h"
#include "core/Utf8.h"
#include "gfx/DrawColour.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "resources/DebugFontImage.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/ResourceChunks.h"

TextState g_TextState;
int32_t (*Text_DefaultFontTexture)() = nullptr;

// The built-in font's glyph rectangles (x, y, w, h) for codes 32 to 136 in
// its 256 x 128 image.
const uint8_t g_DebugFontGlyphs[105 * 4] = {
    255, 2,   7,  13, 7,   2,   7,  13, 16,  2,   7,  13, 24,  2,   12, 13, 37,  2,   10, 13, 48,  2,   15, 13,
    64,  2,   11, 13, 76,  2,   9,  13, 86,  2,   7,  13, 94,  2,   7,  13, 102, 2,   10, 13, 113, 2,   10, 13,
    124, 2,   7,  13, 132, 2,   5,  13, 138, 2,   6,  13, 145, 2,   9,  13, 0,   17,  11, 13, 12,  17,  10, 13,
    23,  17,  10, 13, 34,  17,  9,  13, 45,  17,  11, 13, 57,  17,  10, 13, 68,  17,  10, 13, 79,  17,  10, 13,
    90,  17,  11, 13, 102, 17,  10, 13, 113, 17,  6,  13, 120, 17,  6,  13, 127, 17,  9,  13, 137, 17,  10, 13,
    148, 17,  10, 13, 159, 17,  9,  13, 0,   32,  13, 13, 14,  32,  11, 13, 26,  32,  11, 13, 38,  32,  10, 13,
    49,  32,  11, 13, 61,  32,  10, 13, 72,  32,  10, 13, 83,  32,  10, 13, 94,  32,  11, 13, 106, 32,  5,  13,
    112, 32,  9,  13, 122, 32,  10, 13, 133, 32,  10, 13, 144, 32,  12, 13, 157, 32,  12, 13, 170, 32,  11, 13,
    1,   48,  11, 15, 13,  48,  11, 15, 25,  48,  10, 15, 36,  48,  10, 15, 47,  48,  10, 15, 58,  48,  11, 15,
    70,  48,  10, 15, 81,  48,  15, 15, 97,  48,  11, 15, 109, 48,  10, 15, 120, 48,  10, 15, 131, 48,  6,  15,
    138, 48,  11, 15, 150, 48,  6,  15, 157, 48,  9,  15, 167, 48,  10, 15, 1,   65,  9,  14, 11,  65,  9,  14,
    21,  65,  11, 14, 33,  65,  9,  14, 43,  65,  10, 14, 54,  65,  11, 14, 66,  65,  8,  14, 75,  65,  10, 14,
    86,  65,  11, 14, 98,  65,  5,  14, 104, 65,  7,  14, 112, 65,  9,  14, 123, 65,  5,  14, 129, 65,  15, 14,
    145, 65,  10, 14, 156, 65,  10, 14, 1,   81,  10, 15, 12,  81,  10, 15, 23,  81,  8,  15, 33,  81,  8,  15,
    42,  81,  8,  15, 52,  81,  8,  15, 62,  81,  11, 15, 74,  81,  13, 15, 88,  81,  10, 15, 99,  81,  10, 15,
    110, 81,  9,  15, 120, 81,  8,  15, 129, 81,  4,  15, 134, 81,  8,  15, 143, 81,  8,  15, 152, 81,  14, 15,
    13,  104, 11, 13, 26,  104, 13, 13, 39,  104, 12, 13, 51,  104, 11, 13, 66,  104, 18, 13, 86,  104, 12, 13,
    100, 104, 16, 13, 118, 104, 14, 13, 134, 103, 13, 13,
};

namespace {
void SetFontHook(int32_t index) { Text_SetFont(index); }

// draw_set_font and the alignment built-ins reach the text state here.
const bool s_HooksInstalled = [] {
    g_TextStateHooks = {SetFontHook, Text_SetHAlign, Text_SetVAlign};
    return true;
}();
}  // namespace

namespace {
constexpr const char* TEXT_FILE = "Files/Graphics/Graphics_Text";
constexpr uint16_t CR = 13, LF = 10, SPACE = 32;


void AddLine(TextLineList* list, uint16_t* start) {
    auto* node = static_cast<TextLine*>(Memory_Alloc(sizeof(TextLine), TEXT_FILE, __LINE__, false));
    node->next = nullptr;
    node->text = start;
    if (list->last)
        list->last->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
}

// Ends the line [s, e) and returns where the next one starts.
int32_t EndLine(TextLineList* list, uint16_t* q, int32_t s, int32_t e) {
    q[e] = 0;
    AddLine(list, q + s);
    return e + 1;
}

void SplitUnwrapped(TextLineList* list, uint16_t* q, int32_t n) {
    uint16_t previousBreak = 0;
    for (int32_t s = 0; s < n;) {
        int32_t e = s;
        while (e < n && q[e] != CR && q[e] != LF) ++e;
        if (e == s && previousBreak && q[s] != previousBreak) {
            // The second half of a CR LF or LF CR pair.
            previousBreak = 0;
            ++s;
            continue;
        }
        previousBreak = e < n ? q[e] : 0;
        s = EndLine(list, q, s, e);
    }
}

void SplitWrapped(TextLineList* list, uint16_t* q, int32_t n, int32_t wrapWidth, CFontTS* font) {
    for (int32_t s = 0; s < n;) {
        int32_t i = s;
        while (i < n && q[i] == SPACE) ++i;
        int32_t w = 0;
        while (i < n && w < wrapWidth && q[i] != CR) {
            w += font->GetGlyphAdvance(q[i]);
            ++i;
        }
        if (w > wrapWidth) --i;
        if (i < n && q[i] == CR) {
            s = EndLine(list, q, s, i);
            continue;
        }
        if (i == s) return;  // not even one character fits
        if (i < n && q[i] != SPACE) {
            int32_t j = i;
            while (j > s && q[j] != SPACE) --j;
            if (j > s) {
                i = j;
            } else {
                // One word wider than the width: it stays whole.
                while (i < n && q[i] != SPACE && q[i] != CR) ++i;
                if (i == s)
                    s = i + 1;
                else
                    s = EndLine(list, q, s, i);
                continue;
            }
        }
        while (i > s && q[i - 1] == SPACE) --i;
        if (i == s)
            s = i + 1;
        else
            s = EndLine(list, q, s, i);
    }
}

char* Duplicate(const char* text) { return text ? String_Duplicate(text) : nullptr; }
}  // namespace

void TextLineList::Clear() {
    for (TextLine* l = first; l;) {
        TextLine* next = l->next;
        Memory_Free(l);
        l = next;
    }
    first = last = nullptr;
    count = 0;
    Memory_Free(text);
    text = nullptr;
}

int32_t String_ExpandHashNewlines(char* text) {
    if (!text) return 0;
    if (!Resources_Version2()) {
        char* out = text;
        for (const char* in = text; *in; ++in) {
            if (in[0] == '\\' && in[1] == '#') {
                *out++ = '#';
                ++in;
            } else {
                *out++ = *in == '#' ? '\r' : *in;
            }
        }
        *out = 0;
    }
    int32_t n = 0;
    for (const char* p = text; String_DecodeUtf8Char(&p) != 0;) ++n;
    return n;
}

namespace {
// The built-in image as a texture: the graphics start-up may hand over its
// own; otherwise it is decoded from the copy built into the runtime.
int32_t DefaultFontTexture() {
    if (Text_DefaultFontTexture) return Text_DefaultFontTexture();
    int w = 0, h = 0;
    uint8_t* pixels = Texture_DecodePNG(g_DebugFontImage, g_DebugFontImageSize, &w, &h, false);
    int32_t texture = pixels ? Texture_CreateFromData(w, h, pixels, static_cast<uint32_t>(w) * h * 4u) : -1;
    Texture_FreeDecodedPNG();
    return texture;
}
}  // namespace

CFontTS* Text_GetDefaultFont() {
    if (!g_TextState.defaultFont) {
        int32_t texture = DefaultFontTexture();
        g_TextState.defaultFont = CFontTS::CFontTSDefault(g_DebugFontGlyphs, 32, 136, texture);
    }
    return g_TextState.defaultFont;
}

bool Text_SetFont(int32_t index) {
    if (Font_Exists(index)) {
        g_TextState.font = index;
        return true;
    }
    Text_GetDefaultFont();
    g_TextState.font = -1;
    return false;
}

void Text_SetHAlign(int32_t value) { g_TextState.halign = value >= 0 && value <= 2 ? value : 0; }

void Text_SetVAlign(int32_t value) { g_TextState.valign = value >= 0 && value <= 2 ? value : 0; }

CFontTS* Text_PickFont() {
    CFontTS* font = Font_Exists(g_TextState.font) ? Font_GetByIndex(g_TextState.font) : Text_GetDefaultFont();
    g_TextState.activeFont = font;
    return font;
}

void Text_SplitLines(char* text, int32_t wrapWidth, TextLineList* list) {
    list->Clear();
    if (!text) return;
    if (wrapWidth < 0) wrapWidth = TEXT_NO_WRAP;
    int32_t n = String_ExpandHashNewlines(text);
    auto* q = static_cast<uint16_t*>(
        Memory_Alloc((n + 1) * sizeof(uint16_t), TEXT_FILE, __LINE__, false));
    const char* p = text;
    for (int32_t k = 0; k < n; ++k) q[k] = static_cast<uint16_t>(String_DecodeUtf8Char(&p));
    q[n] = 0;
    list->text = q;
    CFontTS* font = Text_PickFont();
    if (wrapWidth == TEXT_NO_WRAP)
        SplitUnwrapped(list, q, n);
    else
        SplitWrapped(list, q, n, wrapWidth, font);
}

int32_t Text_StringWidth(const char* text, int32_t separation, int32_t wrapWidth) {
    CFontTS* font = Text_PickFont();
    char* copy = Duplicate(text);
    TextLineList lines;
    Text_SplitLines(copy, wrapWidth, &lines);
    int32_t widest = 0;
    for (TextLine* l = lines.first; l; l = l->next) {
        int32_t w = font->LineWidth(l->text);
        if (w > widest) widest = w;
    }
    Memory_Free(copy);
    return widest;
}

int32_t Text_StringHeight(const char* text, int32_t separation, int32_t wrapWidth) {
    CFontTS* font = Text_PickFont();
    char* copy = Duplicate(text);
    TextLineList lines;
    Text_SplitLines(copy, wrapWidth, &lines);
    Memory_Free(copy);
    if (lines.count == 0) return 0;
    if (separation < 0) separation = font->GetMaxHeight();
    return font->GetMaxHeight() + separation * (lines.count - 1);
}

void Text_Reset() {
    g_TextState.font = -1;
    g_TextState.halign = 0;
    g_TextState.valign = 0;
    DrawColour.alpha = 255;
    DrawColour.colour = 0xFF000000u;
}

void Text_Shutdown() {
    if (g_TextState.defaultFont && g_TextState.defaultFont->entry && !Text_DefaultFontTexture)
        Texture_Free(g_TextState.defaultFont->entry->texture);
    delete g_TextState.defaultFont;
    g_TextState.defaultFont = nullptr;
    g_TextState.activeFont = nullptr;
    Text_Reset();
}
