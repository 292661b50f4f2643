#include "runner/LayerDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/ObjectContext.h"
#include "gfx/Colour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/Shader.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/Layer.h"
#include "runner/RoomDraw.h"
#include "runner/ScriptTable.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

namespace {
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr int PRIMITIVE_TRIANGLE_STRIP = 5;
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFF;

bool Drawable(const CInstance* i) { return i && !i->marked && !i->deactivated && i->visible && i->object; }

uint32_t Bgr(uint32_t colour) { return colour & 0xFFFFFF; }

int Frame(float index) { return std::isfinite(index) ? static_cast<int>(std::floor(index)) : 0; }

void SetShader(int32_t shader) {
    if (shader != -1) Shader_Set(shader);
}
void ResetShader(int32_t shader) {
    if (shader != -1) Shader_Reset();
}

// The whole target in one colour, whatever the view: a strip over the clip
// square with every matrix the identity.
// The matrices are saved as the device draws with them and set back with
// the half-pixel flag as it was, so that the device and the matrices the
// scripts read are both what they were.
void FillTarget(uint32_t blend, float alpha) {
    Matrix44 kept[5], identity;
    Matrix_GetDevice(kept);
    Matrix_Identity(&identity);
    const unsigned char halfPixel = Graphics_HalfPixelAdjust;
    Graphics_HalfPixelAdjust = 0;
    for (int i = 0; i < 3; ++i) Matrix_Set(i, &identity);
    GPUState_Push();
    GPUState_SetRenderState(8, 0);
    const uint32_t colour = Graphics_ColourToARGB(Bgr(blend), alpha);
    static const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    if (Shader_Requested && Graphics_WhitePixelDevice) {
        auto* v = static_cast<VertexPosColourUV*>(
            Graphics_AllocVerts(PRIMITIVE_TRIANGLE_STRIP, Graphics_WhitePixelDevice, sizeof(VertexPosColourUV), 4));
        for (int i = 0; i < 4; ++i)
            v[i] = {kCorners[i][0], kCorners[i][1], 1.0f, colour, kCorners[i][0] > 0 ? 1.0f : 0.0f,
                    kCorners[i][1] > 0 ? 1.0f : 0.0f};
    } else {
        auto* v = static_cast<VertexPosColour*>(
            Graphics_AllocVerts(PRIMITIVE_TRIANGLE_STRIP, nullptr, sizeof(VertexPosColour), 4));
        for (int i = 0; i < 4; ++i) v[i] = {kCorners[i][0], kCorners[i][1], 1.0f, colour};
    }
    Graphics_FlushBatch();
    Graphics_HalfPixelAdjust = halfPixel;
    for (int i = 0; i < 3; ++i) Matrix_Set(i, &kept[i]);
    GPUState_Pop();
}

void DrawBackground(const IntRect& rect, const CLayer* layer, const LayerBackground* b) {
    if (!b || !b->visible) return;
    CSprite* sprite = Sprite_Exists(b->sprite) ? Sprite_GetByIndex(b->sprite) : nullptr;
    if (!sprite) {
        FillTarget(b->blend, b->alpha);
        return;
    }
    float xscale = b->xscale, yscale = b->yscale;
    if (b->stretch && g_CurrentRoom) {
        if (sprite->width > 0) xscale = static_cast<float>(g_CurrentRoom->width) / static_cast<float>(sprite->width);
        if (sprite->height > 0)
            yscale = static_cast<float>(g_CurrentRoom->height) / static_cast<float>(sprite->height);
    }
    const int32_t xo = sprite->xOrigin, yo = sprite->yOrigin;
    sprite->xOrigin = sprite->yOrigin = 0;
    sprite->DrawTiled(Frame(b->imageIndex), layer->x, layer->y, xscale, yscale, b->htiled != 0, b->vtiled != 0,
                      static_cast<float>(rect.left), static_cast<float>(rect.top),
                      static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top),
                      Bgr(b->blend), b->alpha);
    sprite->xOrigin = xo;
    sprite->yOrigin = yo;
}

bool Outside(const IntRect& rect, float x, float y, float x2, float y2) {
    return static_cast<float>(rect.right) < std::fmin(x, x2) || static_cast<float>(rect.bottom) < std::fmin(y, y2) ||
           static_cast<float>(rect.left) > std::fmax(x, x2) || static_cast<float>(rect.top) > std::fmax(y, y2);
}

void DrawOldTiles(const IntRect& rect, const CLayer* layer, const LayerOldTilesElement* e) {
    for (const LegacyTileBlock* b = e->firstBlock; b; b = b->next) {
        for (int32_t i = 0; i < b->count; ++i) {
            const LegacyTile& t = b->tiles[i];
            CSprite* sprite = Sprite_Exists(t.sprite) ? Sprite_GetByIndex(t.sprite) : nullptr;
            if (!t.visible || !sprite) continue;
            if (Outside(rect, t.x, t.y, t.x + static_cast<float>(t.width) * t.xscale,
                        t.y + static_cast<float>(t.height) * t.yscale))
                continue;
            sprite->DrawPart(0, static_cast<float>(t.left), static_cast<float>(t.top), static_cast<float>(t.width),
                             static_cast<float>(t.height), t.x + layer->x, t.y + layer->y, t.xscale, t.yscale,
                             Bgr(t.blend), t.alpha);
        }
    }
}

void DrawSprite(const CLayer* layer, const LayerSpriteElement* e) {
    CSprite* sprite = Sprite_Exists(e->sprite) ? Sprite_GetByIndex(e->sprite) : nullptr;
    if (!sprite) return;
    sprite->Draw(Frame(e->imageIndex), e->x + layer->x, e->y + layer->y, e->xscale, e->yscale, e->angle,
                 Bgr(e->blend), e->alpha);
}

// A tile element keeps its blend with red in bits 16-23 (as the room data
// stores it and layer_tile_blend converts to); drawing wants 0x00BBGGRR.
void DrawTile(const IntRect& rect, const CLayer* layer, const LayerTileElement* e) {
    CSprite* sprite = Sprite_Exists(e->sprite) ? Sprite_GetByIndex(e->sprite) : nullptr;
    if (!e->visible || !sprite) return;
    if (Outside(rect, e->x, e->y, e->x + static_cast<float>(e->width) * e->xscale,
                e->y + static_cast<float>(e->height) * e->yscale))
        return;
    sprite->DrawPart(0, static_cast<float>(e->left), static_cast<float>(e->top), static_cast<float>(e->width),
                     static_cast<float>(e->height), e->x + layer->x, e->y + layer->y, e->xscale, e->yscale,
                     Colour_SwapRB(e->blend) & 0xFFFFFF, e->alpha);
}

// Draws one element; false when it ends the layer's walk (an instance that
// is deactivated).
bool DrawElement(const IntRect& rect, const CLayer* layer, LayerElement* e) {
    switch (e->kind) {
        case LAYER_ELEMENT_BACKGROUND:
            DrawBackground(rect, layer, static_cast<LayerBackgroundElement*>(e)->background);
            break;
        case LAYER_ELEMENT_INSTANCE: {
            CInstance* inst = static_cast<LayerInstanceElement*>(e)->instance;
            if (inst && inst->deactivated) return false;
            if (Drawable(inst)) Room_DrawInstance(inst);
            break;
        }
        case LAYER_ELEMENT_OLD_TILES: DrawOldTiles(rect, layer, static_cast<LayerOldTilesElement*>(e)); break;
        case LAYER_ELEMENT_SPRITE: DrawSprite(layer, static_cast<LayerSpriteElement*>(e)); break;
        case LAYER_ELEMENT_TILEMAP: {
            auto* m = static_cast<LayerTileMapElement*>(e);
            Layer_DrawTileMapElement(rect, layer, m, 0, 0, DrawDepth);
            break;
        }
        case LAYER_ELEMENT_PARTICLES:
            if (g_LayerServices.drawParticleSystem)
                g_LayerServices.drawParticleSystem(static_cast<LayerParticleElement*>(e)->system);
            break;
        case LAYER_ELEMENT_TILE: DrawTile(rect, layer, static_cast<LayerTileElement*>(e)); break;
        default: break;
    }
    return true;
}

// The next element of a walk over `layer` once `e` has been drawn or
// performed: scripts and events may have destroyed or moved `e`, and then
// the walk of this layer ends.
LayerElement* NextOnLayer(const CLayer* layer, const LayerElement* e) { return e->layer == layer ? e->next : nullptr; }

// ---------------------------------------------------------------- tile maps
// One tile's six vertices (two triangles) over its cell; mirror swaps the
// u edges, flip the v edges, rotate turns the corners a quarter turn.
void PutQuad(VertexPosColourUV* v, float x0, float y0, float x1, float y1, float z, float u0, float v0, float u1,
             float v1, uint32_t cell) {
    if (cell & TILE_MIRROR) std::swap(u0, u1);
    if (cell & TILE_FLIP) std::swap(v0, v1);
    float tl[2] = {u0, v0}, tr[2] = {u1, v0}, bl[2] = {u0, v1}, br[2] = {u1, v1};
    if (cell & TILE_ROTATE) {
        tl[0] = u0, tl[1] = v1;
        tr[0] = u0, tr[1] = v0;
        bl[0] = u1, bl[1] = v1;
        br[0] = u1, br[1] = v0;
    }
    v[0] = {x0, y0, z, OPAQUE_WHITE, tl[0], tl[1]};
    v[1] = {x1, y0, z, OPAQUE_WHITE, tr[0], tr[1]};
    v[2] = {x0, y1, z, OPAQUE_WHITE, bl[0], bl[1]};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {x1, y1, z, OPAQUE_WHITE, br[0], br[1]};
}

// The tile shown for a cell value, or 0 for none: the frame table's entry
// for its index and the animation frame, checked against the table.
uint32_t ShownTile(const CBackground* set, uint32_t value, int32_t frame) {
    const uint32_t index = value & TILE_INDEX_MASK;
    if (index == 0 || !set->tileIds || set->framesPerTile <= 0 || set->tileCount <= 0) return 0;
    if (index >= static_cast<uint32_t>(set->tileCount) || frame < 0 || frame >= set->framesPerTile) return 0;
    uint32_t shown;
    std::memcpy(&shown, set->tileIds + static_cast<size_t>(index) * set->framesPerTile + frame, 4);
    return shown;
}

bool Drawable(const CBackground* set) { return set && set->tileWidth > 0 && set->tileHeight > 0 && set->columns > 0; }

// The tile `shown` of the set at the cell's place, one tile at a time
// through the background's own part drawing (trimmed page items).
void DrawTilePart(CBackground* set, const TileSetDrawInfo& info, uint32_t shown, uint32_t value, float x, float y) {
    const int32_t column = static_cast<int32_t>(shown % static_cast<uint32_t>(set->columns));
    const int32_t row = static_cast<int32_t>(shown / static_cast<uint32_t>(set->columns));
    const float tw = static_cast<float>(set->tileWidth), th = static_cast<float>(set->tileHeight);
    const float left = (static_cast<float>(column) * (tw + 2.0f * static_cast<float>(set->borderX)) +
                        static_cast<float>(set->borderX)) *
                       info.ratioX;
    const float top = (static_cast<float>(row) * (th + 2.0f * static_cast<float>(set->borderY)) +
                       static_cast<float>(set->borderY)) *
                      info.ratioY;
    const float sx = (value & TILE_MIRROR) ? -1.0f : 1.0f, sy = (value & TILE_FLIP) ? -1.0f : 1.0f;
    const bool rotate = (value & TILE_ROTATE) != 0;
    const float hw = tw / 2, hh = th / 2;
    const float dx = rotate ? hh + hh * sy : hw - hw * sx;
    const float dy = rotate ? hw - hw * sx : hh - hh * sy;
    set->DrawGeneral(left, top, tw * info.ratioX, th * info.ratioY, x + dx, y + dy, sx / info.ratioX, sy / info.ratioY,
                     rotate ? -90.0f : 0.0f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
}

int32_t TruncFrame(float frame) { return std::isfinite(frame) && frame >= 0 && frame < 2e9f ? static_cast<int32_t>(frame) : 0; }
}  // namespace

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype) {
    if (script == -1) return;
    // The object model has no instance to run code on: the layer script
    // instance is self and other there too.
    if (g_ObjectModelEnabled) Layer_EnsureScriptInstance();
    CInstance* self = g_LayerGlobals.scriptInstance;
    if (!self) return;
    const int32_t object = g_CurrentEventObject, kind = g_CurrentEventKind, number = g_CurrentEventNumber;
    g_CurrentEventObject = layerId;
    g_CurrentEventKind = type;
    g_CurrentEventNumber = subtype;
    RValue result = Value_Undefined();
    Script_Perform(script, self, self, 0, &result, nullptr);
    Value_Release(&result);
    g_CurrentEventObject = object;
    g_CurrentEventKind = kind;
    g_CurrentEventNumber = number;
}

void Room_DrawLayers(CRoom* room, const IntRect& rect) {
    for (CLayer* layer = room->layerLast; layer; layer = layer->prev) {
        if (!layer->visible) continue;
        Graphics_SetDepth(static_cast<float>(g_LayerGlobals.depthForced ? g_LayerGlobals.forcedDepth : layer->depth));
        SetShader(layer->shader);
        Layer_RunScript(layer->id, layer->beginScript, EVENT_DRAW, 0);
        for (LayerElement* e = layer->elements.first; e; e = NextOnLayer(layer, e))
            if (!DrawElement(rect, layer, e)) break;
        Layer_RunScript(layer->id, layer->endScript, EVENT_DRAW, 0);
        ResetShader(layer->shader);
    }
    Graphics_FlushBatch();
}

void Layer_PerformEvent(CRoom* room, int32_t type, int32_t subtype) {
    if (!g_LayerGlobals.scriptInstance) {
        const ObjectEventList* list = Event_GetList(type, subtype);
        const CObject* object = list && list->count == 1 ? Object_FindByIndex(list->items[0]) : nullptr;
        if (object && object->instances.count == 1 && object->instances.first) {
            CInstance* inst = object->instances.first->instance;
            CLayer* layer = inst && inst->onLayer ? Layer_FindById(room, inst->layerId) : nullptr;
            if (!layer || !layer->visible) return;
            SetShader(layer->shader);
            Layer_RunScript(layer->id, layer->beginScript, type, subtype);
            if (inst->deactivated) return;
            if (Drawable(inst)) Event_Perform(inst, inst, type, subtype);
            Layer_RunScript(layer->id, layer->endScript, type, subtype);
            ResetShader(layer->shader);
            return;
        }
    }
    for (CLayer* layer = room->layerLast; layer; layer = layer->prev) {
        if (!layer->visible) continue;
        SetShader(layer->shader);
        Layer_RunScript(layer->id, layer->beginScript, type, subtype);
        for (LayerElement* e = layer->elements.first; e; e = NextOnLayer(layer, e)) {
            if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
            CInstance* inst = static_cast<LayerInstanceElement*>(e)->instance;
            if (inst && inst->deactivated) break;
            if (Drawable(inst) && inst->object->HasEvent(type, subtype)) Event_Perform(inst, inst, type, subtype);
        }
        Layer_RunScript(layer->id, layer->endScript, type, subtype);
        ResetShader(layer->shader);
    }
}

TileSetDrawInfo TileSet_GetDrawInfo(const CBackground* set) {
    TileSetDrawInfo info{};
    info.ratioX = info.ratioY = 1.0f;
    if (!set) return info;
    if (!set->entry) {
        if (!Texture_Exists(set->texture)) return info;
        const TextureEntry* t = Texture_GetEntry(set->texture);
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        if (w <= 0 || h <= 0) return info;
        info.texture = t->texture;
        info.direct = true;
        info.uOrigin = static_cast<float>(set->borderX) / w;
        info.vOrigin = static_cast<float>(set->borderY) / h;
        info.tileU = static_cast<float>(set->tileWidth) / w;
        info.tileV = static_cast<float>(set->tileHeight) / h;
        info.stepU = 2.0f * (static_cast<float>(set->borderX) / w) + info.tileU;
        info.stepV = 2.0f * (static_cast<float>(set->borderY) / h) + info.tileV;
        return info;
    }
    const TPageEntry* e = set->entry;
    if (!Texture_Exists(e->texture) || e->boundingWidth <= 0 || e->boundingHeight <= 0) return info;
    const TextureEntry* t = Texture_GetEntry(e->texture);
    info.texture = t->texture;
    info.ratioX = static_cast<float>(e->sourceWidth) / static_cast<float>(e->boundingWidth);
    info.ratioY = static_cast<float>(e->sourceHeight) / static_cast<float>(e->boundingHeight);
    const bool trimmed = e->targetX != 0 || e->targetY != 0 || e->targetWidth != e->boundingWidth ||
                         e->targetHeight != e->boundingHeight;
    if (trimmed || info.ratioX <= 0 || info.ratioY <= 0) return info;
    info.direct = true;
    info.tileU = static_cast<float>(set->tileWidth) * t->inverseWidth * info.ratioX;
    info.tileV = static_cast<float>(set->tileHeight) * t->inverseHeight * info.ratioY;
    const float bx = static_cast<float>(set->borderX) * t->inverseWidth * info.ratioX;
    const float by = static_cast<float>(set->borderY) * t->inverseHeight * info.ratioY;
    info.uOrigin = static_cast<float>(e->sourceX) * t->inverseWidth + bx;
    info.vOrigin = static_cast<float>(e->sourceY) * t->inverseHeight + by;
    info.stepU = 2.0f * bx + info.tileU;
    info.stepV = 2.0f * by + info.tileV;
    return info;
}

void Layer_DrawTileMapElement(const IntRect& rect, const CLayer* layer, const LayerTileMapElement* map, float x,
                              float y, float depth) {
    CBackground* set = Background_GetByIndex(map->tileSet);
    if (!Drawable(set) || !map->cells || map->width <= 0 || map->height <= 0) return;
    const TileSetDrawInfo info = TileSet_GetDrawInfo(set);
    if (!info.texture) return;
    const float ox = layer ? map->x + layer->x : x, oy = layer ? map->y + layer->y : y;
    const uint32_t mask = map->mask & g_LayerGlobals.globalTileMask;
    const int32_t frame = TruncFrame(map->frame);
    const int32_t tw = set->tileWidth, th = set->tileHeight;
    const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);

    if (!info.direct) {
        for (int32_t cy = 0; cy < map->height; ++cy)
            for (int32_t cx = 0; cx < map->width; ++cx) {
                const uint32_t value = TileMap_GetCell(map, cx + cy * map->width) & mask;
                const uint32_t shown = ShownTile(set, value, frame);
                if (shown) DrawTilePart(set, info, shown, value, ox + cx * ftw, oy + cy * fth);
            }
        return;
    }

    // Only the cells under the view are visited; their quads go straight
    // into the batch, in runs as long as one allocation can hold, and what
    // a run leaves unused is given back.
    const int64_t originX = static_cast<int64_t>(std::isfinite(ox) ? std::trunc(ox) : 0);
    const int64_t originY = static_cast<int64_t>(std::isfinite(oy) ? std::trunc(oy) : 0);
    const int64_t firstX = std::max<int64_t>(0, (rect.left - originX) / tw);
    const int64_t endX = std::min<int64_t>(map->width, (rect.right - originX + tw) / tw);
    const int64_t firstY = std::max<int64_t>(0, (rect.top - originY) / th);
    const int64_t endY = std::min<int64_t>(map->height, (rect.bottom - originY + th) / th);
    if (firstX >= endX || firstY >= endY) return;
    const int64_t visits = (endX - firstX) * (endY - firstY);
    const int64_t perRun = Graphics_GetMaxBatchVerts() / 6;
    int64_t left = visits, room = 0;
    VertexPosColourUV* v = nullptr;
    for (int64_t cy = firstY; cy < endY; ++cy) {
        for (int64_t cx = firstX; cx < endX; ++cx) {
            --left;
            const uint32_t value = TileMap_GetCell(map, static_cast<int32_t>(cx + cy * map->width)) & mask;
            const uint32_t shown = ShownTile(set, value, frame);
            if (!shown) continue;
            if (room == 0) {
                room = std::min(left + 1, perRun);
                v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, info.texture,
                                                                        sizeof(VertexPosColourUV),
                                                                        static_cast<int>(room * 6)));
                if (!v) return;
            }
            const float u0 = info.uOrigin + static_cast<float>(shown % static_cast<uint32_t>(set->columns)) * info.stepU;
            const float v0 = info.vOrigin + static_cast<float>(shown / static_cast<uint32_t>(set->columns)) * info.stepV;
            const float x0 = ox + static_cast<float>(cx) * ftw, y0 = oy + static_cast<float>(cy) * fth;
            PutQuad(v, x0, y0, x0 + ftw, y0 + fth, depth, u0, v0, u0 + info.tileU, v0 + info.tileV, value);
            v += 6;
            --room;
        }
    }
    if (room > 0) Graphics_ReturnVerts(static_cast<int>(room * 6));
}

void TileMap_DrawCell(int32_t tileSet, uint32_t cell, int32_t frame, float x, float y, float depth) {
    CBackground* set = Background_GetByIndex(tileSet);
    if (!Drawable(set) || set->framesPerTile <= 0) return;
    const TileSetDrawInfo info = TileSet_GetDrawInfo(set);
    if (!info.texture) return;
    const uint32_t value = cell & g_LayerGlobals.globalTileMask;
    const int32_t fpt = set->framesPerTile;
    const uint32_t shown = ShownTile(set, value, ((frame % fpt) + fpt) % fpt);
    if (!shown) return;
    if (!info.direct) {
        DrawTilePart(set, info, shown, value, x, y);
        return;
    }
    auto* v = static_cast<VertexPosColourUV*>(
        Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, info.texture, sizeof(VertexPosColourUV), 6));
    if (!v) return;
    const float u0 = info.uOrigin + static_cast<float>(shown % static_cast<uint32_t>(set->columns)) * info.stepU;
    const float v0 = info.vOrigin + static_cast<float>(shown / static_cast<uint32_t>(set->columns)) * info.stepV;
    PutQuad(v, x, y, x + static_cast<float>(set->tileWidth), y + static_cast<float>(set->tileHeight), depth, u0, v0,
            u0 + info.tileU, v0 + info.tileV, value);
}
