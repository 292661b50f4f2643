#include "audio/LegacySound.h"

#include <cstring>

#include "audio/Audio.h"
#include "audio/SoundSystem.h"
#include "core/Memory.h"
#include "core/String.h"
#include "files/FileSystem.h"
#include "files/StreamFile.h"

void LegacySound::Reset() {
    kind = -1;
    Memory_Free(extension);
    extension = nullptr;
    Memory_Free(fileName);
    fileName = nullptr;
    volume = 1.0;
    effects = 0;
    pan = 0.0;
    preload = 1;
    if (stream) {
        Stream_Destroy(stream);
        delete stream;
        stream = nullptr;
    }
    handle = -1;
}

bool LegacySound::LoadFromSOND(int32_t soundKind, const char* ext, const char* name, int32_t soundEffects,
                               float soundVolume, float pitch, int32_t group, int32_t index) {
    Reset();
    kind = soundKind;
    extension = String_Duplicate(ext ? ext : "");
    fileName = String_Duplicate(name ? name : "");
    effects = soundEffects;
    volume = soundVolume;
    pan = pitch;
    preload = group != 0;
    audioIndex = index;
    return true;
}

bool LegacySound::LoadFromFile(const char* path, int32_t soundKind, bool load) {
    Reset();
    if (!path || !File_IsFile(path)) return false;
    extension = File_GetExtension(path);
    fileName = File_GetName(path);
    stream = new CStream{};
    Stream_Construct(stream, 0);
    Stream_LoadFile(stream, path, 0);
    kind = soundKind;
    preload = load ? 1 : 0;
    if (preload) Prepare();
    return true;
}

int32_t LegacySound::Prepare() {
    SoundHardware_SetCurrentName(fileName);
    if (kind != 0 && extension && std::strncmp(extension, ".mp3", 4) == 0) {
        handle = Sound_AddHandle(kind);
        return handle;
    }
    if (kind >= 0 && kind <= 2) {
        if (!stream && !audioEntry) return handle;
        if (audioEntry)
            handle = Sound_LoadFromMemory(audioEntry, audioEntrySize, kind);
        else
            handle = Sound_LoadFromStream(Stream_GetBuffer(stream),
                                          static_cast<uint32_t>(Stream_GetSize(stream)), kind);
    } else if (kind == 3) {
        handle = Sound_AddHandle(3);
    }
    if (handle >= 0) Sound_SetVolume(handle, volume, 0);
    return handle;
}

void LegacySound::PrepareIfPreload() {
    if (preload) Prepare();
}

void LegacySound::ReleaseHandle() {
    handle = -1;
}

int32_t Sound_GetHardwareId(LegacySound* sound) {
    if (sound->handle < 0) sound->Prepare();
    return sound->handle;
}
