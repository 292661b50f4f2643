#include "resources/ResourceChunks.h"

#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/Services.h"

bool (*g_ResourcesVersion2)() = nullptr;

int32_t (*g_ResourcesFrameNumber)() = nullptr;

bool Resources_Version2() { return g_ResourcesVersion2 && g_ResourcesVersion2(); }

int32_t Resources_FrameNumber() { return g_ResourcesFrameNumber ? g_ResourcesFrameNumber() : 0; }

namespace {
bool SpriteInfoOf(int32_t index, SpriteInfo* out) {
    const CSprite* s = Sprite_GetByIndex(index);
    if (!s) return false;
    *out = {s->frameCount, s->width, s->height, s->xOrigin, s->yOrigin, s->kind == SPRITE_SKELETON};
    return true;
}

bool BackgroundSizeOf(int32_t index, int32_t* width, int32_t* height) {
    const CBackground* b = Background_GetByIndex(index);
    if (!b) return false;
    *width = b->GetWidth();
    *height = b->GetHeight();
    return true;
}
}  // namespace

void Resources_InstallChunkReaders(ChunkSetReaderFn setReader, bool (*version2)()) {
    g_ResourcesVersion2 = version2;
    g_ResourceServices.spriteInfo = SpriteInfoOf;
    g_ResourceServices.backgroundSize = BackgroundSizeOf;
    g_ResourceServices.findByName[RESOURCE_SPRITE] = Sprite_FindByName;
    g_ResourceServices.findByName[RESOURCE_BACKGROUND] = Background_FindByName;
    g_ResourceServices.findByName[RESOURCE_FONT] = Font_FindByName;
    setReader("SPRT", Sprite_ReadChunk, Sprite_FreeTable);
    setReader("BGND", Background_ReadChunk, Background_FreeTable);
    setReader("FONT", Font_ReadChunk, Font_FreeTable);
}
