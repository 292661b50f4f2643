#include "gfx/Model3D.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/DrawColour.h"
#include "gfx/GraphicsRecorder.h"
#include "gfx/Prim3D.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"

namespace {
constexpr const char* MODEL_FILE = "Files/Graphics/Graphics_3D_Model";
constexpr int32_t FIRST_CAPACITY = 32;
constexpr intptr_t PAGE_ITEM_VALUES = 0x4000;

// The texture a recording draws with for a texture argument.
DeviceTexture* TextureOf(intptr_t texture) {
    if (texture == -1) return nullptr;
    if (texture > PAGE_ITEM_VALUES && Texture_IsPageItemValue(texture))
        return Texture_GetHandle(reinterpret_cast<const TPageEntry*>(texture)->texture);
    return texture >= 0 && texture < INT32_MAX && Texture_Exists(static_cast<int>(texture))
               ? Texture_GetHandle(static_cast<int>(texture))
               : nullptr;
}

// A recording still fits its texture argument unless that names a
// registered texture whose device texture has changed since.
bool StillValid(const GraphicsRecorder* r, intptr_t texture) {
    if (texture == -1 || texture > PAGE_ITEM_VALUES) return true;
    return texture >= 0 && texture < INT32_MAX && Texture_Exists(static_cast<int>(texture)) &&
           Texture_GetHandle(static_cast<int>(texture)) == r->texture;
}

void Unlink(Model3D* m, GraphicsRecorder* r) {
    if (r->previous)
        r->previous->next = r->next;
    else
        m->recordings = r->next;
    if (r->next) r->next->previous = r->previous;
}

void Append(Model3D* m, GraphicsRecorder* r) {
    GraphicsRecorder** at = &m->recordings;
    GraphicsRecorder* last = nullptr;
    while (*at) {
        last = *at;
        at = &(*at)->next;
    }
    r->previous = last;
    *at = r;
}

bool TakesDrawColour(int32_t type) {
    return type == MODEL_VERTEX || type == MODEL_VERTEX_TEXTURE || type == MODEL_VERTEX_NORMAL ||
           type == MODEL_VERTEX_NORMAL_TEXTURE || type >= MODEL_BLOCK;
}

void Replay(const ModelCommand& c, intptr_t texture) {
    const float* v = c.values;
    const int32_t* w = c.whole;
    const uint32_t draw = Prim3D_DrawColour();
    switch (c.type) {
        case MODEL_BEGIN: Prim3D_Begin(static_cast<int32_t>(std::lround(v[0])), texture); break;
        case MODEL_END: Prim3D_Submit(); break;
        case MODEL_VERTEX: Prim3D_Vertex(v[0], v[1], v[2], 0, 0, 0, draw, 0, 0, false); break;
        case MODEL_VERTEX_COLOUR:
            Prim3D_Vertex(v[0], v[1], v[2], 0, 0, 0, Prim3D_Colour(static_cast<uint32_t>(w[3]), v[4]), 0, 0, false);
            break;
        case MODEL_VERTEX_TEXTURE: Prim3D_Vertex(v[0], v[1], v[2], 0, 0, 0, draw, v[3], v[4], true); break;
        case MODEL_VERTEX_TEXTURE_COLOUR:
            Prim3D_Vertex(v[0], v[1], v[2], 0, 0, 0, Prim3D_Colour(static_cast<uint32_t>(w[5]), v[6]), v[3], v[4],
                          true);
            break;
        case MODEL_VERTEX_NORMAL: Prim3D_Vertex(v[0], v[1], v[2], v[3], v[4], v[5], draw, 0, 0, false); break;
        case MODEL_VERTEX_NORMAL_COLOUR:
            Prim3D_Vertex(v[0], v[1], v[2], v[3], v[4], v[5], Prim3D_Colour(static_cast<uint32_t>(w[6]), v[7]), 0, 0,
                          false);
            break;
        case MODEL_VERTEX_NORMAL_TEXTURE:
            Prim3D_Vertex(v[0], v[1], v[2], v[3], v[4], v[5], draw, v[6], v[7], true);
            break;
        case MODEL_VERTEX_NORMAL_TEXTURE_COLOUR:
            Prim3D_Vertex(v[0], v[1], v[2], v[3], v[4], v[5], Prim3D_Colour(static_cast<uint32_t>(w[8]), v[9]), v[6],
                          v[7], true);
            break;
        case MODEL_BLOCK: Prim3D_Block(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]); break;
        case MODEL_CYLINDER:
            Prim3D_Cylinder(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], w[8] != 0, w[9]);
            break;
        case MODEL_CONE: Prim3D_Cone(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], w[8] != 0, w[9]); break;
        case MODEL_ELLIPSOID: Prim3D_Ellipsoid(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], w[8]); break;
        case MODEL_WALL: Prim3D_Wall(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]); break;
        case MODEL_FLOOR: Prim3D_Floor(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]); break;
        default: break;
    }
}

// The next non-empty line of the text from *at; false at the end.
bool NextLine(const char* text, size_t size, size_t* at, std::string* line) {
    for (;;) {
        if (*at >= size) return false;
        size_t end = *at;
        while (end < size && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
        line->assign(text + *at, end - *at);
        *at = end < size ? end + 1 : end;
        if (!line->empty()) return true;
    }
}
}  // namespace

bool ModelCommand_IsWhole(int32_t type, int i) {
    switch (type) {
        case MODEL_VERTEX_COLOUR: return i == 3;
        case MODEL_VERTEX_TEXTURE_COLOUR: return i == 5;
        case MODEL_VERTEX_NORMAL_COLOUR: return i == 6;
        case MODEL_VERTEX_NORMAL_TEXTURE_COLOUR: return i == 8;
        case MODEL_CYLINDER:
        case MODEL_CONE: return i == 8 || i == 9;
        case MODEL_ELLIPSOID: return i == 8;
        default: return false;
    }
}

Model3D::~Model3D() {
    Clear();
    Memory_Free(commands);
}

void Model3D::Clear() {
    count = 0;
    while (GraphicsRecorder* r = recordings) {
        recordings = r->next;
        GraphicsRecorder_Destroy(r);
    }
}

void Model3D::Add(const ModelCommand& command) {
    if (count == capacity) {
        capacity = capacity ? capacity * 2 : FIRST_CAPACITY;
        commands = static_cast<ModelCommand*>(
            Memory_Realloc(commands, static_cast<uint32_t>(capacity * sizeof(ModelCommand)), MODEL_FILE, __LINE__));
    }
    commands[count++] = command;
}

std::string Model3D::Format(bool wide, const char* lineEnd) const {
    std::string out = std::string("100") + lineEnd + std::to_string(count) + lineEnd;
    char piece[64];
    for (int32_t k = 0; k < count; ++k) {
        const ModelCommand& c = commands[k];
        out += std::to_string(c.type);
        for (int i = 0; i < 10; ++i) {
            const double value = ModelCommand_IsWhole(c.type, i) ? c.whole[i] : c.values[i];
            std::snprintf(piece, sizeof piece, wide ? " %10.4f" : " %.4f", value);
            out += piece;
        }
        out += lineEnd;
    }
    return out;
}

void Model3D::Parse(const char* text, size_t size) {
    Clear();
    size_t at = 0;
    std::string line;
    if (!NextLine(text, size, &at, &line) || line != "100") return;
    if (!NextLine(text, size, &at, &line)) return;
    const long long declared = std::atoll(line.c_str());
    int32_t type = 0;
    float f[10] = {};
    for (long long k = 0; k < declared && NextLine(text, size, &at, &line); ++k) {
        // Values a line leaves out keep what the line before gave.
        std::sscanf(line.c_str(), "%d %f %f %f %f %f %f %f %f %f %f", &type, &f[0], &f[1], &f[2], &f[3], &f[4],
                    &f[5], &f[6], &f[7], &f[8], &f[9]);
        ModelCommand c{};
        c.type = type;
        for (int i = 0; i < 10; ++i) {
            c.values[i] = f[i];
            if (ModelCommand_IsWhole(type, i))
                c.whole[i] = std::isfinite(f[i]) && std::fabs(f[i]) < 2147483520.0f ? static_cast<int32_t>(f[i]) : 0;
        }
        Add(c);
    }
}

void Model3D::Draw(float x, float y, float z, intptr_t texture) {
    const uint32_t draw = Prim3D_DrawColour();
    for (GraphicsRecorder* r = recordings; r; r = r->next) {
        if (r->textureKey != texture) continue;
        if (StillValid(r, texture)) {
            if (r->colour != 1 && r->colour != draw) GraphicsRecorder_Recolour(r, draw);
            GraphicsRecorder_Draw(r, x, y, z);
            return;
        }
        Unlink(this, r);
        GraphicsRecorder_Destroy(r);
        break;
    }
    GraphicsRecorder* r = GraphicsRecorder_Create();
    r->textureKey = texture;
    r->texture = TextureOf(texture);
    r->colour = draw;
    Append(this, r);
    GraphicsRecorder* const kept = g_ActiveRecorder;
    g_ActiveRecorder = r;
    bool tookDrawColour = false;
    for (int32_t k = 0; k < count; ++k) {
        Replay(commands[k], texture);
        tookDrawColour |= TakesDrawColour(commands[k].type);
    }
    if (!tookDrawColour) r->colour = 0;
    g_ActiveRecorder = kept;
    GraphicsRecorder_Draw(r, x, y, z);
}
