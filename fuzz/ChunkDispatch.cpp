// Feeds arbitrary bytes to the data-file loading passes: the container
// check, the start-up pre-pass and the chunk dispatcher with every reader
// the runner installs. A bad file may only end in a DataFileError; nothing
// may crash or read outside the bytes given.
//
// The bytes are copied into a block of exactly their size, so the last
// chunk of a file is read at the block's end: the seeds named last_<TAG>
// put each chunk kind last (fuzz/sources/ChunkDispatch/last_chunk_seeds.py
// writes them), so that every reader is fuzzed at its own chunk's end.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioGroup.h"
#include "audio/SoundSystem.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/Time.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/Extensions.h"
#include "runner/Language.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/RoomTable.h"
#include "runner/ScriptTable.h"
#include "runner/ShaderChunk.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Shader.h"
#include "gfx/TextureRegistry.h"
#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/SpriteTable.h"
#include "runner/AreaWiring.h"
#include "resources/Path.h"
#include "resources/PathTable.h"
#include "resources/Timeline.h"
#include "vm/Code.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    Time_Init();
    Console_SetSilent(true);
    // Every reader the runner installs at start-up; device textures keep
    // their pixels in memory without a device, so texture pages load too.
    Runner_ConnectAreas();
    DeviceTexture_OnDemand = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    // An exact-size copy, so that any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    DataImage image{bytes, static_cast<uint32_t>(size)};
    g_GameData = image;
    try {
        if (Form_Check(image).empty()) {
            Code_Load(image);
            Chunk_Dispatch(image);
            // What a running game asks of the paths and timelines read.
            for (int32_t i = 0; i < Path_GetCount(); ++i)
                if (const CPath* p = Path_GetByIndex(i)) p->GetPosition(0.37f);
            for (int32_t i = 0; i < Timeline_GetCount(); ++i)
                if (const CTimeLine* t = Timeline_GetByIndex(i)) t->FindNextMoment(t->FindPrevMoment(12.5) + 0.5);
        }
    } catch (const DataFileError&) {
    }
    // Everything the readers built goes before the next input, as a new
    // pass of the restart loop would have it.
    Room_ResetTables();
    Object_ResetTable();
    Script_FreeTable();
    Shader_FreeTable();
    Sprite_FreeTable();
    Background_FreeTable();
    Font_FreeTable();
    Texture_FreeAll();
    Sound_Clear();
    Audio_ClearAssets();
    AudioGroup_Destroy();
    Path_FreeTable();
    Timeline_FreeTable();
    Code_FreeList();
    Language_Free();
    Extension_Reset();
    Options_SetDefaults();
    g_GameData = DataImage{};
    std::free(bytes);
    return 0;
}
