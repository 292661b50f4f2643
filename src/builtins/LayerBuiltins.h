// The registrar of the layer family: the layer built-ins, then the
// background and sprite elements', the tile maps' and cells', and the tile
// elements', every one with flag 1.
#pragma once

void Layer_RegisterBuiltins();
void LayerElementBuiltins_Register();
void TileMapBuiltins_Register();
void LayerTileBuiltins_Register();
