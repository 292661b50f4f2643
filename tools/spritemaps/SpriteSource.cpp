// The source file format. Lines are read one by one; outside frame rows a
// line starting with '#' is a comment and blank lines are skipped.
//
//   sprite NAME              the sprite the source makes (required, first)
//   size W H                 frame size in pixels (required)
//   origin X Y               origin (default 0 0)
//   check FAMILY             template, body, unique-body or plain (default plain)
//   legend FILE              reads the "colour" lines of FILE, a path relative to this file
//   colour C R G B [NOTE]    character C is the opaque colour (R, G, B)
//   colour C clear [NOTE]    character C is a transparent pixel
//   frame N                  H rows of W characters follow: frame N
//   frames N M ...           H rows follow, the frames side by side, one space between
//   count N                  formula sources: the number of frames
//   formula NAME             formula sources: every later line is a parameter "KEY VALUES..."
//
// A text map gives frames 0 to n - 1, each once, in any order; a formula
// source gives none. Characters of a frame row must be in the legend.
#include "spritemaps/SpriteSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "spritemaps/BodyMap.h"
#include "spritemaps/RoomTemplate.h"
#include "spritemaps/SpriteFormula.h"

namespace {
constexpr int32_t MAX_SIZE = 2048;
constexpr int32_t MAX_FRAMES = 256;

struct LegendEntry {
    uint8_t rgba[4];
    std::string at;  // "file:line" of its definition
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Sources and legends are small text files; anything else (a device, a
// folder, a huge file named by mistake) is refused before it is read.
constexpr uintmax_t MAX_FILE = 4u << 20;
// The frames a source may make, in pixels, all frames together.
constexpr int64_t MAX_PIXELS = 16 << 20;

bool ReadText(const std::string& path, std::string& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > MAX_FILE || error)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsComment(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

class Parser {
public:
    Parser(const std::string& text, const std::string& path) : path(path), lines(Lines(text)) {
        source.path = path;
    }

    SpriteSource Run();

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw SpriteSourceError(path + ":" + std::to_string(line) + ": " + what);
    }
    int Number(const std::string& word, int line, const char* what, int low, int high) const;
    void Colour(const std::vector<std::string>& w, const std::string& at);
    void Legend(const std::string& file, int line);
    size_t Frames(const std::vector<std::string>& w, size_t at);

    std::string path;
    std::vector<std::string> lines;
    SpriteSource source;
    std::map<char, LegendEntry> legend;
    std::map<int, SpriteFrame> given;
    bool sized = false;
};

int Parser::Number(const std::string& word, int line, const char* what, int low, int high) const {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || v < low || v > high)
        Fail(line, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not \"" + word + "\"");
    return static_cast<int>(v);
}

// `at` is "file:line" of the colour line, for messages.
void Parser::Colour(const std::vector<std::string>& w, const std::string& at) {
    auto fail = [&](const std::string& what) { throw SpriteSourceError(at + ": " + what); };
    if (w.size() < 3 || w[1].size() != 1 || w[1][0] <= ' ' || w[1][0] > '~')
        fail("a colour line is \"colour C R G B\" or \"colour C clear\" with one printable character C");
    const char c = w[1][0];
    LegendEntry e{{0, 0, 0, 0}, at};
    if (w[2] != "clear") {
        if (w.size() < 5) fail(std::string("colour '") + c + "' needs red, green and blue");
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            long v = std::strtol(w[2 + i].c_str(), &end, 10);
            if (*end || v < 0 || v > 255)
                fail("a colour component must be 0 to 255, not \"" + w[2 + i] + "\"");
            e.rgba[i] = static_cast<uint8_t>(v);
        }
        e.rgba[3] = 255;
    }
    auto [it, fresh] = legend.emplace(c, e);
    if (!fresh) fail(std::string("character '") + c + "' is already in the legend (" + it->second.at + ")");
}

void Parser::Legend(const std::string& file, int line) {
    const std::filesystem::path full = std::filesystem::path(path).parent_path() / file;
    std::string text;
    if (!ReadText(full.string(), text)) Fail(line, "cannot read the legend file " + full.string());
    const std::vector<std::string> legendLines = Lines(text);
    for (size_t i = 0; i < legendLines.size(); ++i) {
        if (IsComment(legendLines[i])) continue;
        const std::string at = full.string() + ":" + std::to_string(i + 1);
        std::vector<std::string> w = Words(legendLines[i]);
        if (w[0] != "colour")
            throw SpriteSourceError(at + ": a legend file holds only \"colour\" lines and comments");
        Colour(w, at);
    }
}

// Reads the rows of the frames named on line `at`; returns the index of the
// line after them.
size_t Parser::Frames(const std::vector<std::string>& w, size_t at) {
    const int line = static_cast<int>(at + 1);
    if (!sized) Fail(line, "frames come after the \"size\" line");
    if (w.size() < 2) Fail(line, "\"" + w[0] + "\" needs the frame number");
    if (w[0] == "frame" && w.size() != 2)
        Fail(line, "\"frame\" takes one frame number; use \"frames\" for several");
    std::vector<int> numbers;
    for (size_t i = 1; i < w.size(); ++i) {
        int n = Number(w[i], line, "a frame number", 0, MAX_FRAMES - 1);
        if (given.count(n) || std::count(numbers.begin(), numbers.end(), n))
            Fail(line, "frame " + std::to_string(n) + " is given twice");
        numbers.push_back(n);
    }
    const size_t k = numbers.size();
    if (int64_t{source.width} * source.height * static_cast<int64_t>(given.size() + k) > MAX_PIXELS)
        Fail(line, "the frames would hold more than " + std::to_string(MAX_PIXELS) + " pixels");
    const size_t rowLength = k * source.width + (k - 1);
    std::vector<SpriteFrame> frames(k, SpriteFrame(static_cast<size_t>(source.width) * source.height * 4));
    for (int y = 0; y < source.height; ++y) {
        const size_t index = at + 1 + y;
        const int rowLine = static_cast<int>(index + 1);
        if (index >= lines.size())
            Fail(line, "frame " + std::to_string(numbers[0]) + " needs " + std::to_string(source.height) +
                           " rows; the file ends after " + std::to_string(y));
        const std::string& row = lines[index];
        if (row.size() != rowLength)
            Fail(rowLine, "row " + std::to_string(y) + " has " + std::to_string(row.size()) +
                              " characters, not " + std::to_string(rowLength) +
                              (k > 1 ? " (" + std::to_string(k) + " frames of " +
                                           std::to_string(source.width) + " with one space between)"
                                     : ""));
        for (size_t f = 0; f < k; ++f) {
            const size_t start = f * (source.width + 1);
            if (f > 0 && row[start - 1] != ' ')
                Fail(rowLine,
                     "column " + std::to_string(start - 1) + " must be the space between two frames");
            for (int x = 0; x < source.width; ++x) {
                const char c = row[start + x];
                auto it = legend.find(c);
                if (it == legend.end())
                    Fail(rowLine, std::string("'") + c + "' at column " + std::to_string(x) + " of frame " +
                                      std::to_string(numbers[f]) + " is not in the legend");
                std::copy(it->second.rgba, it->second.rgba + 4,
                          frames[f].begin() + (static_cast<size_t>(y) * source.width + x) * 4);
            }
        }
    }
    for (size_t f = 0; f < k; ++f) given.emplace(numbers[f], std::move(frames[f]));
    return at + 1 + source.height;
}

SpriteSource Parser::Run() {
    int count = -1;
    bool named = false;
    for (size_t i = 0; i < lines.size();) {
        const int line = static_cast<int>(i + 1);
        if (IsComment(lines[i])) {
            ++i;
            continue;
        }
        std::vector<std::string> w = Words(lines[i]);
        const std::string& key = w[0];
        if (!named && key != "sprite") Fail(line, "a sprite source starts with \"sprite NAME\"");
        if (key == "sprite") {
            if (named) Fail(line, "\"sprite\" is given twice");
            if (w.size() != 2) Fail(line, "\"sprite\" takes the sprite's name");
            source.name = w[1];
            named = true;
        } else if (key == "size") {
            if (w.size() != 3) Fail(line, "\"size\" takes a width and a height");
            if (sized) Fail(line, "\"size\" is given twice");
            source.width = Number(w[1], line, "the width", 1, MAX_SIZE);
            source.height = Number(w[2], line, "the height", 1, MAX_SIZE);
            sized = true;
        } else if (key == "origin") {
            if (w.size() != 3) Fail(line, "\"origin\" takes x and y");
            source.xOrigin = Number(w[1], line, "the origin", -MAX_SIZE, MAX_SIZE);
            source.yOrigin = Number(w[2], line, "the origin", -MAX_SIZE, MAX_SIZE);
        } else if (key == "check") {
            if (w.size() != 2) Fail(line, "\"check\" takes one family");
            static const char* families[] = {"template", "body", "unique-body", "plain"};
            if (std::find(std::begin(families), std::end(families), w[1]) == std::end(families))
                Fail(line, "\"" + w[1] + "\" is not a family (template, body, unique-body, plain)");
            source.check = w[1];
        } else if (key == "legend") {
            if (w.size() != 2) Fail(line, "\"legend\" takes a file name");
            Legend(w[1], line);
        } else if (key == "colour") {
            Colour(w, path + ":" + std::to_string(line));
        } else if (key == "frame" || key == "frames") {
            i = Frames(w, i);
            continue;
        } else if (key == "count") {
            if (w.size() != 2) Fail(line, "\"count\" takes the number of frames");
            count = Number(w[1], line, "the frame count", 1, MAX_FRAMES);
        } else if (key == "formula") {
            if (w.size() != 2) Fail(line, "\"formula\" takes the formula's name");
            if (!sized) Fail(line, "\"formula\" comes after the \"size\" line");
            if (!given.empty()) Fail(line, "a source gives either frames or a formula, not both");
            if (count < 0) Fail(line, "a formula source states its frame count with \"count N\" first");
            if (int64_t{source.width} * source.height * count > MAX_PIXELS)
                Fail(line, "the frames would hold more than " + std::to_string(MAX_PIXELS) + " pixels");
            std::vector<FormulaParam> params;
            for (size_t j = i + 1; j < lines.size(); ++j) {
                if (IsComment(lines[j])) continue;
                std::vector<std::string> p = Words(lines[j]);
                params.push_back(
                    {p[0], std::vector<std::string>(p.begin() + 1, p.end()), static_cast<int>(j + 1)});
            }
            SpriteFormula_Make(w[1], FormulaParams(source, std::move(params)), count, source);
            break;
        } else {
            Fail(line, "\"" + key + "\" is not a sprite source keyword");
        }
        ++i;
    }
    if (!named) throw SpriteSourceError(path + ": empty sprite source");
    if (!sized) throw SpriteSourceError(path + ": no \"size\" line");
    if (source.check.empty()) source.check = "plain";
    if (source.frames.empty()) {
        if (given.empty()) throw SpriteSourceError(path + ": no frames and no formula");
        if (count >= 0)
            throw SpriteSourceError(path +
                                    ": \"count\" belongs to formula sources; a text map counts its frames");
        for (int n = 0; n < static_cast<int>(given.size()); ++n) {
            auto it = given.find(n);
            if (it == given.end())
                throw SpriteSourceError(path + ": frame " + std::to_string(n) + " is missing (frames 0 to " +
                                        std::to_string(given.rbegin()->first) + " must all be given)");
            source.frames.push_back(std::move(it->second));
        }
    }
    return source;
}

void CheckFamily(const SpriteSource& s) {
    if (s.check == "template")
        RoomTemplate_Check(s);
    else if (s.check == "body" || s.check == "unique-body")
        BodyMap_Check(s, s.check == "unique-body");
}
}  // namespace

uint32_t SpriteSource::Colour(size_t frame, int32_t x, int32_t y) const {
    const uint8_t* p = frames[frame].data() + (static_cast<size_t>(y) * width + x) * 4;
    return Rgb(p[0], p[1], p[2]);
}

uint8_t SpriteSource::Alpha(size_t frame, int32_t x, int32_t y) const {
    return frames[frame][(static_cast<size_t>(y) * width + x) * 4 + 3];
}

SpriteSource SpriteSource_Parse(const std::string& text, const std::string& path) {
    SpriteSource s = Parser(text, path).Run();
    CheckFamily(s);
    return s;
}

SpriteSource SpriteSource_Load(const std::string& path) {
    std::string text;
    if (!ReadText(path, text))
        throw SpriteSourceError(path + ": cannot read the sprite source (not a file, or larger than 4 MB)");
    return SpriteSource_Parse(text, path);
}

void SpriteSource_CheckSet(const std::vector<const SpriteSource*>& sources) {
    std::vector<const SpriteSource*> templates;
    for (const SpriteSource* s : sources)
        if (s->check == "template") templates.push_back(s);
    RoomTemplate_CheckSet(templates);
}

std::vector<std::string> SpriteSource_CheckFolder(const std::string& folder) {
    std::vector<std::string> problems;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
    if (error) return {folder + ": " + error.message()};
    std::sort(files.begin(), files.end());
    std::vector<SpriteSource> loaded;
    std::map<std::string, std::string> names;
    for (const auto& file : files) {
        try {
            loaded.push_back(SpriteSource_Load(file.string()));
            const SpriteSource& s = loaded.back();
            if (file.stem() != s.name)
                problems.push_back(file.string() + ": the file is named after \"" + file.stem().string() +
                                   "\" but makes \"" + s.name + "\"");
            auto [it, fresh] = names.emplace(s.name, file.string());
            if (!fresh)
                problems.push_back(file.string() + ": \"" + s.name + "\" is also made by " + it->second);
        } catch (const SpriteSourceError& e) {
            problems.push_back(e.what());
        }
    }
    std::vector<const SpriteSource*> all;
    for (const SpriteSource& s : loaded) all.push_back(&s);
    try {
        SpriteSource_CheckSet(all);
    } catch (const SpriteSourceError& e) {
        problems.push_back(e.what());
    }
    return problems;
}
