#include "audio/AudioGroup.h"

#include <cstdio>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioChunk.h"
#include "audio/AudioEngine.h"
#include "audio/AudioServices.h"
#include "core/Console.h"
#include "core/DsMap.h"
#include "core/Memory.h"
#include "core/String.h"

namespace {
AudioGroupInfo** s_Groups = nullptr;
int32_t s_Count = 0;

const char* const STATE_TEXT[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

void SetState(AudioGroupInfo* g, int32_t state) {
    g->state = state;
    g_DebugConsole->Output("Audio group %d -> %s\n", g->index, STATE_TEXT[state]);
}

// The worker: prepares the group's sounds in table order and counts them.
int PrepareJob(Thread* t) {
    auto* g = static_cast<AudioGroupInfo*>(t->userData);
    for (int32_t i = 0; i < g_AudioAssets.length; ++i) {
        AudioSound* s = g_AudioAssets.items[i];
        if (!s || s->group != g->index) continue;
        s->Prepare(g->index);
        MutexGuard hold(t->termMutex);
        ++g->loaded;
        g->percent = g->soundCount > 0 ? g->loaded * 100 / g->soundCount : 100;
    }
    return 0;
}

void FreeFile(AudioGroupInfo* g) {
    Memory_Free(g->fileData);
    g->fileData = nullptr;
    g->fileSize = 0;
}

void StopLoader(AudioGroupInfo* g) {
    if (!g->loader) return;
    Thread_Join(g->loader);
    Thread_Destroy(g->loader);
    delete g->loader;
    g->loader = nullptr;
}
}  // namespace

void AudioGroup_Create(int32_t count) {
    g_TraceConsole->Output("AudioGroup_Load()\n");
    AudioGroup_Destroy();
    if (count <= 0) return;
    s_Groups = static_cast<AudioGroupInfo**>(
        Memory_Alloc(static_cast<uint32_t>(count) * sizeof(AudioGroupInfo*), __FILE__, __LINE__, true));
    s_Count = count;
    for (int32_t i = 0; i < count; ++i) {
        s_Groups[i] = new AudioGroupInfo();
        s_Groups[i]->index = i;
    }
}

void AudioGroup_SetName(int32_t group, const char* name) {
    if (AudioGroupInfo* g = AudioGroup_Get(group)) {
        Memory_Free(g->name);
        g->name = String_Duplicate(name ? name : "");
    }
}

int32_t AudioGroup_Count() {
    return s_Count;
}

AudioGroupInfo* AudioGroup_Get(int32_t group) {
    return group >= 0 && group < s_Count ? s_Groups[group] : nullptr;
}

void AudioGroup_AssignSounds() {
    if (s_Count == 0) return;
    for (int32_t i = 0; i < g_AudioAssets.length; ++i)
        if (AudioSound* s = g_AudioAssets.items[i]; s && AudioGroup_Get(s->group))
            ++s_Groups[s->group]->soundCount;
    for (int32_t i = 0; i < g_AudioAssets.length; ++i) {
        AudioSound* s = g_AudioAssets.items[i];
        AudioGroupInfo* g = s ? AudioGroup_Get(s->group) : nullptr;
        if (!g) continue;
        if (!g->sounds)
            g->sounds = static_cast<AudioSound**>(Memory_Alloc(
                static_cast<uint32_t>(g->soundCount) * sizeof(AudioSound*), __FILE__, __LINE__, true));
        if (g->assigned < g->soundCount) g->sounds[g->assigned++] = s;
    }
}

bool AudioGroup_LoadGroup(int32_t group) {
    AudioGroupInfo* g = group > 0 ? AudioGroup_Get(group) : nullptr;
    if (!g || g->soundCount <= 0 || g->state != 0) return false;
    char name[128];
    std::snprintf(name, sizeof name, "audiogroup%d.dat", group);
    int32_t size = 0;
    uint8_t* file = g_AudioServices.loadFromBundle ? g_AudioServices.loadFromBundle(name, &size) : nullptr;
    if (!file) {
        g_DebugConsole->Output("Failed to load %s\n", name);
        return false;
    }
    AudioChunk chunk{file, static_cast<uint32_t>(size), 16, 0};
    if (size >= 16) std::memcpy(&chunk.length, file + 12, 4);
    // A chunk cut short, or offsets that point outside it, are as much a
    // format error as a wrong tag.
    if (size < 16 || chunk.length == 0 || std::memcmp(file + 8, "AUDO", 4) != 0 || !chunk.Valid()) {
        g_DebugConsole->Output("Format error loading %s\n", name);
        Memory_Free(file);
        return false;
    }
    g->fileData = file;
    g->fileSize = size;
    SetState(g, 1);
    g->loaded = 0;
    g->percent = 0;
    Audio_WAVs(group, AudioChunk_Lookup, &chunk);
    if (!g->loader) {
        g->loader = new Thread{};
        Thread_Init(g->loader);
    } else if (g->loader->handle) {
        // The wrapper is reused: the last load's worker has ended.
        Thread_Join(g->loader);
        delete g->loader->handle;
        g->loader->handle = nullptr;
    }
    if (!Thread_Start(g->loader, PrepareJob, g, THREAD_PRIORITY_NORMAL)) {
        // Without a worker the sounds are prepared here and now.
        PrepareJob(g->loader);
    }
    return true;
}

bool AudioGroup_Unload(int32_t group) {
    AudioGroupInfo* g = group > 0 ? AudioGroup_Get(group) : nullptr;
    if (!g || g->state != 2) return false;
    SetState(g, 3);
    Audio_StopGroup(group);
    return true;
}

bool AudioGroup_IsLoaded(int32_t group) {
    if (group == 0) return true;
    const AudioGroupInfo* g = AudioGroup_Get(group);
    return g && g->state == 2;
}

int32_t AudioGroup_GetProgress(int32_t group) {
    if (group == 0) return 100;
    AudioGroupInfo* g = AudioGroup_Get(group);
    if (!g) return 0;
    if (g->state == 2) return 100;
    if (g->state != 1 || !g->loader) return 0;
    MutexGuard hold(g->loader->termMutex);
    return g->percent;
}

const char* AudioGroup_GetName(int32_t group) {
    const AudioGroupInfo* g = AudioGroup_Get(group);
    return g && g->name ? g->name : "<undefined>";
}

void AudioGroup_Update() {
    for (int32_t i = 1; i < s_Count; ++i) {
        AudioGroupInfo* g = s_Groups[i];
        if (g->state == 3 && Audio_GroupHasNoVoices(i)) {
            for (int32_t k = 0; k < g->assigned; ++k) g->sounds[k]->ReleaseBuffer();
            FreeFile(g);
            SetState(g, 0);
        } else if (g->state == 1 && g->loader && !g->loader->running.load(std::memory_order_acquire)) {
            SetState(g, 2);
            const DsNamedValue entries[] = {{"type", 0, "audiogroup_load"},
                                            {"group_id", static_cast<double>(i), nullptr}};
            if (g_AudioServices.postEvent) g_AudioServices.postEvent(72, entries, 2, -1);
        }
    }
}

void AudioGroup_Destroy() {
    for (int32_t i = 0; i < s_Count; ++i) {
        AudioGroupInfo* g = s_Groups[i];
        StopLoader(g);
        Memory_Free(g->sounds);
        FreeFile(g);
        Memory_Free(g->name);
        delete g;
    }
    Memory_Free(s_Groups);
    s_Groups = nullptr;
    s_Count = 0;
}

void Audio_GroupSetGain(int32_t group, double gain, int32_t milliseconds) {
    for (int32_t i = 0; i < g_AudioAssets.length; ++i)
        if (const AudioSound* s = g_AudioAssets.items[i]; s && s->group == group)
            Audio_SetGain(i, gain, milliseconds);
}

void Audio_StopGroup(int32_t group) {
    if (g_NoAudio || !g_UseNewAudio) return;
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        AudioVoice* v = g_AudioVoices.items[i];
        const AudioSound* s = v && v->active ? Audio_GetSound(v->soundId) : nullptr;
        if (s && s->group == group) Audio_StopVoice(v, false);
    }
}

bool Audio_GroupHasNoVoices(int32_t group) {
    for (int32_t i = 0; i < g_AudioVoices.length; ++i) {
        const AudioVoice* v = g_AudioVoices.items[i];
        const AudioSound* s = v && v->active ? Audio_GetSound(v->soundId) : nullptr;
        if (s && s->group == group) return false;
    }
    return true;
}
