#include "builtins/Highscores.h"

#include <cstring>
#include <string>

#include "core/Memory.h"
#include "files/FileLocations.h"

namespace {
struct Place {
    bool named = false;
    std::string name;
    int32_t score = 0;
};
Place g_Places[SCORE_PLACES];
bool g_Changed = false;
std::string g_Nobody = "<nobody>";
constexpr const char* FILE_NAME = "hiscore.dat";

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
bool GetU32(const uint8_t* bytes, int32_t size, int64_t at, uint32_t* v) {
    if (at < 0 || at + 4 > size) return false;
    std::memcpy(v, bytes + at, 4);
    return true;
}
bool Valid(int32_t place) { return place >= 1 && place <= SCORE_PLACES; }
}  // namespace

void Score_SetEntry(int32_t place, const char* name, int32_t score) {
    if (!Valid(place)) return;
    Place& p = g_Places[place - 1];
    p.named = true;
    p.name = name ? name : "";
    p.score = score;
}

int32_t Score_GetValue(int32_t place) { return Valid(place) ? g_Places[place - 1].score : 0; }
const char* Score_GetName(int32_t place) {
    return Valid(place) && g_Places[place - 1].named ? g_Places[place - 1].name.c_str() : nullptr;
}

void Score_Add(const char* name, int32_t score) {
    int32_t i = 0;
    while (i < SCORE_PLACES && g_Places[i].score >= score) ++i;
    if (i == SCORE_PLACES) return;
    for (int32_t k = SCORE_PLACES - 1; k > i; --k) g_Places[k] = g_Places[k - 1];
    g_Places[i] = Place{true, name ? name : "", score};
    g_Changed = true;
}

void Score_Clear() {
    for (int32_t p = 1; p <= SCORE_PLACES; ++p) Score_SetEntry(p, g_Nobody.c_str(), 0);
}

void Score_SetNobodyName(const char* name) { g_Nobody = name ? name : ""; }
bool Score_Changed() { return g_Changed; }

// The runtime never draws the table itself; games use draw_highscore.
void Score_ShowTable() {}

std::vector<uint8_t> Score_Encode() {
    std::vector<uint8_t> out = {'H', 'I', 'S', 'C', 0, 0, 0, 0};
    for (const Place& p : g_Places) {
        if (!p.named) {
            PutU32(&out, 0);
            PutU32(&out, 0);
            continue;
        }
        const uint32_t n = static_cast<uint32_t>(p.name.size());
        PutU32(&out, n);
        out.insert(out.end(), p.name.begin(), p.name.end());
        out.insert(out.end(), (4 - n % 4) % 4, 0xF0);
        PutU32(&out, static_cast<uint32_t>(p.score));
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 4, &total, 4);
    return out;
}

bool Score_Decode(const uint8_t* bytes, int32_t size) {
    uint32_t mark = 0, total = 0;
    if (!bytes || !GetU32(bytes, size, 0, &mark) || mark != 0x43534948u || !GetU32(bytes, size, 4, &total) ||
        static_cast<uint32_t>(size) < total)
        return false;
    // Records are read only inside the file: a record running past its end
    // stops the load there, as a name that is too long does.
    int64_t at = 8;
    for (Place& p : g_Places) {
        uint32_t n = 0, score = 0;
        if (!GetU32(bytes, size, at, &n) || n > SCORE_MAX_NAME) break;
        const int64_t scoreAt = at + 4 + n + (4 - n % 4) % 4;
        if (scoreAt + 4 > size || !GetU32(bytes, size, scoreAt, &score)) break;
        if (n > 0) p = Place{true, std::string(reinterpret_cast<const char*>(bytes) + at + 4, n), static_cast<int32_t>(score)};
        else p = Place{false, "", static_cast<int32_t>(score)};
        at = scoreAt + 4;
    }
    return true;
}

void Score_Save(const char* name) {
    const std::vector<uint8_t> bytes = Score_Encode();
    File_WriteToSave(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    g_Changed = false;
}

void Score_Load(const char* name) {
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSave(name, &size);
    if (bytes) {
        Score_Decode(bytes, size);
        Memory_Free(bytes);
    }
    g_Changed = false;
}

void Score_LoadFile() { Score_Load(FILE_NAME); }
void Score_SaveIfChanged() {
    if (g_Changed) Score_Save(FILE_NAME);
}
