// The sound assets of the data file, their names, and the id scheme by
// which scripts address assets, buffer sounds, play queues and streams.
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioEngine.h"
#include "audio/AudioGroup.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/String.h"

bool g_UseNewAudio = false;
bool g_NoAudio = false;

cARRAY_CLASS<AudioSound> g_AudioAssets;
cARRAY_MEMORY g_AudioNames;
cARRAY_CLASS<AudioSound> g_BufferSounds;
cARRAY_CLASS<AudioSound> g_PlayQueues;
cARRAY_CLASS<AudioSound> g_AudioStreams;

// The engine's process-wide tables as global objects: empty at start-up,
// and at exit emptied with their records deleted (the emitters before the
// voices they point at).
namespace {
void Construct() {
    g_NextVoiceId = AUDIO_FIRST_VOICE_ID;
    g_DefaultListenerMask = 1;
    g_FalloffModel = 0;
}

void TearDown() {
    g_AudioEmitters.SetLength(0);
    g_AudioVoices.SetLength(0);
    g_AudioAssets.SetLength(0);
    g_AudioNames.SetLength(0);
    Audio_FreeRuntimeSounds();
    Audio_StopAllRecording();
    delete g_AudioListener;
    g_AudioListener = nullptr;
}

const GlobalObjectRow ROWS[] = {{17, "audio tables", Construct, TearDown}};
const GlobalObjectRegistrar s_Rows(ROWS, 1);
}  // namespace

void Audio_ClearAssets() {
    g_AudioAssets.SetLength(0);
    g_AudioNames.SetLength(0);
}

void Audio_ResetAssets(int32_t count) {
    g_TraceConsole->Output("Audio_Load()\n");
    Audio_ClearAssets();
    g_AudioAssets.SetLength(count);
    g_AudioNames.SetLength(count);
}

void Audio_AddAsset(int32_t index, const char* name, const char* fileName, int32_t kind, float volume,
                    int32_t group, int32_t audioIndex) {
    if (index < 0 || index >= g_AudioAssets.length || !name) return;
    auto* s = new AudioSound();
    s->LoadFromSOND(fileName, kind, volume, group, audioIndex);
    delete g_AudioAssets.items[index];
    g_AudioAssets.items[index] = s;
    g_AudioNames.Set(index, String_Duplicate(name));
}

void Audio_WAVs(int32_t group, AudioEntryLookup entryOf, void* context) {
    g_TraceConsole->Output("Audio_WAVs()\n");
    for (int32_t i = 0; i < g_AudioAssets.length; ++i) {
        AudioSound* s = g_AudioAssets.items[i];
        if (!s) continue;
        if (AudioGroup_Count() == 0) s->group = 0;
        if (s->group != group) continue;
        uint32_t size = 0;
        s->audioEntry = s->audioIndex >= 0 ? entryOf(context, s->audioIndex, &size) : nullptr;
        s->audioEntrySize = s->audioEntry ? size : 0;
    }
}

void Audio_PrepareAll() {
    if (g_NoAudio || !g_UseNewAudio) return;
    AudioGroup_AssignSounds();
    for (int32_t i = 0; i < g_AudioAssets.length; ++i)
        if (AudioSound* s = g_AudioAssets.items[i]) s->Prepare(0);
}

AudioSound* Audio_GetSound(int32_t id) {
    if (id >= 0 && id <= g_AudioAssets.length) return g_AudioAssets.Get(id);
    if (AudioSound* s = g_BufferSounds.Get(id - AUDIO_BUFFER_SOUND_BASE)) return s;
    if (Audio_IsQueueId(id)) return g_PlayQueues.Get(id - AUDIO_QUEUE_BASE);
    if (Audio_IsStreamId(id)) {
        AudioSound* s = g_AudioStreams.Get(id - AUDIO_STREAM_BASE);
        return s && !s->destroyed ? s : nullptr;
    }
    return nullptr;
}

int32_t Audio_AssetCount() {
    return g_AudioAssets.length;
}

bool Audio_IsQueueId(int32_t id) {
    return id >= AUDIO_QUEUE_BASE && id <= 299999;
}
bool Audio_IsStreamId(int32_t id) {
    return id >= AUDIO_STREAM_BASE && id < AUDIO_FIRST_VOICE_ID;
}

bool Audio_Exists(int32_t id) {
    if (g_NoAudio) return false;
    if (id >= AUDIO_FIRST_VOICE_ID) return Audio_IsVoiceAlive(Audio_FindVoiceById(id));
    if (id >= AUDIO_QUEUE_BASE) return true;  // any queue or stream id
    return id >= 0 && id < g_AudioAssets.length && g_AudioAssets.items[id];
}

int32_t Audio_GetType(int32_t id) {
    const AudioSound* s = g_NoAudio ? nullptr : Audio_GetSound(id);
    return !s ? -1 : s->streamFromFile ? 1 : 0;
}

const char* Audio_GetName(int32_t id) {
    if (!g_UseNewAudio) return "<undefined>";
    if (id >= AUDIO_FIRST_VOICE_ID) {
        const AudioVoice* v = Audio_FindVoiceById(id);
        if (!v) return "<undefined>";
        id = v->soundId;
    }
    if (id < 0 || id >= g_AudioNames.length) return "<undefined>";
    const char* name = g_AudioNames.items[id];
    return name ? name : "<undefined>";
}

int32_t Audio_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_AudioNames.length; ++i)
        if (g_AudioNames.items[i] && std::strcmp(g_AudioNames.items[i], name) == 0) return i;
    return -1;
}

int32_t Audio_GetAssetCount() {
    return g_AudioNames.length;
}
const char* Audio_GetAssetName(int32_t index) {
    return g_AudioNames.Get(index);
}

float Audio_GetSoundGain(int32_t id) {
    const AudioSound* s = g_NoAudio ? nullptr : Audio_GetSound(id);
    return s ? s->gain.load() : 1.0f;
}

// The name an asset has in the name table; for other sounds their file name.
const char* Audio_SoundName(const AudioSound* sound) {
    for (int32_t i = 0; i < g_AudioAssets.length; ++i)
        if (g_AudioAssets.items[i] == sound) return g_AudioNames.items[i] ? g_AudioNames.items[i] : "";
    return sound && sound->fileName ? sound->fileName : "";
}

void Audio_CheckError(const char* label) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return;
    if (label)
        g_DebugConsole->Output("OpenAL error: %d (%s)\n", e, label);
    else
        g_DebugConsole->Output("OpenAL error: %d\n", e);
}

bool Audio_ReportError(const char* format) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return false;
    g_DebugConsole->Output(format, e);
    return true;
}
