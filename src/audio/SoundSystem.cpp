#include "audio/SoundSystem.h"

#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioArrays.h"
#include "audio/LegacySound.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/String.h"

namespace {
cARRAY_CLASS<LegacySound> s_Sounds;
cARRAY_MEMORY s_Names;
int32_t s_Count = 0;

// An entry of the handle table: what the back end loaded for a sound.
struct HandleEntry {
    uint8_t used;
    int32_t kind;  // the legacy kind; 3 (multimedia) stored as 1
    HardwareSound* sound;
};
HandleEntry* s_Handles = nullptr;
int32_t s_HandleCount = 0;

bool EndsWith(const char* text, const char* end) {
    const size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

const char* s_MusicName = nullptr;  // the current music name (owned)

void SetMusicName(const char* name) {
    Memory_Free(const_cast<char*>(s_MusicName));
    s_MusicName = name ? String_Duplicate(name) : nullptr;
}

HardwareSound* Loaded(int32_t handle) {
    return handle >= 0 && handle < s_HandleCount && s_Handles[handle].used ? s_Handles[handle].sound
                                                                           : nullptr;
}

// The legacy sounds and their names are emptied at exit with the engine's
// tables; the back end's handle table is a global object of its own.
const GlobalObjectRow ROWS[] = {{17, "legacy sounds", nullptr, Sound_Clear},
                                {21, "legacy sound hardware table", nullptr, Sound_FreeHandles}};
const GlobalObjectRegistrar s_Rows(ROWS, 2);
}  // namespace

void Sound_Clear() {
    s_Sounds.SetLength(0);
    s_Names.SetLength(0);
    s_Count = 0;
}

void Sound_ResetTable(int32_t count) {
    g_TraceConsole->Output("Sound_Init()\n");
    Sound_Clear();
    s_Count = count;
    s_Sounds.SetLength(count);
    s_Names.SetLength(count);
}

void Sound_AddRecord(int32_t index, const char* name, int32_t kind, const char* extension,
                     const char* fileName, int32_t effects, float volume, float pitch, int32_t group,
                     int32_t audioIndex) {
    if (index < 0 || index >= s_Sounds.length || !name) return;
    auto* s = new LegacySound();
    s->LoadFromSOND(kind, extension, fileName, effects, volume, pitch, group, audioIndex);
    delete s_Sounds.items[index];
    s_Sounds.items[index] = s;
    s_Names.Set(index, String_Duplicate(name));
}

void Wave_Init(SoundEntryLookup entryOf, void* context) {
    g_TraceConsole->Output("Wave_Init()\n");
    for (int32_t i = 0; i < s_Sounds.length; ++i) {
        LegacySound* s = s_Sounds.items[i];
        if (!s) continue;
        uint32_t size = 0;
        s->audioEntry = s->audioIndex >= 0 ? entryOf(context, s->audioIndex, &size) : nullptr;
        s->audioEntrySize = s->audioEntry ? size : 0;
    }
}

bool Sound_PrepareAll() {
    for (int32_t i = 0; i < s_Sounds.length; ++i)
        if (LegacySound* s = s_Sounds.items[i]) s->PrepareIfPreload();
    return true;
}

bool Sound_Exists(int32_t index) {
    return index >= 0 && index < s_Count && s_Sounds.Get(index);
}

const char* Sound_GetName(int32_t index) {
    return Sound_Exists(index) && s_Names.Get(index) ? s_Names.Get(index) : "<undefined>";
}

int32_t Sound_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < s_Sounds.length; ++i)
        if (s_Sounds.items[i] && s_Names.items[i] && std::strcmp(s_Names.items[i], name) == 0) return i;
    return -1;
}

LegacySound* Sound_GetByIndex(int32_t index) {
    return index >= 0 && index < s_Count ? s_Sounds.Get(index) : nullptr;
}

int32_t Sound_GetCount() {
    return s_Count;
}

int32_t Sound_Add(const char* fileName, int32_t kind, bool preload) {
    const int32_t index = s_Count++;
    s_Sounds.SetLength(s_Count);
    s_Names.SetLength(s_Count);
    s_Names.Set(index, String_Duplicate(fileName ? fileName : ""));
    auto* s = new LegacySound();
    s_Sounds.items[index] = s;
    return s->LoadFromFile(fileName, kind, preload) ? index : -1;
}

bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload) {
    if (index < 0 || index >= s_Count || index >= s_Sounds.length) return false;
    delete s_Sounds.items[index];
    auto* s = new LegacySound();
    s_Sounds.items[index] = s;
    return s->LoadFromFile(fileName, kind, preload);
}

bool Sound_Delete(int32_t index) {
    if (!Sound_Exists(index)) return false;
    delete s_Sounds.items[index];
    s_Sounds.items[index] = nullptr;
    s_Names.Set(index, nullptr);
    return true;
}

void Sound_FreeAll() {
    Sound_Clear();
}

int32_t Sound_AddHandle(int32_t kind) {
    int32_t h = 0;
    while (h < s_HandleCount && s_Handles[h].used) ++h;
    if (h == s_HandleCount) {
        s_Handles = static_cast<HandleEntry*>(Memory_Realloc(
            s_Handles, static_cast<uint32_t>(s_HandleCount + 1) * sizeof(HandleEntry), __FILE__, __LINE__));
        ++s_HandleCount;
    }
    s_Handles[h] = {1, kind == 3 ? 1 : kind, nullptr};
    return h;
}

int32_t Sound_LoadFromMemory(const uint8_t* entry, uint32_t size, int32_t kind) {
    if (g_NoAudio) return -1;
    const int32_t h = Sound_AddHandle(kind);
    if (s_Handles[h].kind != 1 && g_SoundHardware)
        s_Handles[h].sound = g_SoundHardware->Load(entry + 4, size, h);
    return h;
}

int32_t Sound_LoadFromStream(const uint8_t* bytes, uint32_t size, int32_t kind) {
    if (g_NoAudio) return -1;
    const int32_t h = Sound_AddHandle(kind);
    if (g_SoundHardware) s_Handles[h].sound = g_SoundHardware->Load(bytes, size, h);
    return h;
}

HardwareSound* Sound_HandleSound(int32_t handle) {
    return Loaded(handle);
}
int32_t Sound_HandleCount() {
    return s_HandleCount;
}

void Sound_FreeHandles() {
    for (int32_t h = 0; h < s_HandleCount; ++h)
        if (s_Handles[h].sound != SOUND_HARDWARE_MUSIC) delete s_Handles[h].sound;
    Memory_Free(s_Handles);
    s_Handles = nullptr;
    s_HandleCount = 0;
    SetMusicName(nullptr);
}

void Sound_Play(const char* fileName, int32_t handle, bool loop) {
    if (g_NoAudio || !g_SoundHardware) return;
    const char* name = fileName ? fileName : "";
    if (EndsWith(name, ".mp3")) {
        SetMusicName(name);
        g_SoundHardware->PlayMP3(name, loop);
    } else if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) {
        SetMusicName(name);
        g_SoundHardware->PlayMIDI(name, loop);
    } else if (handle >= 0 && handle < s_HandleCount) {
        g_SoundHardware->Play(Loaded(handle), loop);
    }
}

void Sound_Stop(const char* fileName, int32_t handle) {
    if (g_NoAudio || !g_SoundHardware) return;
    if (s_MusicName && fileName && std::strcmp(s_MusicName, fileName) == 0) {
        g_SoundHardware->StopMusic();
        SetMusicName(nullptr);
    } else if (handle >= 0 && handle < s_HandleCount) {
        g_SoundHardware->Stop(Loaded(handle));
    }
}

bool Sound_IsPlaying(const char* fileName, int32_t handle) {
    if (g_NoAudio || !g_SoundHardware) return false;
    if (s_MusicName && fileName && std::strcmp(s_MusicName, fileName) == 0)
        return g_SoundHardware->PlayingMP3();
    return handle >= 0 && handle < s_HandleCount && g_SoundHardware->Playing(Loaded(handle));
}

void Sound_StopAll() {
    if (g_NoAudio || !g_SoundHardware) return;
    for (int32_t h = 0; h < s_HandleCount; ++h) g_SoundHardware->Stop(Loaded(h));
    g_SoundHardware->StopMusic();
}

void Sound_SetVolume(int32_t handle, double volume, int32_t milliseconds) {
    if (g_NoAudio || !g_SoundHardware || handle < 0 || handle >= s_HandleCount) return;
    HardwareSound* s = s_Handles[handle].kind == 1 ? SOUND_HARDWARE_MUSIC : Loaded(handle);
    g_SoundHardware->SetVolume(s, static_cast<float>(volume), milliseconds);
}

void Sound_SetMasterVolume(double volume) {
    if (g_SoundHardware) g_SoundHardware->SetMasterVolume(static_cast<float>(volume));
}

void Sound_SystemInit() {
    if (!g_SoundHardware) g_SoundHardware = new SoundHardware();
    g_SoundHardware->Init();
    Sound_FreeHandles();
    Audio_Init();
}

void Sound_Tick() {
    if (g_NoAudio) return;
    if (g_SoundHardware) g_SoundHardware->Tick();
    Audio_Tick();
}

bool Sound_SystemQuit() {
    if (g_SoundHardware) {
        g_SoundHardware->Quit();
        delete g_SoundHardware;
        g_SoundHardware = nullptr;
    }
    return true;
}
