#include "runner/TextureChunks.h"

#include "gfx/DeviceTexture.h"
#include "gfx/TextureRegistry.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/GameHeader.h"

namespace {

// The TPAG chunk, remembered for the TXTR reader that follows it: the items
// learn their page textures once the pages exist.
ChunkSpan32 s_PageItems;

bool ReadTPAG(const ChunkBody& c) {
    s_PageItems = {c.body, c.length};
    return true;
}

void ResetTPAG() { s_PageItems = {}; }

bool ReadTXTR(const ChunkBody& c) {
    return Texture_LoadPages(c.image.bytes, c.image.size, {c.body, c.length}, s_PageItems, g_GameHeader.Version2());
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
