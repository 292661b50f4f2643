#include "assets/AssetTables.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "builder/GameDescription.h"

namespace {
// One table file: its rows split at tabs, with line numbers for messages.
class Table {
public:
    Table(const std::string& dir, const char* file) : path(dir + "/" + file) {
        std::ifstream in(path);
        if (!in) throw AssetError("cannot read " + path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
            rows.push_back({number, std::move(fields)});
        }
    }

    // Calls `each` with every row of at least `columns` fields.
    void ForEach(size_t columns, const std::function<void(const std::vector<std::string>&)>& each) {
        for (const auto& [number, fields] : rows) {
            line = number;
            if (fields.size() < columns)
                Fail("has " + std::to_string(fields.size()) + " columns, not " + std::to_string(columns));
            each(fields);
        }
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw AssetError(path + ":" + std::to_string(line) + ": " + what);
    }

    int32_t Int(const std::string& text) const {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) Fail("\"" + text + "\" is not a number");
        return static_cast<int32_t>(v);
    }
    double Real(const std::string& text) const {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end) Fail("\"" + text + "\" is not a number");
        return v;
    }
    bool Flag(const std::string& text) const {
        if (text != "0" && text != "1") Fail("\"" + text + "\" is not 0 or 1");
        return text == "1";
    }
    // "-" stands for none.
    static std::string Name(const std::string& text) { return text == "-" ? "" : text; }

    // Indices must run 0, 1, 2 ... so that a line's index is its place.
    void Index(int32_t index, size_t count) const {
        if (index != static_cast<int32_t>(count))
            Fail("index " + std::to_string(index) + " where " + std::to_string(count) + " comes next");
    }
    void Unique(const std::string& name) {
        if (name.empty()) Fail("a row without a name");
        if (!names.insert(name).second) Fail("\"" + name + "\" is named twice");
    }

private:
    std::string path;
    std::vector<std::pair<int, std::vector<std::string>>> rows;
    std::set<std::string> names;
    int line = 0;
};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream split(text);
    for (std::string w; split >> w;) out.push_back(w);
    return out;
}
}  // namespace

bool Tables_ParseEvent(const std::string& suffix, int32_t& kind, int32_t& number) {
    const size_t bar = suffix.rfind('_');
    if (bar == std::string::npos || bar + 1 >= suffix.size()) return false;
    kind = Event_KindFromName(suffix.substr(0, bar));
    const std::string digits = suffix.substr(bar + 1);
    if (kind < 0 || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return false;
    number = std::atoi(digits.c_str());
    return true;
}

GameTables Tables_Load(const std::string& dir) {
    GameTables t;
    {
        Table table(dir, "objects.tsv");
        table.ForEach(11, [&](const std::vector<std::string>& f) {
            ObjectRow o;
            o.index = table.Int(f[0]);
            table.Index(o.index, t.objects.size());
            o.name = f[1];
            table.Unique(o.name);
            o.parent = Table::Name(f[2]);
            o.sprite = Table::Name(f[3]);
            o.mask = Table::Name(f[4]);
            o.depth = table.Int(f[5]);
            o.persistent = table.Flag(f[6]);
            o.visible = table.Flag(f[7]);
            o.solid = table.Flag(f[8]);
            if (f[9] != "-") o.events = Words(f[9]);
            for (const std::string& e : o.events) {
                int32_t kind, number;
                if (!Tables_ParseEvent(e, kind, number)) table.Fail("\"" + e + "\" is not an event");
            }
            o.stated = f[10];
            t.objects.push_back(std::move(o));
        });
    }
    {
        Table table(dir, "sprites.tsv");
        table.ForEach(9, [&](const std::vector<std::string>& f) {
            SpriteRow s;
            s.index = table.Int(f[0]);
            table.Index(s.index, t.sprites.size());
            s.name = f[1];
            table.Unique(s.name);
            s.width = table.Int(f[2]);
            s.height = table.Int(f[3]);
            s.xOrigin = table.Int(f[4]);
            s.yOrigin = table.Int(f[5]);
            s.frames = table.Int(f[6]);
            if (s.width < 1 || s.height < 1 || s.width > 2048 || s.height > 2048) table.Fail("a size outside 1..2048");
            if (s.frames < 1 || s.frames > 256) table.Fail("a frame count outside 1..256");
            s.look = f[7];
            s.stated = f[8];
            t.sprites.push_back(std::move(s));
        });
    }
    {
        Table table(dir, "scripts.tsv");
        table.ForEach(3, [&](const std::vector<std::string>& f) {
            ScriptRow s;
            s.index = table.Int(f[0]);
            table.Index(s.index, t.scripts.size());
            s.name = f[1];
            table.Unique(s.name);
            s.stated = f[2] == "stated";
            t.scripts.push_back(std::move(s));
        });
    }
    {
        Table table(dir, "variables.tsv");
        // Listed slots ascend; the slots between them are held by placeholders.
        table.ForEach(3, [&](const std::vector<std::string>& f) {
            VariableRow v;
            v.slot = table.Int(f[0]);
            if (v.slot < static_cast<int32_t>(t.variables.size()) || v.slot > 65535)
                table.Fail("slot " + f[0] + " is not above the slot before it");
            v.name = f[1];
            table.Unique(v.name);
            // Game code names the slot by the variable's name (GameVar::<name>).
            const bool identifier = !v.name.empty() && !std::isdigit(static_cast<unsigned char>(v.name[0])) &&
                                    std::all_of(v.name.begin(), v.name.end(), [](char c) {
                                        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                                    });
            if (!identifier) table.Fail("\"" + v.name + "\" is not a C++ name");
            v.stated = f[2] == "stated";
            while (static_cast<int32_t>(t.variables.size()) < v.slot) {
                VariableRow hold;
                hold.slot = static_cast<int32_t>(t.variables.size());
                hold.name = "unused_variable_" + std::to_string(hold.slot);
                table.Unique(hold.name);
                t.variables.push_back(std::move(hold));
            }
            t.variables.push_back(std::move(v));
        });
    }
    {
        Table table(dir, "fonts.tsv");
        table.ForEach(9, [&](const std::vector<std::string>& f) {
            FontRow r;
            r.index = table.Int(f[0]);
            table.Index(r.index, t.fonts.size());
            r.name = f[1];
            table.Unique(r.name);
            r.face = f[2];
            r.file = f[3];
            r.size = table.Int(f[4]);
            r.bold = table.Flag(f[5]);
            r.first = table.Int(f[6]);
            r.last = table.Int(f[7]);
            r.lineHeight = table.Int(f[8]);
            if (r.first < 0 || r.last < r.first || r.last > 0xFFFF) table.Fail("a character range outside 0..65535");
            if (r.size < 1 || r.size > 200 || r.lineHeight < 1 || r.lineHeight > 400) table.Fail("a size out of range");
            t.fonts.push_back(std::move(r));
        });
    }
    {
        Table table(dir, "sounds.tsv");
        table.ForEach(5, [&](const std::vector<std::string>& f) {
            SoundRow s;
            s.index = table.Int(f[0]);
            table.Index(s.index, t.sounds.size());
            s.name = f[1];
            table.Unique(s.name);
            s.kind = f[2];
            if (s.kind != "effect" && s.kind != "music") table.Fail("kind \"" + s.kind + "\" is not effect or music");
            s.seconds = table.Real(f[3]);
            if (!(s.seconds > 0 && s.seconds <= 60)) table.Fail("a length outside 0..60 seconds");
            s.recipe = f[4];
            t.sounds.push_back(std::move(s));
        });
    }
    {
        Table table(dir, "shaders.tsv");
        table.ForEach(4, [&](const std::vector<std::string>& f) {
            ShaderRow s;
            s.index = table.Int(f[0]);
            table.Index(s.index, t.shaders.size());
            s.name = f[1];
            table.Unique(s.name);
            s.vertex = f[2];
            s.fragment = f[3];
            t.shaders.push_back(std::move(s));
        });
    }
    return t;
}
