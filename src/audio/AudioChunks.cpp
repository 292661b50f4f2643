// The readers of the data file's sound chunks. The options chunk, read
// before them, chooses the sound system: with the audio engine SOND fills
// the engine's assets, AGRP its audio groups and AUDO attaches group 0's
// samples; without it SOND and AUDO fill the legacy sound table and AGRP is
// not read. Every record is read inside its own chunk: a record or entry
// that lies outside it is a fault of the file, reported as such.
#include "audio/AudioChunks.h"

#include <string>

#include "audio/Audio.h"
#include "audio/AudioChunk.h"
#include "audio/AudioGroup.h"
#include "audio/SoundSystem.h"
#include "runner/CommandLine.h"
#include "runner/Options.h"

namespace {
constexpr uint32_t SOUND_RECORD_BYTES = 36;

// Offset of the record of list entry `i`, checked to lie with its `bytes`
// inside the chunk; 0 for an empty entry.
uint32_t Record(const DataReader& r, uint32_t listAt, uint32_t i, uint32_t bytes, const char* what) {
    const uint32_t at = r.U32(listAt + 4 + 4 * i, what);
    if (at != 0) r.Need(at, bytes, what);
    return at;
}

void ChooseSystem() {
    g_UseNewAudio = g_Options.newAudioEngine;
    g_NoAudio = !g_CommandLine.audioOn;
}

bool ReadSounds(const ChunkBody& c) {
    ChooseSystem();
    const DataReader r = c.Reader();
    const uint32_t count = r.List(c.body, "sound list");
    if (g_UseNewAudio)
        Audio_ResetAssets(static_cast<int32_t>(count));
    else
        Sound_ResetTable(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t e = Record(r, c.body, i, SOUND_RECORD_BYTES, "sound record");
        if (e == 0) continue;
        const char* name = r.StringField(e, "sound name");
        const int32_t kind = r.I32(e + 4, "sound kind");
        const char* fileName = r.StringField(e + 12, "sound file name");
        const float volume = r.F32(e + 20, "sound volume");
        const int32_t group = r.I32(e + 28, "sound audio group");
        const int32_t audioIndex = r.I32(e + 32, "sound audio index");
        if (g_UseNewAudio) {
            Audio_AddAsset(static_cast<int32_t>(i), name, fileName, kind, volume, group, audioIndex);
        } else {
            Sound_AddRecord(static_cast<int32_t>(i), name, kind, r.StringField(e + 8, "sound type"), fileName,
                            static_cast<int32_t>(r.U32(e + 16, "sound effects")), volume,
                            r.F32(e + 24, "sound pitch"), group, audioIndex);
        }
    }
    return true;
}

bool ReadAudioGroups(const ChunkBody& c) {
    const DataReader r = c.Reader();
    const uint32_t count = r.List(c.body, "audio group list");
    AudioGroup_Create(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        if (const uint32_t e = Record(r, c.body, i, 4, "audio group record"))
            AudioGroup_SetName(static_cast<int32_t>(i), r.StringField(e, "audio group name"));
    return true;
}

bool ReadAudio(const ChunkBody& c) {
    ChooseSystem();
    const DataReader r = c.Reader();
    const uint32_t count = r.List(c.body, "audio entry list");
    for (uint32_t i = 0; i < count; ++i)
        if (const uint32_t at = Record(r, c.body, i, 4, "audio entry"))
            r.Need(at + 4ull, r.U32(at, "audio entry length"), "audio entry");
    // Every entry is known to lie inside the chunk: the lookup can read it.
    AudioChunk chunk{c.image.bytes, c.image.size, c.body, c.length};
    if (g_UseNewAudio)
        Audio_WAVs(0, AudioChunk_Lookup, &chunk);
    else
        Wave_Init(AudioChunk_Lookup, &chunk);
    return true;
}

void ResetSounds() {
    Sound_Clear();
    Audio_ClearAssets();
}
}  // namespace

void AudioChunks_Install(AudioChunkSetReaderFn setReader) {
    setReader("SOND", ReadSounds, ResetSounds);
    setReader("AGRP", ReadAudioGroups, nullptr);
    setReader("AUDO", ReadAudio, nullptr);
}
