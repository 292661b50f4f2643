// Text layout: the current font and alignments, the splitting of a text into
// lines (CR, LF, "#" in projects that are not version 2, and wrapping by
// width), and measuring. Drawing the lines is TextDraw.cpp.
#pragma once

#include <cstdint>

class CFontTS;

struct TextLine {
    TextLine* next;
    uint16_t* text;  // inside the list's buffer, 0-terminated
};

// The lines of one text: `text` holds the whole text as UTF-16 with each
// line's end overwritten by 0.
struct TextLineList {
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    int32_t count = 0;
    uint16_t* text = nullptr;

    TextLineList() = default;
    TextLineList(const TextLineList&) = delete;
    TextLineList& operator=(const TextLineList&) = delete;
    ~TextLineList() { Clear(); }
    void Clear();
};

// A wrap width of this or any negative width means no wrapping.
constexpr int32_t TEXT_NO_WRAP = 10000000;

struct TextState {
    int32_t font = -1;  // -1: the built-in debug font
    int32_t halign = 0;
    int32_t valign = 0;
    CFontTS* defaultFont = nullptr;
    CFontTS* activeFont = nullptr;
};
extern TextState g_TextState;

// Unless the project is version 2, turns "#" into CR and "\#" into "#" in
// place; returns the number of characters of the result.
int32_t String_ExpandHashNewlines(char* text);

bool Text_SetFont(int32_t index);
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
// The font the cores use now: the current one, else the built-in font.
CFontTS* Text_PickFont();
CFontTS* Text_GetDefaultFont();

// `text` is rewritten in place (the "#" expansion), so callers pass a copy.
void Text_SplitLines(char* text, int32_t wrapWidth, TextLineList* list);
int32_t Text_StringWidth(const char* text, int32_t separation, int32_t wrapWidth);
int32_t Text_StringHeight(const char* text, int32_t separation, int32_t wrapWidth);

// Drawing cores: the current font, alignments, draw colour and alpha; the
// colour forms take the top-left, top-right, bottom-right and bottom-left
// colours (script colours) and an alpha.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t wrapWidth);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t wrapWidth, float xscale,
                          float yscale, float angle);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t wrapWidth, uint32_t c1,
                     uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t wrapWidth,
                                float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha);

void Text_Reset();
void Text_Shutdown();

// The texture of the built-in font's 256 x 128 image when the graphics
// start-up provides one (the built-in image table); without it the font
// decodes the runtime's own copy.
extern int32_t (*Text_DefaultFontTexture)();
