#include "spritemaps/SpriteFormula.h"

#include <algorithm>
#include <cstdlib>

#include "spritemaps/Formulas.h"

namespace {
struct FormulaEntry {
    const char* name;
    void (*make)(const FormulaParams&, int frameCount, SpriteSource&);
};
const FormulaEntry FORMULAS[] = {
    {"shadow-quarters", Formula_ShadowQuarters}, {"light", Formula_Light},
    {"wall-sheet", Formula_WallSheet},           {"floor-sheet", Formula_FloorSheet},
    {"ledge-sheet", Formula_LedgeSheet},         {"tile-variants", Formula_TileVariants},
};
}  // namespace

const FormulaParam* FormulaParams::Find(const std::string& key) const {
    const FormulaParam* found = nullptr;
    for (const FormulaParam& p : params) {
        if (p.key != key) continue;
        if (found) Fail(&p, "\"" + key + "\" is given twice");
        found = &p;
    }
    if (found) read.push_back(key);
    return found;
}

void FormulaParams::Fail(const FormulaParam* at, const std::string& what) const {
    throw SpriteSourceError(source.path + (at ? ":" + std::to_string(at->line) : "") + ": " + what);
}

bool FormulaParams::Int(const std::string& key, int& out) const {
    const FormulaParam* p = Find(key);
    if (!p) return false;
    char* end = nullptr;
    if (p->values.size() != 1) Fail(p, "\"" + key + "\" takes one whole number");
    long v = std::strtol(p->values[0].c_str(), &end, 10);
    if (*end || v < -100000 || v > 100000)
        Fail(p, "\"" + key + "\" takes a whole number, not \"" + p->values[0] + "\"");
    out = static_cast<int>(v);
    return true;
}

bool FormulaParams::Colour(const std::string& key, uint8_t out[4]) const {
    const FormulaParam* p = Find(key);
    if (!p) return false;
    if (p->values.size() != 3 && p->values.size() != 4)
        Fail(p, "\"" + key + "\" takes a colour: red, green, blue and, if wanted, alpha");
    out[3] = 255;
    for (size_t i = 0; i < p->values.size(); ++i) {
        char* end = nullptr;
        long v = std::strtol(p->values[i].c_str(), &end, 10);
        if (*end || v < 0 || v > 255) Fail(p, "\"" + key + "\": colour components are 0 to 255");
        out[i] = static_cast<uint8_t>(v);
    }
    return true;
}

bool FormulaParams::Word(const std::string& key, std::string& out) const {
    const FormulaParam* p = Find(key);
    if (!p) return false;
    if (p->values.size() != 1) Fail(p, "\"" + key + "\" takes one word");
    out = p->values[0];
    return true;
}

void FormulaParams::RejectUnread() const {
    for (const FormulaParam& p : params)
        if (std::find(read.begin(), read.end(), p.key) == read.end())
            Fail(&p, "\"" + p.key + "\" is not a parameter of this formula");
}

void SpriteFormula_Make(const std::string& name, const FormulaParams& params, int frameCount,
                        SpriteSource& s) {
    for (const FormulaEntry& f : FORMULAS)
        if (name == f.name) {
            s.frames.assign(frameCount, SpriteFrame(static_cast<size_t>(s.width) * s.height * 4, 0));
            f.make(params, frameCount, s);
            params.RejectUnread();
            return;
        }
    std::string known;
    for (const FormulaEntry& f : FORMULAS) known += std::string(known.empty() ? "" : ", ") + f.name;
    throw SpriteSourceError(s.path + ": \"" + name + "\" is not a formula (" + known + ")");
}

void Formula_Fail(const SpriteSource& s, const std::string& what) {
    throw SpriteSourceError(s.path + ": " + s.name + ": " + what);
}

uint32_t Formula_Seed(const std::string& text) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across platforms and runs
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

double Formula_Noise(uint32_t seed, int x, int y) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h >> 8) / 16777216.0;
}
