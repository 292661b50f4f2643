// The readers of the texture chunks: TPAG (texture-page items, remembered
// when met) and TXTR (the page images, registered as textures; the items are
// then pointed at their pages' texture indices), and EMBI (embedded images).
#pragma once

// Installs the three readers with the chunk dispatcher and tells the device
// textures which image bytes belong to the loaded data file.
void TextureChunks_Install();
