// Vector sprites: frames drawn from triangulated vector shapes instead of
// images. A shape is made of subshapes, each with fill styles (solid,
// gradient or bitmap), line styles (one colour each) and parts: triangles
// filled with one fill style, stroke triangles in one line style, and
// optional edge strips that fade the outline for anti-aliasing. A frame is
// a display list of placed shapes; a placed shape with a clip depth is a
// mask over every later shape up to that depth.
//
// Shape coordinates are in units of 1/20 pixel: every length that becomes
// pixels is multiplied by the unit scale 0.05.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Matrix.h"

class CSprite;
class DataReader;
class DeviceTexture;
struct TPageEntry;

constexpr float VECTOR_UNIT = 0.05f;
// The most vertices, offsets or triangles a part draws.
constexpr int32_t VECTOR_PART_VERTEX_LIMIT = 65536;
// The most bytes the collision masks of one vector sprite expand to.
constexpr uint64_t VECTOR_MASK_BYTES_LIMIT = 1ull << 26;

struct VectorGradientStop {
    int32_t ratio;    // 0..255
    uint32_t colour;  // 0xAARRGGBB
};

struct VectorFillStyle {
    int32_t type = 0;  // 1 solid, 2 gradient, 3 bitmap; anything else: empty
    uint32_t colour = 0;
    // Gradients.
    int32_t gradientKind = 0;  // 0 linear, 1 radial
    int32_t pageEntry = -1;    // index into the sprite's page entries
    Matrix44 matrix{};         // shape units to gradient space or bitmap pixels
    std::vector<VectorGradientStop> stops;
    int32_t texture = -1;
    // Bitmaps.
    int32_t bitmapKind = 0;  // 0, 2 repeat; 1, 3 clamp
    int32_t bitmapId = 0;
    int32_t bitmapItem = -1;  // the item holding that bitmap, -1 none
};

struct VectorPart {
    int32_t fillStyle = -1, lineStyle = -1;
    std::vector<float> fillVertices;  // x, y pairs
    std::vector<uint16_t> fillTriangles;
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> aaEdges;    // pairs of fill vertex indices
    std::vector<float> aaOffsets;     // x, y per fill vertex
    std::vector<uint16_t> lineAAEdges;
    std::vector<float> lineAAOffsets;
};

struct VectorSubshape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lines;  // 0xAARRGGBB
    std::vector<VectorPart> parts;
};

struct VectorItem {
    int32_t type = 0;  // 1 shape, 2 bitmap, anything else empty
    int32_t id = 0;
    std::vector<VectorSubshape> subshapes;
    // Bitmaps.
    int32_t texture = -1;
    int32_t pageEntry = -1;
    int32_t width = 0, height = 0;
};

struct VectorObject {
    bool draws = false;
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    int32_t mult[4] = {256, 256, 256, 256};  // blue, green, red, alpha
    int32_t add[4] = {};
    Matrix44 matrix{};  // the placement
};

struct VectorFrame {
    float left = 0, right = 0, top = 0, bottom = 0;
    std::vector<VectorObject> objects;
};

struct VectorData {
    int32_t version = 4;
    std::vector<VectorItem> items;
    float left = 0, right = 0, top = 0, bottom = 0;
    int32_t maskCount = 0, width = 0, height = 0;
    std::vector<VectorFrame> frames;
    ~VectorData();
};

// Parses vector data at `at` of `data` (which raises DataFileError for a
// read outside its window): the items and frames, the masks handed to the
// sprite. `entries` are the sprite's texture-page entries (format 8 on).
// Geometry and masks go to `sprite`.
VectorData* VectorData_Parse(const DataReader& data, uint32_t at, CSprite* sprite, bool fromDataFile, int xOrigin,
                             int yOrigin);

// The gradient's colour at position 0..255 (0xAARRGGBB), and the textures
// of a gradient fill (256 x 1 linear, 64 x 64 radial).
uint32_t Sprite_GradientColour(const VectorFillStyle& gradient, int32_t position);
void Vector_BuildGradientTexture(VectorFillStyle* gradient);
const VectorItem* Sprite_FindVectorItem(const VectorData* data, int32_t id);

// draw_enable_swf_aa and draw_set_swf_aa_level.
extern bool g_VectorAntialias;
extern float g_VectorAntialiasLevel;
