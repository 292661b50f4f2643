#include "resources/ResourceChunks.h"

#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/SpriteTable.h"

bool (*g_ResourcesVersion2)() = nullptr;

bool Resources_Version2() { return g_ResourcesVersion2 && g_ResourcesVersion2(); }

void Resources_InstallChunkReaders(ChunkSetReaderFn setReader, bool (*version2)()) {
    g_ResourcesVersion2 = version2;
    setReader("SPRT", Sprite_ReadChunk, Sprite_FreeTable);
    setReader("BGND", Background_ReadChunk, Background_FreeTable);
    setReader("FONT", Font_ReadChunk, Font_FreeTable);
}
