// How the sounds of a description are laid out: each sound's kind, audio
// group and AUDO index, which AUDO chunk holds its data, and the files that
// go beside the data file (the audio group files and the files of streamed
// sounds).
//
// A group's AUDO chunk numbers its own entries from 0, so the AUDO index of
// a sound counts only the sounds of its group that have an entry. Sounds
// that stream from their own file (kinds 1 to 100) have index -1 and no
// entry; the runtime opens their file by the SOND file name.
#include "builder/SoundPlan.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "builder/Builder.h"

namespace {
bool IsWave(const std::vector<uint8_t>& d) {
    return d.size() >= 12 && !std::memcmp(d.data(), "RIFF", 4) && !std::memcmp(d.data() + 8, "WAVE", 4);
}
bool IsOgg(const std::vector<uint8_t>& d) {
    return d.size() >= 4 && !std::memcmp(d.data(), "OggS", 4);
}

// Kinds 1 to 100 stream from their own file (below 100 the older form of
// the same meaning).
bool Streamed(int32_t kind) {
    return kind > 0 && kind <= 100;
}

// A name of a file beside the data file: relative, with no "." or ".."
// component, so that writing it cannot land anywhere else.
bool SafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void BuildContext::PrepareSounds() {
    audioGroupNames.clear();
    for (const AudioGroupDesc& g : desc.audioGroups) audioGroupNames.push_back(g.name);
    if (audioGroupNames.empty() && !desc.sounds.empty()) audioGroupNames.push_back("audiogroup_default");
    for (size_t i = 0; i < audioGroupNames.size(); ++i)
        AddName("audiogroup", audioGroupNames[i], static_cast<int32_t>(i));

    const bool audioEngine = (desc.options.flags & 0x4) != 0;
    groupEntries.assign(audioGroupNames.size(), {});
    sounds.clear();
    std::set<std::string> files;
    for (size_t i = 0; i < desc.sounds.size(); ++i) {
        const SoundDesc& s = desc.sounds[i];
        const std::string where = "sound " + s.name;
        AddName("sound", s.name, static_cast<int32_t>(i));
        SoundPlan p;
        p.kind = s.kind;
        if (p.kind == SoundDesc::SOUND_KIND_BY_DATA) {
            if (IsWave(s.data))
                p.kind = 101;
            else if (IsOgg(s.data))
                p.kind = 102;
            else
                throw BuildError(where + ": its data is neither a WAV file nor an Ogg Vorbis file");
        }
        // The named kinds say what the data must be.
        if (!s.data.empty() && p.kind == 101 && !IsWave(s.data))
            throw BuildError(where + ": an uncompressed sound needs a WAV file (RIFF WAVE)");
        if (!s.data.empty() && (p.kind == 100 || p.kind == 102 || p.kind == 103) && !IsOgg(s.data))
            throw BuildError(where + ": a compressed or streamed sound needs an Ogg Vorbis file");
        p.extension = !s.extension.empty() ? s.extension : IsOgg(s.data) ? ".ogg" : ".wav";
        p.fileName = !s.fileName.empty() ? s.fileName : s.name + p.extension;
        p.group = Resolve("audiogroup", s.group, where);
        if (p.group < 0 || static_cast<size_t>(p.group) >= audioGroupNames.size())
            throw BuildError(where + ": audio group " + std::to_string(p.group) + " is not one of the " +
                             std::to_string(audioGroupNames.size()) + " audio groups");
        if (p.group != 0 && !audioEngine)
            throw BuildError(where +
                             ": only the audio engine (options flag 0x4) reads audio groups other than 0");
        if (Streamed(p.kind)) {
            if (!s.data.empty()) {
                if (!SafeFileName(p.fileName))
                    throw BuildError(where + ": its file name \"" + p.fileName +
                                     "\" must be a relative name inside the data file's folder");
                if (!files.insert(p.fileName).second)
                    throw BuildError(where + ": another sound streams from \"" + p.fileName + "\" too");
            }
        } else {
            p.audioIndex = static_cast<int32_t>(groupEntries[static_cast<size_t>(p.group)].size());
            groupEntries[static_cast<size_t>(p.group)].push_back(i);
        }
        sounds.push_back(p);
    }
}

void AudioChunk_Write(FormImage& f, const GameDescription& d, const std::vector<size_t>& entries) {
    f.BeginChunk("AUDO");
    f.U32(static_cast<uint32_t>(entries.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < entries.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<uint8_t>& data = d.sounds[entries[i]].data;
        if (data.empty()) continue;  // offset 0: a sound without data
        // Entries start on 4-byte boundaries, so a WAV image's samples
        // (44 bytes into a canonical image) sit aligned for the mixer.
        while (f.Here() % 4) f.U8(0);
        f.PatchHere(slots[i]);
        f.U32(static_cast<uint32_t>(data.size()));
        f.Bytes(data.data(), data.size());
    }
    f.EndChunk();
}

void AudioFiles_Add(const BuildContext& c, BuildResult& result) {
    for (size_t g = 1; g < c.groupEntries.size(); ++g) {
        if (c.groupEntries[g].empty()) continue;  // a group without sounds is never loaded
        FormImage file;
        AudioChunk_Write(file, c.desc, c.groupEntries[g]);
        result.files.emplace_back("audiogroup" + std::to_string(g) + ".dat", file.Finish());
    }
    for (size_t i = 0; i < c.sounds.size(); ++i)
        if (Streamed(c.sounds[i].kind) && !c.desc.sounds[i].data.empty())
            result.files.emplace_back(c.sounds[i].fileName, c.desc.sounds[i].data);
}
