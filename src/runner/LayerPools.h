// The free lists of layer records, element records of each kind and legacy
// tile blocks. Each pool is filled with its first-fill count when first
// used and then grows by its growth value, which doubles each time; records
// are taken from and returned to the front, and are reset to their pool
// values both ways.
#pragma once

#include <cstdint>

struct CLayer;
struct LayerElement;
struct LegacyTileBlock;

CLayer* LayerPool_TakeLayer();
// Frees an owned name first.
void LayerPool_GiveLayer(CLayer* layer);
// Null for a kind outside 1..7.
LayerElement* LayerPool_TakeElement(uint32_t kind);
// Frees what the element owns (a background record, stored legacy tiles,
// cells outside the data file) and gives its blocks back first.
void LayerPool_GiveElement(LayerElement* e);
LegacyTileBlock* LayerPool_TakeBlock();
void LayerPool_GiveBlock(LegacyTileBlock* block);
// Fills every pool once.
void LayerPool_Fill();
void LayerPool_ReleaseAll();
