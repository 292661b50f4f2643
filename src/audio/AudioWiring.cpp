#include "audio/AudioWiring.h"

#include "audio/Audio.h"
#include "audio/AudioBuiltins.h"
#include "audio/AudioServices.h"
#include "audio/SoundSystem.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/DsMap.h"
#include "files/FileLocations.h"
#include "net/AsyncRequest.h"
#include "runner/FrameServices.h"
#include "runner/Runner.h"
#include "vm/BuiltinFunction.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
bool BufferData(int32_t id, uint8_t** data, int32_t* size, int32_t* used) {
    IBuffer* b = Buffer_Get(id);
    if (!b) return false;
    *data = b->GetData();
    *size = b->size;
    *used = b->usedSize;
    return true;
}

void BufferUse(int32_t id, int32_t delta) {
    if (IBuffer* b = Buffer_Get(id)) b->useCount += delta;
}

int32_t BufferCreate(int32_t size) {
    return Buffer_Create(size, 3, 1);
}

void BufferSetUsed(int32_t id, int32_t used) {
    if (IBuffer* b = Buffer_Get(id)) b->usedSize = used;
}

void PostEvent(int32_t kind, const DsNamedValue* entries, int32_t count, int32_t buffer) {
    const int32_t map = DS_MapCreateWithEntries(count, entries);
    if (buffer >= 0)
        Async_PostEventWithBuffer(map, buffer, kind);
    else
        Async_PostEvent(map, kind);
}

void ShowError(const char* message) {
    if (g_RunnerServices.showError) g_RunnerServices.showError(message, false);
}

int32_t FrameSpeed() {
    if (g_GameInfo.version2 && g_RunnerServices.gameSpeedGet)
        return static_cast<int32_t>(g_RunnerServices.gameSpeedGet());
    return g_CurrentRoom ? g_CurrentRoom->speed : 30;
}

const char* GameDirectory() {
    return File_GameDirectory().c_str();
}

bool Prepare() {
    Sound_SystemInit();
    return Sound_PrepareAll();
}

void StopAll() {
    Sound_StopAll();
    Audio_StopAll(true);
}

void Shutdown() {
    Sound_FreeAll();
    Sound_SystemQuit();
}
}  // namespace

void Audio_Install(AudioChunkSetReaderFn setReader) {
    AudioChunks_Install(setReader);
    AudioServices& s = g_AudioServices;
    s.resolveBundlePath = File_ResolveBundlePath;
    s.existsInBundle = File_ExistsInBundle;
    s.loadFromBundle = File_LoadFromBundle;
    s.resolveSavePath = File_ResolveSavePath;
    s.existsInSave = File_ExistsInSave;
    s.gameDirectory = GameDirectory;
    s.bufferData = BufferData;
    s.bufferUse = BufferUse;
    s.bufferCreate = BufferCreate;
    s.bufferSetUsed = BufferSetUsed;
    s.postEvent = PostEvent;
    s.showError = ShowError;
    s.frameSpeed = FrameSpeed;

    FrameServices& f = g_FrameServices;
    f.audioTick = Sound_Tick;
    f.audioStopAll = StopAll;
    f.audioPrepare = Prepare;
    f.audioPrepareGroups = Audio_PrepareAll;
    f.audioShutdown = Shutdown;

    g_ResourceServices.findByName[RESOURCE_SOUND] = Sound_FindByName;
    g_ResourceServices.findByName[RESOURCE_AUDIO] = Audio_FindByName;
}
