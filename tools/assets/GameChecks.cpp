#include "assets/GameChecks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

namespace {
// Just enough of a FORM reader for the checks: chunks by tag, lists of
// offsets, string fields. Every read is bounded; a damaged file is a problem,
// never a crash.
class Form {
public:
    explicit Form(std::vector<uint8_t> b) : bytes(std::move(b)) {
        if (bytes.size() < 8 || std::memcmp(bytes.data(), "FORM", 4)) return;
        for (uint64_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t length = U32(static_cast<uint32_t>(at + 4));
            chunks[std::string(reinterpret_cast<const char*>(&bytes[at]), 4)] = static_cast<uint32_t>(at + 8);
            at += 8ull + length;
        }
    }
    bool Ok() const { return !chunks.empty(); }
    uint32_t Chunk(const char* tag) const {
        auto it = chunks.find(tag);
        return it == chunks.end() ? 0 : it->second;
    }
    uint32_t U32(uint32_t at) const {
        if (at > bytes.size() || bytes.size() - at < 4) return 0;
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    }
    int16_t I16(uint32_t at) const {
        if (at > bytes.size() || bytes.size() - at < 2) return 0;
        int16_t v;
        std::memcpy(&v, &bytes[at], 2);
        return v;
    }
    // The entries of the list at `at`: a count, then that many offsets.
    std::vector<uint32_t> List(uint32_t at) const {
        std::vector<uint32_t> out;
        const uint32_t n = U32(at);
        for (uint32_t i = 0; i < n && at + 4 + 4ull * i + 4 <= bytes.size(); ++i) out.push_back(U32(at + 4 + 4 * i));
        return out;
    }
    std::string Text(uint32_t field) const {
        const uint32_t at = U32(field);
        if (at < 4 || at >= bytes.size()) return "";
        const uint32_t length = std::min<uint32_t>(U32(at - 4), static_cast<uint32_t>(bytes.size() - at));
        return std::string(reinterpret_cast<const char*>(&bytes[at]), length);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
    std::map<std::string, uint32_t> chunks;
};

// The names of a chunk's entries, by index (the name is each entry's first field).
std::vector<std::string> Names(const Form& f, const char* tag) {
    std::vector<std::string> out;
    if (uint32_t body = f.Chunk(tag))
        for (uint32_t e : f.List(body)) out.push_back(e ? f.Text(e) : "");
    return out;
}

template <typename Row>
void CheckNames(const char* kind, const std::vector<Row>& rows, const std::vector<std::string>& built,
                std::vector<std::string>& problems) {
    if (built.size() != rows.size())
        problems.push_back(std::string("the file has ") + std::to_string(built.size()) + " " + kind +
                           "s where the tables have " + std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size() && i < built.size(); ++i)
        if (built[i] != rows[i].name)
            problems.push_back(std::string(kind) + " " + std::to_string(i) + " is \"" + built[i] +
                               "\", the tables state \"" + rows[i].name + "\"");
}

// The frames of every sprite as images cut from the decoded pages.
class Frames {
public:
    explicit Frames(const Form& f) : form(f) {
        const uint32_t txtr = f.Chunk("TXTR");
        const uint32_t gen8 = f.Chunk("GEN8");
        const bool version2 = gen8 && f.U32(gen8 + 44) >= 2;
        if (txtr)
            for (uint32_t rec : f.List(txtr)) {
                const uint32_t data = f.U32(rec + (version2 ? 8 : 4));
                pages.emplace_back();
                if (data && data < f.Bytes().size())
                    Image_DecodePng(f.Bytes().data() + data, f.Bytes().size() - data, pages.back());
            }
    }
    // Frame `frame` of the sprite entry at `entry`; false when it cannot be cut.
    bool Get(uint32_t entry, int32_t frame, AssetImage& out) const {
        const int32_t count = static_cast<int32_t>(form.U32(entry + 56));
        if (frame < 0 || frame >= count) return false;
        const uint32_t item = form.U32(entry + 60 + 4 * frame);
        const int32_t x = form.I16(item), y = form.I16(item + 2), w = form.I16(item + 4), h = form.I16(item + 6);
        const int32_t page = form.I16(item + 20);
        if (page < 0 || page >= static_cast<int32_t>(pages.size()) || w <= 0 || h <= 0) return false;
        const AssetImage& p = pages[page];
        if (x < 0 || y < 0 || x + w > p.width || y + h > p.height) return false;
        out = AssetImage(w, h);
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) out.At(i, j) = p.At(x + i, y + j);
        return true;
    }

private:
    const Form& form;
    std::vector<AssetImage> pages;
};

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return Rgba(r, g, b); }

// Every colour the template readers know, in either layer.
const std::set<uint32_t>& Legend() {
    static const std::set<uint32_t> legend = {
        Rgb(255, 255, 255), Rgb(0, 0, 0),
        // tiling
        Rgb(192, 192, 192), Rgb(50, 50, 60), Rgb(100, 100, 120), Rgb(130, 60, 60), Rgb(30, 30, 60), Rgb(30, 30, 80),
        Rgb(10, 10, 30), Rgb(40, 20, 20), Rgb(60, 50, 50), Rgb(60, 30, 30), Rgb(80, 30, 30), Rgb(30, 10, 10),
        Rgb(255, 0, 0), Rgb(40, 80, 40), Rgb(10, 30, 30), Rgb(50, 60, 60), Rgb(100, 120, 120), Rgb(128, 128, 192),
        Rgb(30, 30, 10), Rgb(60, 60, 50), Rgb(50, 50, 50), Rgb(30, 30, 30),
        // markers
        Rgb(128, 128, 128), Rgb(64, 64, 64), Rgb(32, 32, 32), Rgb(160, 160, 80), Rgb(80, 80, 160), Rgb(80, 160, 80),
        Rgb(160, 80, 80), Rgb(200, 255, 60), Rgb(150, 0, 200), Rgb(255, 170, 70),
        // objects
        Rgb(255, 128, 128), Rgb(200, 128, 128), Rgb(200, 128, 200), Rgb(255, 128, 255), Rgb(230, 150, 150),
        Rgb(0, 128, 0), Rgb(64, 232, 132), Rgb(32, 232, 132), Rgb(32, 132, 232), Rgb(255, 150, 50),
        Rgb(200, 150, 50), Rgb(150, 40, 200), Rgb(255, 192, 192), Rgb(200, 100, 100), Rgb(150, 100, 100),
        Rgb(200, 150, 100), Rgb(180, 180, 255), Rgb(230, 230, 255), Rgb(60, 100, 160), Rgb(60, 100, 200),
        Rgb(0, 255, 0), Rgb(255, 255, 60), Rgb(192, 100, 0), Rgb(128, 100, 0), Rgb(128, 128, 0), Rgb(128, 100, 64),
        Rgb(128, 110, 0), Rgb(255, 200, 70), Rgb(255, 200, 100), Rgb(200, 200, 255), Rgb(150, 150, 255),
    };
    return legend;
}

constexpr uint32_t MARKER_E = Rgb(160, 160, 80), MARKER_N = Rgb(80, 80, 160), MARKER_W = Rgb(80, 160, 80),
                   MARKER_S = Rgb(160, 80, 80), FREE = Rgb(128, 128, 128), SEPARATOR = Rgb(255, 0, 255);

struct TemplateRule {
    const char* name;
    int32_t frames;        // 0: any
    const char* openings;  // letters of the markers every frame carries; "-": no marker; "?": not checked
    bool freeCell;         // every frame needs a free cell
};

const TemplateRule TEMPLATE_RULES[] = {
    {"four_way_room", 11, "ENWS", true},   {"three_way_horizontal_room", 3, "ENW", true},
    {"three_way_vertical_room", 6, "NWS", true}, {"two_way_corner_room", 2, "NW", true},
    {"start_rooms", 5, "-", false},        {"start_extra_rooms", 7, "?", false},
    {"lever_rooms", 3, "?", false},        {"cavern_levers_room", 3, "?", false},
    {"forge_lever_room", 3, "?", false},   {"castle_rooms", 10, "ENWS", true},
    {"forge_room", 7, "ENWS", true},       {"waterworks_rooms", 7, "-", true},
    {"sewer_rooms", 11, "ENWS", true},     {"power_lab_rooms", 6, "ENWS", true},
    {"forge_start_room", 3, "-", false},   {"cavern_start_room", 5, "-", false},
    {"sewer_start_room", 1, "-", false},   {"castle_foyer_spr", 12, "?", false},
};

const TemplateRule* RuleOf(const std::string& name) {
    for (const TemplateRule& r : TEMPLATE_RULES)
        if (name == r.name) return &r;
    return nullptr;
}
}  // namespace

void Check_TemplateFrame(const std::string& sprite, int32_t frame, const AssetImage& img,
                         std::vector<std::string>& problems) {
    const TemplateRule* rule = RuleOf(sprite);
    const std::string at = "template " + sprite + " frame " + std::to_string(frame);
    if (img.width != 27 || img.height != 13) {
        problems.push_back(at + " is " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                           ", not 27 x 13");
        return;
    }
    std::set<uint32_t> seen;
    bool freeCell = false;
    for (int32_t y = 0; y < 13; ++y)
        for (int32_t x = 0; x < 27; ++x) {
            const uint32_t p = img.At(x, y);
            const std::string pixel = at + " pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (p >> 24 != 255) {
                problems.push_back(pixel + " is not opaque");
                continue;
            }
            if (x == 13) {
                if (p != SEPARATOR) problems.push_back(pixel + " is not the magenta separator");
                continue;
            }
            if (!Legend().count(p)) {
                char rgb[32];
                std::snprintf(rgb, sizeof rgb, "(%u, %u, %u)", p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF);
                problems.push_back(pixel + " has the colour " + rgb + ", which no reader knows");
            }
            if (x < 13) {
                seen.insert(p);
                freeCell = freeCell || p == FREE;
            }
        }
    if (!rule) return;
    if (rule->freeCell && !freeCell) problems.push_back(at + " has no free cell (128, 128, 128)");
    if (rule->openings[0] == '?') return;
    const std::string want = rule->openings[0] == '-' ? "" : rule->openings;
    const std::pair<char, uint32_t> markers[] = {{'E', MARKER_E}, {'N', MARKER_N}, {'W', MARKER_W}, {'S', MARKER_S}};
    for (const auto& [letter, colour] : markers) {
        const bool wanted = want.find(letter) != std::string::npos;
        if (wanted && !seen.count(colour)) problems.push_back(at + " lacks the " + letter + " entrance marker");
        if (!wanted && seen.count(colour))
            problems.push_back(at + " has an " + letter + " entrance marker but no such opening");
    }
}

namespace {
void CheckTemplate(const TemplateRule& rule, const Form& form, const Frames& frames, uint32_t entry,
                   std::vector<std::string>& problems) {
    const std::string what = std::string("template ") + rule.name;
    const int32_t count = static_cast<int32_t>(form.U32(entry + 56));
    if (rule.frames && count != rule.frames)
        problems.push_back(what + " has " + std::to_string(count) + " frames, not " + std::to_string(rule.frames));
    for (int32_t f = 0; f < count; ++f) {
        AssetImage img;
        if (!frames.Get(entry, f, img)) problems.push_back(what + " frame " + std::to_string(f) + " cannot be read from its page");
        else Check_TemplateFrame(rule.name, f, img, problems);
    }
}

// Colours a body-map may hold: the keys of the worn-armour painter, and black.
const std::set<uint32_t>& BodyKeys() {
    static const std::set<uint32_t> keys = {
        Rgb(0, 0, 0),     Rgb(0, 255, 0),   Rgb(0, 128, 0),    Rgb(0, 0, 255),   Rgb(0, 0, 128),
        Rgb(255, 255, 0), Rgb(255, 0, 0),   Rgb(128, 128, 0),  Rgb(128, 0, 0),   Rgb(255, 0, 255),
        Rgb(128, 0, 128), Rgb(64, 0, 64),   Rgb(0, 255, 255),  Rgb(0, 128, 128), Rgb(64, 64, 128),
        Rgb(255, 128, 0),
    };
    return keys;
}

}  // namespace

void Check_BodyFrame(const std::string& sprite, int32_t frame, const AssetImage& img,
                     std::vector<std::string>& problems) {
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            const uint32_t p = img.At(x, y);
            if (p >> 24 == 0) continue;  // transparent reads as black
            if (p >> 24 != 255 || !BodyKeys().count(p)) {
                char rgb[48];
                std::snprintf(rgb, sizeof rgb, "(%u, %u, %u, alpha %u)", p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF,
                              p >> 24);
                problems.push_back("race sprite " + sprite + " body-map frame " + std::to_string(frame) + " pixel (" +
                                   std::to_string(x) + ", " + std::to_string(y) + ") has the colour " + rgb +
                                   ", which is no body key");
                return;  // one message a frame
            }
        }
}

namespace {
void CheckBody(const std::string& name, const Form& form, const Frames& frames, uint32_t entry,
               std::vector<std::string>& problems) {
    const int32_t count = static_cast<int32_t>(form.U32(entry + 56));
    if (count < 16) {
        problems.push_back("race sprite " + name + " has " + std::to_string(count) + " frames, fewer than 16");
        return;
    }
    for (int32_t f = 12; f < 16; ++f) {
        AssetImage img;
        if (!frames.Get(entry, f, img))
            problems.push_back("race sprite " + name + " frame " + std::to_string(f) + " cannot be read");
        else Check_BodyFrame(name, f, img, problems);
    }
}

// A name folded for comparison: lower case, no underscores.
std::string Fold(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Check_Code(const GameTables& t, const std::string& codeDir, std::vector<std::string>& problems) {
    std::set<std::string> table;
    for (const ScriptRow& s : t.scripts) table.insert("tsl_Script_" + s.name);
    for (const ObjectRow& o : t.objects)
        for (const std::string& e : o.events) table.insert("tsl_Object_" + o.name + "_" + e);
    std::map<std::string, std::string> folded;
    for (const std::string& n : table) folded.emplace(Fold(n), n);

    // A definition: a return type, the routine's name and its parameter list
    // opening on the same line.
    static const std::regex definition(R"(^\s*(?:RValue\s*\*|void)\s+(tsl_(?:Object|Script)_\w+)\s*\()");
    std::error_code error;
    if (!std::filesystem::is_directory(codeDir, error)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(codeDir, error))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, definition)) continue;
            const std::string name = m[1];
            if (table.count(name)) continue;
            const std::string where = path.string() + ":" + std::to_string(number) + ": ";
            auto near = folded.find(Fold(name));
            if (near != folded.end())
                problems.push_back(where + name + " is spelt " + near->second + " in the tables");
            else
                problems.push_back(where + name + " is named by no event list or script of the tables");
        }
    }
}

std::vector<std::string> Game_Check(const std::string& dataFile, const std::string& assetsDir,
                                    const std::string& codeDir) {
    std::vector<std::string> problems;
    std::ifstream in(dataFile, std::ios::binary);
    if (!in) return {"cannot be read"};
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Form form(std::move(bytes));
    if (!form.Ok()) return {"is not a FORM file"};
    const GameTables t = Tables_Load(assetsDir + "/tables");

    CheckNames("object", t.objects, Names(form, "OBJT"), problems);
    CheckNames("sprite", t.sprites, Names(form, "SPRT"), problems);
    CheckNames("script", t.scripts, Names(form, "SCPT"), problems);
    CheckNames("font", t.fonts, Names(form, "FONT"), problems);
    CheckNames("shader", t.shaders, Names(form, "SHDR"), problems);
    CheckNames("sound", t.sounds, Names(form, "SOND"), problems);

    const Frames frames(form);
    const std::vector<uint32_t> sprites = form.Chunk("SPRT") ? form.List(form.Chunk("SPRT")) : std::vector<uint32_t>{};
    std::map<std::string, uint32_t> entryOf;
    for (uint32_t e : sprites) entryOf[form.Text(e)] = e;
    for (const TemplateRule& rule : TEMPLATE_RULES) {
        auto it = entryOf.find(rule.name);
        if (it == entryOf.end()) problems.push_back(std::string("there is no template ") + rule.name);
        else CheckTemplate(rule, form, frames, it->second, problems);
    }
    for (const SpriteRow& s : t.sprites)
        if (s.look == "race" && entryOf.count(s.name)) CheckBody(s.name, form, frames, entryOf[s.name], problems);

    Check_Code(t, codeDir, problems);
    return problems;
}
