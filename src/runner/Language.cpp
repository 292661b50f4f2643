#include "runner/Language.h"

#include "core/Memory.h"
#include "runner/ChunkDispatch.h"

LanguageTable g_Languages;

namespace {
constexpr const char* LANGUAGE_FILE = "Files/Language/Language_Manager";

const char** NewTexts(int32_t n) {
    return static_cast<const char**>(
        Memory_Alloc(uint64_t(n) * sizeof(char*), LANGUAGE_FILE, __LINE__, true));
}
}  // namespace

void Language_Free() {
    for (int32_t l = 0; l < g_Languages.languageCount; ++l) Memory_Free(g_Languages.languages[l].texts);
    Memory_Free(g_Languages.languages);
    Memory_Free(g_Languages.entryIds);
    g_Languages = LanguageTable{};
}

void Language_LoadChunk(const ChunkBody& chunk) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    Language_Free();
    const int32_t languages = r.I32(body + 4, "language count");
    const int32_t entries = r.I32(body + 8, "entry count");
    if (languages <= 0 || entries <= 0) return;
    // The whole table must lie in the file before anything is allocated for
    // it: counts near 2^31 must not turn into huge allocations.
    if (static_cast<uint32_t>(entries) > chunk.length / 4 || static_cast<uint32_t>(languages) > chunk.length / 4)
        r.Fail(body, "language and entry counts larger than the chunk");
    const uint64_t bytes = 12 + 4ull * entries + 4ull * (entries + 2) * languages;
    r.Need(body, bytes, "language table");
    g_Languages.entryIds = NewTexts(entries);
    g_Languages.languages = static_cast<LanguageRecord*>(Memory_Alloc(
        uint64_t(languages) * sizeof(LanguageRecord), LANGUAGE_FILE, __LINE__, true));
    g_Languages.languageCount = languages;
    g_Languages.entryCount = entries;
    for (int32_t e = 0; e < entries; ++e)
        g_Languages.entryIds[e] = r.StringField(body + 12 + 4 * e, "entry identifier");
    for (int32_t l = 0; l < languages; ++l) {
        const uint32_t at = body + 12 + 4 * entries + 4 * (entries + 2) * l;
        LanguageRecord& lang = g_Languages.languages[l];
        lang.name = r.StringField(at, "language name");
        lang.second = r.StringField(at + 4, "language text");
        lang.texts = NewTexts(entries);
        for (int32_t e = 0; e < entries; ++e) lang.texts[e] = r.StringField(at + 8 + 4 * e, "entry text");
    }
    g_Languages.current = 0;
}
