// A 3D model: a list of recorded drawing commands (primitive begin and
// end, vertices in eight forms, the six shapes), its text form for files
// and buffers, and its drawing. A model is drawn by replaying its commands
// once into a graphics recorder for the texture given; later draws with
// that texture draw the recording, recoloured in place when the draw
// colour changed.
#pragma once

#include <cstdint>
#include <string>

class GraphicsRecorder;

enum ModelCommandType : int32_t {
    MODEL_BEGIN = 0,
    MODEL_END = 1,
    MODEL_VERTEX = 2,
    MODEL_VERTEX_COLOUR = 3,
    MODEL_VERTEX_TEXTURE = 4,
    MODEL_VERTEX_TEXTURE_COLOUR = 5,
    MODEL_VERTEX_NORMAL = 6,
    MODEL_VERTEX_NORMAL_COLOUR = 7,
    MODEL_VERTEX_NORMAL_TEXTURE = 8,
    MODEL_VERTEX_NORMAL_TEXTURE_COLOUR = 9,
    MODEL_BLOCK = 10,
    MODEL_CYLINDER = 11,
    MODEL_CONE = 12,
    MODEL_ELLIPSOID = 13,
    MODEL_WALL = 14,
    MODEL_FLOOR = 15,
};

// Values 1 to 10 at [0..9]: floats, except the colours, `closed` and
// `steps`, which are whole numbers kept in `whole`.
struct ModelCommand {
    int32_t type;
    float values[10];
    int32_t whole[10];
};
// Whether value i (0-based) of a command type is a whole number.
bool ModelCommand_IsWhole(int32_t type, int i);

class Model3D {
public:
    ~Model3D();
    void Clear();
    void Add(const ModelCommand& command);
    // The model's text: the version line "100", the count, one line a
    // command. `lineEnd` ends every line; `wide` prints values as " %10.4f"
    // (the file form), else as " %.4f".
    std::string Format(bool wide, const char* lineEnd) const;
    // Clears the model and reads the text: lines end at CR, LF or NUL;
    // empty lines are skipped. A first line other than "100" leaves the
    // model empty; a count above the lines given reads the lines given.
    void Parse(const char* text, size_t size);
    void Draw(float x, float y, float z, intptr_t texture);

    ModelCommand* commands = nullptr;
    int32_t count = 0, capacity = 0;
    GraphicsRecorder* recordings = nullptr;  // one per texture drawn with
};
