// Drawing the layers of a room: each element by its kind, the layers'
// shaders and begin and end scripts around their elements, the draw events
// of a room with layers walked layer by layer, and tile maps (also for
// draw_tilemap and draw_tile).
#pragma once

#include <cstdint>

#include "gfx/ViewArea.h"

class CBackground;
class DeviceTexture;
struct CLayer;
struct CRoom;
struct LayerTileMapElement;

// The layers from the deepest to the nearest, then a flush.
void Room_DrawLayers(CRoom* room, const IntRect& rect);
// One draw event over the instances of a room with layers.
void Layer_PerformEvent(CRoom* room, int32_t type, int32_t subtype);
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype);

// Where the tiles of a tile set lie in its texture.
struct TileSetDrawInfo {
    DeviceTexture* texture;  // null: nothing can be drawn
    float uOrigin, vOrigin;
    float tileU, tileV;
    float stepU, stepV;
    float ratioX, ratioY;
    bool direct;  // tiles go straight into the vertex batch
};
TileSetDrawInfo TileSet_GetDrawInfo(const CBackground* tileSet);

// A map on a layer (at the layer's offset), or with no layer at (x, y).
void Layer_DrawTileMapElement(const IntRect& rect, const CLayer* layer, const LayerTileMapElement* map, float x,
                              float y, float depth);
void TileMap_DrawCell(int32_t tileSet, uint32_t cell, int32_t frame, float x, float y, float depth);
