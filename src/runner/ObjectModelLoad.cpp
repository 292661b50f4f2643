#include "runner/ObjectModelLoad.h"

#include "audio/Audio.h"
#include "audio/SoundSystem.h"
#include "builtins/JsonText.h"
#include "core/ObjectContext.h"
#include "gfx/Shader.h"
#include "js/JsGlobal.h"
#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/SpriteTable.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/Random.h"
#include "runner/RoomTable.h"
#include "runner/ScriptTable.h"
#include "vm/Collector.h"
#include "vm/Object.h"
#include "vm/ScriptObject.h"

namespace {

int32_t ShaderCount() { return g_ShaderCount; }
const char* ShaderName(int32_t index) {
    const ShaderEntry* s = Shader_Get(index);
    return s ? s->name : nullptr;
}

// In the order a later kind's name replaces an earlier one's. There are no
// path or timeline tables in this runtime, so those two kinds name nothing.
const JsResourceKind RESOURCE_KINDS[] = {
    {Object_GetCount, Object_Exists, Object_GetName},
    {Sprite_GetCount, Sprite_Exists, Sprite_GetName},
    {Sound_GetCount, Sound_Exists, Sound_GetName},
    {Audio_GetAssetCount, Audio_Exists, Audio_GetAssetName},
    {Background_GetCount, Background_Exists, Background_GetName},
    {Font_GetCount, Font_Exists, Font_GetName},
    {Script_GetCount, Script_Exists, Script_GetName},
    {Room_GetCount, Room_Exists, Room_GetName},
    {ShaderCount, Shader_Exists, ShaderName},
};

// Math.random draws from the generator the random built-ins share.
double RandomUnit() { return Random_Real(1); }

}  // namespace

void Runner_StartObjectModel() {
    g_ObjectModelEnabled = (g_GameHeader.infoFlags & INFO_OBJECT_MODEL) != 0;
    g_JsServices.randomReal = RandomUnit;
    g_JsServices.jsonFromValue = Json_FromValue;
    g_JsServices.jsonText = Json_WriteText;
    // Once a step; it returns at once while the flag is clear.
    g_FrameServices.garbageCollect = ZVObject_CollectGarbage;
    if (g_ObjectModelEnabled) JS_InitGlobalObject();
}

void Runner_CreateResourceObject() {
    if (g_ObjectModelEnabled)
        JS_CreateResourceObject(RESOURCE_KINDS, static_cast<int32_t>(sizeof RESOURCE_KINDS / sizeof RESOURCE_KINDS[0]));
}

void Runner_StopObjectModel() {
    if (!g_ObjectModelEnabled) return;
    ZVObject_FreeAll();
    JS_ShutdownGlobalObject();
    g_ObjectModelEnabled = false;
}
