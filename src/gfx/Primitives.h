// The untextured 2D shapes: each is turned at once into vertices of the
// vertex batch (all with the white-pixel texture, so runs of list shapes of
// one kind share a draw call) in the current draw colour or colours of its
// own. Coordinates take the primitive offset as each shape says; z is the
// current 2D depth. Script colours are 0x00BBGGRR, device colours
// 0xAARRGGBB.
//
// The primitive builder beside them holds up to 1001 vertices that scripts
// append one at a time and hand to the batch as one run.
#pragma once

#include <cstdint>

struct TPageEntry;

// Circle precision n (a multiple of 4, 4..64) and cos/sin of 2*pi*i/n.
struct CircleTableState {
    int32_t precision;
    float cosTable[65];
    float sinTable[65];
};
extern CircleTableState CircleTable;

void Draw_Clear(uint32_t colour);
void Draw_ClearAlpha(uint32_t colour, float alpha);
void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                         uint32_t c3, bool outline);
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float cw, float ch, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t rim,
                          bool outline);
void Draw_RoundRectCore(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t rim,
                        bool outline);
void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t rim, bool outline);
void Draw_Circle(float x, float y, float r, bool outline);
void Draw_CircleColour(float x, float y, float r, uint32_t centre, uint32_t rim, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t rim, bool outline);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);
void Draw_SetCirclePrecision(int32_t n);

// The primitive builder.
constexpr int PRIMITIVE_MAX_VERTICES = 1001;
struct PrimitiveBuilderState {
    int32_t kind;
    int32_t texture;
    TPageEntry* pageItem;
    float pageWidth, pageHeight;
    int32_t count;
};
extern PrimitiveBuilderState PrimitiveBuilder;

// The texture value is a registry index, -1, or a texture-page item's
// address; anything else is the fatal "Illegal texture supplied.".
void Draw_PrimitiveBegin(int32_t kind, intptr_t texture);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
void Draw_PrimitiveEnd();

// Texture values handed to scripts hold a registry index or a page item's
// address; an address lies above every index. Only addresses inside the
// data file or of items handed out to scripts are taken, so a made-up
// number is never read as an item.
bool Texture_IsPageItemValue(intptr_t value);
void Texture_RememberPageItem(const TPageEntry* item);
