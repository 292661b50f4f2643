#include "runner/TextureChunks.h"

#include "gfx/DeviceTexture.h"
#include "gfx/TextureRegistry.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/GameHeader.h"

namespace {

const uint8_t* s_PageItems = nullptr;
uint32_t s_PageItemsSize = 0;

bool ReadTPAG(const ChunkBody& c) {
    s_PageItems = c.image.bytes + c.body;
    s_PageItemsSize = c.length;
    return true;
}

void ResetTPAG() {
    s_PageItems = nullptr;
    s_PageItemsSize = 0;
}

bool ReadTXTR(const ChunkBody& c) {
    return Texture_LoadPages(c.image.bytes, c.image.size, c.image.bytes + c.body, c.length, s_PageItems,
                             s_PageItemsSize, g_GameHeader.Version2());
}

bool ReadEMBI(const ChunkBody& c) {
    return EmbeddedImages_Load(c.image.bytes, c.image.size, c.image.bytes + c.body, c.length);
}

}  // namespace

void TextureChunks_Install() {
    Chunk_SetReader("TPAG", ReadTPAG, ResetTPAG);
    Chunk_SetReader("TXTR", ReadTXTR, nullptr);
    Chunk_SetReader("EMBI", ReadEMBI, nullptr);
    Graphics_IsGameData = Run_IsInGameData;
}
