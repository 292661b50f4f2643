// The game's asset tables: the reviewable sources under assets/tables/ from
// which the build makes the game's data file. Each table is tab-separated
// text, one record a line, "#" starting a comment line; see the head of each
// file for its columns. Reading is strict: a short row, a number that is
// not one, an index out of order or a name used twice stops the build with
// the file and line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ObjectRow {
    int32_t index = 0;
    std::string name, parent, sprite, mask;  // "" for none
    int32_t depth = 0;
    bool persistent = false, visible = true, solid = false;
    std::vector<std::string> events;  // handler suffixes: "Create_0", "Collision_30" ...
    std::string stated;               // the pieces that state the record, or "chosen ..."
};

struct SpriteRow {
    int32_t index = 0;
    std::string name;
    int32_t width = 1, height = 1, xOrigin = 0, yOrigin = 0, frames = 1;
    std::string look;    // how the placeholder is drawn
    std::string stated;
};

struct ScriptRow {
    int32_t index = 0;
    std::string name;
    bool stated = false;
};

struct VariableRow {
    int32_t slot = 0;
    std::string name;
    bool stated = false;
};

struct FontRow {
    int32_t index = 0;
    std::string name, face;  // face: as the data file names it
    std::string file;        // the free face rasterised in its place
    int32_t size = 12;       // points
    bool bold = false;
    int32_t first = 32, last = 127;
    int32_t lineHeight = 0;  // pixels: the tallest glyph
};

struct SoundRow {
    int32_t index = 0;
    std::string name;
    std::string kind;    // "effect" or "music"
    std::string recipe;  // the synthesiser's recipe (see SoundSynth.h)
    double seconds = 1;
};

struct ShaderRow {
    int32_t index = 0;
    std::string name;
    std::string vertex, fragment;  // files under assets/shaders/
};

struct GameTables {
    std::vector<ObjectRow> objects;
    std::vector<SpriteRow> sprites;
    std::vector<ScriptRow> scripts;
    std::vector<VariableRow> variables;
    std::vector<FontRow> fonts;
    std::vector<SoundRow> sounds;
    std::vector<ShaderRow> shaders;
};

// Reads every table of `dir` (assets/tables); throws AssetError.
GameTables Tables_Load(const std::string& dir);

// The event kind and number of a handler suffix ("Step_1" -> 3, 1); false
// when the suffix is not one.
bool Tables_ParseEvent(const std::string& suffix, int32_t& kind, int32_t& number);

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
