// What the room readers make of a template, reduced to what the checks need:
// whether each cell ends open, solid or as a ledge once both layers are
// laid over the rock a fresh floor starts as, and what stands in it. The
// checks then ask the questions a level designer would: does every marker
// sit where its corridor arrives, can the player walk from the entrances
// (or from the stairs in a start room) to every free cell, spot and object,
// and does anything in the frame mean nothing to the readers.
#include "spritemaps/RoomTemplate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

namespace {
constexpr int ROOM = 13;
constexpr int FRAME_WIDTH = 27;
constexpr int SEPARATOR = 13;
constexpr int LAYER1 = 14;
constexpr uint32_t WHITE = Rgb(255, 255, 255);
constexpr uint32_t MAGENTA = Rgb(255, 0, 255);
constexpr int ROCK_WALL = 4;  // the wall kind of a fresh floor's rock

// What a colour does to a cell's kind (World_Data) when the reader meets it.
enum class Effect {
    Keep,    // leaves the cell's kind (floor-only colours, doors, white)
    Open,    // World 0, Wall 0
    Solid,   // World 2
    Ledge,   // World 1, Wall 0: a ledge top, solid from below
    Stone,   // stone floor on an opened cell, else a stone wall
    Random,  // open or a wall block, at even chance
    Lava,    // open, but floorless lava
};
enum class Layer { Structure, Tiling, Both };
enum class Role {
    None,
    Free,
    Enemy,
    East,
    North,
    West,
    South,
    ChestSpot,
    StairSpot,
    Partner,
    Paired,
    Chair,
    Door,
    LeverDoor,
    Stairs,
    StartStairs,
    Lever,
    Banquet,
    Thing,
};

struct ColourInfo {
    uint32_t colour;
    Layer layer;
    Effect effect;
    Role role;
    bool blocks;  // what stands there stops the player (furniture, clutter, chests)
    const char* name;
};

// Every colour the readers know, with the layer it belongs to.
const ColourInfo COLOURS[] = {
    {WHITE, Layer::Both, Effect::Keep, Role::None, false, "white (nothing)"},
    {Rgb(0, 0, 0), Layer::Both, Effect::Solid, Role::None, false, "black (wall)"},
    // Tiling.
    {Rgb(192, 192, 192), Layer::Tiling, Effect::Stone, Role::None, false, "stone floor or wall"},
    {Rgb(50, 50, 60), Layer::Tiling, Effect::Keep, Role::None, false, "smooth stone"},
    {Rgb(100, 100, 120), Layer::Tiling, Effect::Open, Role::None, false, "stone floor"},
    {Rgb(130, 60, 60), Layer::Tiling, Effect::Open, Role::None, false, "carpet"},
    {Rgb(30, 30, 60), Layer::Tiling, Effect::Ledge, Role::None, false, "stone ledge"},
    {Rgb(30, 30, 80), Layer::Tiling, Effect::Open, Role::None, false, "stone ledge face"},
    {Rgb(10, 10, 30), Layer::Tiling, Effect::Solid, Role::None, false, "stone wall"},
    {Rgb(40, 20, 20), Layer::Tiling, Effect::Solid, Role::None, false, "castle wall"},
    {Rgb(60, 50, 50), Layer::Tiling, Effect::Keep, Role::None, false, "forge floor"},
    {Rgb(60, 30, 30), Layer::Tiling, Effect::Ledge, Role::None, false, "forge ledge"},
    {Rgb(80, 30, 30), Layer::Tiling, Effect::Open, Role::None, false, "forge ledge face"},
    {Rgb(30, 10, 10), Layer::Tiling, Effect::Solid, Role::None, false, "forge wall"},
    {Rgb(255, 0, 0), Layer::Tiling, Effect::Lava, Role::None, false, "lava"},
    {Rgb(40, 80, 40), Layer::Tiling, Effect::Open, Role::None, false, "puddle"},
    {Rgb(10, 30, 30), Layer::Tiling, Effect::Solid, Role::None, false, "waterworks wall"},
    {Rgb(50, 60, 60), Layer::Tiling, Effect::Keep, Role::None, false, "waterworks floor"},
    {Rgb(100, 120, 120), Layer::Tiling, Effect::Keep, Role::None, false, "cavern floor"},
    {Rgb(128, 128, 192), Layer::Tiling, Effect::Keep, Role::None, false, "grate floor"},
    {Rgb(30, 30, 10), Layer::Tiling, Effect::Solid, Role::None, false, "sewer wall"},
    {Rgb(60, 60, 50), Layer::Tiling, Effect::Keep, Role::None, false, "sewer tiles"},
    {Rgb(50, 50, 50), Layer::Tiling, Effect::Keep, Role::None, false, "metal plates"},
    {Rgb(30, 30, 30), Layer::Tiling, Effect::Solid, Role::None, false, "pipe wall"},
    // Markers.
    {Rgb(128, 128, 128), Layer::Structure, Effect::Open, Role::Free, false, "free cell"},
    {Rgb(64, 64, 64), Layer::Structure, Effect::Open, Role::Enemy, false, "enemy spot"},
    {Rgb(32, 32, 32), Layer::Structure, Effect::Random, Role::None, false, "wall or floor"},
    {Rgb(160, 160, 80), Layer::Structure, Effect::Open, Role::East, false, "east entrance marker"},
    {Rgb(80, 80, 160), Layer::Structure, Effect::Open, Role::North, false, "north entrance marker"},
    {Rgb(80, 160, 80), Layer::Structure, Effect::Open, Role::West, false, "west entrance marker"},
    {Rgb(160, 80, 80), Layer::Structure, Effect::Open, Role::South, false, "south entrance marker"},
    {Rgb(200, 255, 60), Layer::Structure, Effect::Open, Role::ChestSpot, true, "chest spot"},
    {Rgb(150, 0, 200), Layer::Structure, Effect::Open, Role::StairSpot, false, "stair or lever spot"},
    {Rgb(255, 170, 70), Layer::Structure, Effect::Open, Role::Partner, true, "furniture partner cell"},
    {Rgb(255, 200, 70), Layer::Structure, Effect::Open, Role::Paired, true, "shelf"},
    {Rgb(255, 200, 100), Layer::Structure, Effect::Open, Role::Paired, true, "rack"},
    {Rgb(200, 200, 255), Layer::Structure, Effect::Open, Role::Paired, true, "workbench"},
    {Rgb(150, 150, 255), Layer::Structure, Effect::Open, Role::Chair, true, "chair"},
    // Objects.
    {Rgb(255, 128, 128), Layer::Structure, Effect::Keep, Role::Door, false, "locked door"},
    {Rgb(200, 128, 128), Layer::Structure, Effect::Keep, Role::Door, false, "open door"},
    {Rgb(200, 128, 200), Layer::Structure, Effect::Keep, Role::Door, false, "open grate"},
    {Rgb(255, 128, 255), Layer::Structure, Effect::Keep, Role::Door, false, "locked grate"},
    {Rgb(230, 150, 150), Layer::Structure, Effect::Keep, Role::LeverDoor, false, "hall door"},
    {Rgb(0, 128, 0), Layer::Structure, Effect::Open, Role::Stairs, false, "stairs"},
    {Rgb(64, 232, 132), Layer::Structure, Effect::Open, Role::Stairs, false, "escape stairs"},
    {Rgb(32, 232, 132), Layer::Structure, Effect::Open, Role::StartStairs, false,
     "stairs down (player start)"},
    {Rgb(32, 132, 232), Layer::Structure, Effect::Open, Role::StartStairs, false, "ladder up (player start)"},
    {Rgb(255, 150, 50), Layer::Structure, Effect::Open, Role::Thing, true, "lamp"},
    {Rgb(200, 150, 50), Layer::Structure, Effect::Open, Role::Thing, false, "torch"},
    {Rgb(150, 40, 200), Layer::Structure, Effect::Open, Role::Lever, false, "lever"},
    {Rgb(255, 192, 192), Layer::Structure, Effect::Open, Role::Thing, false, "peddler's mat"},
    {Rgb(200, 100, 100), Layer::Structure, Effect::Open, Role::Thing, false, "peddler mat"},
    {Rgb(150, 100, 100), Layer::Structure, Effect::Open, Role::Thing, true, "peddler table"},
    {Rgb(200, 150, 100), Layer::Structure, Effect::Open, Role::Thing, true, "peddler jar"},
    {Rgb(180, 180, 255), Layer::Structure, Effect::Keep, Role::Banquet, true, "banquet table"},
    {Rgb(230, 230, 255), Layer::Structure, Effect::Open, Role::Thing, true, "anvil"},
    {Rgb(60, 100, 160), Layer::Structure, Effect::Open, Role::Thing, true, "rock statue"},
    {Rgb(60, 100, 200), Layer::Structure, Effect::Open, Role::Thing, true, "pillar"},
    {Rgb(0, 255, 0), Layer::Structure, Effect::Open, Role::Thing, true, "power crystal"},
    {Rgb(255, 255, 60), Layer::Structure, Effect::Open, Role::Thing, true, "free chest"},
    {Rgb(192, 100, 0), Layer::Structure, Effect::Open, Role::Thing, true, "flower pot"},
    {Rgb(128, 100, 0), Layer::Structure, Effect::Open, Role::Thing, true, "clutter"},
    {Rgb(128, 128, 0), Layer::Structure, Effect::Open, Role::Thing, true, "clutter or moss"},
    {Rgb(128, 100, 64), Layer::Structure, Effect::Open, Role::Thing, true, "side table or pot"},
    {Rgb(128, 110, 0), Layer::Structure, Effect::Open, Role::Thing, true, "waste"},
};

// The start rooms are laid thousands of times over (every overlay they may
// get), so colours are looked up by table, not by walking COLOURS.
const ColourInfo* Find(uint32_t colour) {
    static const std::unordered_map<uint32_t, const ColourInfo*> byColour = [] {
        std::unordered_map<uint32_t, const ColourInfo*> m;
        for (const ColourInfo& c : COLOURS) m.emplace(c.colour, &c);
        return m;
    }();
    auto it = byColour.find(colour);
    return it == byColour.end() ? nullptr : it->second;
}

std::string Rgb3(uint32_t c) {
    return "(" + std::to_string(c & 255) + ", " + std::to_string(c >> 8 & 255) + ", " +
           std::to_string(c >> 16) + ")";
}

// How each template sprite is used, and what that asks of it.
enum class Use { Shape, Zone, Unmarked, Start, Extra, Lever, Foyer };
struct TemplateUse {
    const char* name;
    Use use;
    int frames;
    const char* openings;  // entrance directions, "ENWS" order
};
const TemplateUse USES[] = {
    {"four_way_room", Use::Shape, 11, "ENWS"},
    {"three_way_horizontal_room", Use::Shape, 3, "ENW"},
    {"three_way_vertical_room", Use::Shape, 6, "NWS"},
    {"two_way_corner_room", Use::Shape, 2, "NW"},
    {"castle_rooms", Use::Zone, 10, "ENWS"},
    {"forge_room", Use::Zone, 7, "ENWS"},
    {"sewer_rooms", Use::Zone, 11, "ENWS"},
    {"power_lab_rooms", Use::Zone, 6, "ENWS"},
    {"waterworks_rooms", Use::Unmarked, 7, ""},
    {"start_rooms", Use::Start, 5, ""},
    {"forge_start_room", Use::Start, 3, ""},
    {"cavern_start_room", Use::Start, 5, ""},
    {"sewer_start_room", Use::Start, 1, ""},
    {"start_extra_rooms", Use::Extra, 7, ""},
    {"lever_rooms", Use::Lever, 3, ""},
    {"forge_lever_room", Use::Lever, 3, ""},
    {"cavern_levers_room", Use::Lever, 3, ""},
    {"castle_foyer_spr", Use::Foyer, 12, ""},
};
const Role MARKERS[4] = {Role::East, Role::North, Role::West, Role::South};
const char* const DIRECTION[4] = {"east", "north", "west", "south"};
const int STEP_X[4] = {1, 0, -1, 0};
const int STEP_Y[4] = {0, -1, 0, 1};

// The start room's fixed entrance cells, east, north, south (the branches
// grow right, up and down, never left), then the cells just outside them
// where the branches' doors stand; the doors open their cells but keep any
// wall there, so both are open floor.
const int START_ENTRANCE[6][2] = {{11, 6}, {6, 1}, {6, 11}, {12, 6}, {6, 0}, {6, 12}};

// A cell as the readers leave it.
struct Cell {
    int world = 2;
    int wall = ROCK_WALL;
    bool lava = false, blocks = false, random = false;
    Role role = Role::None;
    uint32_t object = 0;  // the layer-0 colour, when it is a marker or object
};

// The wall kind a tiling wall colour writes; black keeps the cell's.
int WallKind(uint32_t colour, int old) {
    switch (colour) {
        case Rgb(10, 10, 30):
            return old == 3 ? 2 : 1;
        case Rgb(40, 20, 20):
            return 15;
        case Rgb(30, 10, 10):
            return 7;
        case Rgb(10, 30, 30):
            return 9;
        case Rgb(30, 30, 10):
            return 13;
        case Rgb(30, 30, 30):
            return 10;
        default:
            return old;
    }
}

void Apply(Cell& c, const ColourInfo& info, bool structure) {
    const auto open = [&c] { c.world = 0, c.wall = 0, c.lava = false, c.random = false; };
    switch (info.effect) {
        case Effect::Keep:
            break;
        case Effect::Open:
            open();
            break;
        case Effect::Solid:
            c.world = 2, c.wall = WallKind(info.colour, c.wall);
            break;
        case Effect::Ledge:
            open(), c.world = 1;
            break;
        case Effect::Stone:
            if (c.wall > 1)
                c.wall = 1;
            else
                open();
            break;
        // The open outcome, marked: the checks count it closed where that is the worse case.
        case Effect::Random:
            open(), c.random = true;
            break;
        case Effect::Lava:
            open(), c.lava = true;
            break;
    }
    if (structure && info.role != Role::None) {
        c.role = info.role;
        c.object = info.colour;
    }
    if (structure && info.blocks) c.blocks = true;
}

// A grid of cells that templates are laid on, larger than one room for the
// foyer. Laying applies layer 0 then layer 1 of a frame, as the block reader
// does, so a later template's white keeps what an earlier one left.
class Grid {
public:
    Grid(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h) {}
    Cell& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const Cell& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    void Lay(const SpriteSource& s, size_t frame, int ox, int oy, bool flipX, bool flipY) {
        for (int layer = 0; layer < 2; ++layer)
            for (int j = 0; j < ROOM; ++j)
                for (int i = 0; i < ROOM; ++i) {
                    const int px = flipX ? 12 - i : i, py = flipY ? 12 - j : j;
                    const ColourInfo* info = Find(s.Colour(frame, px + LAYER1 * layer, py));
                    if (info) Apply(At(ox + i, oy + j), *info, layer == 0);
                }
        // The banquet table claims 3 x 7 cells from the row above its own.
        for (int j = 0; j < ROOM; ++j)
            for (int i = 0; i < ROOM; ++i) {
                const int px = flipX ? 12 - i : i, py = flipY ? 12 - j : j;
                if (s.Colour(frame, px, py) != Rgb(180, 180, 255)) continue;
                for (int a = 0; a < 3; ++a)
                    for (int b = -1; b < 6; ++b)
                        if (Inside(ox + i + a, oy + j + b)) At(ox + i + a, oy + j + b).blocks = true;
            }
    }

    bool Walkable(int x, int y, bool randomOpen) const {
        const Cell& c = At(x, y);
        return c.world == 0 && !c.lava && !c.blocks && (randomOpen || !c.random);
    }

    // Component numbers of the walkable cells (-1 elsewhere), 4-connected.
    std::vector<int> Components(bool randomOpen) const {
        std::vector<int> id(cells.size(), -1);
        int next = 0;
        std::vector<std::pair<int, int>> stack;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (id[Index(x, y)] >= 0 || !Walkable(x, y, randomOpen)) continue;
                stack.push_back({x, y});
                id[Index(x, y)] = next;
                while (!stack.empty()) {
                    auto [cx, cy] = stack.back();
                    stack.pop_back();
                    for (int d = 0; d < 4; ++d) {
                        const int nx = cx + STEP_X[d], ny = cy + STEP_Y[d];
                        if (!Inside(nx, ny) || id[Index(nx, ny)] >= 0 || !Walkable(nx, ny, randomOpen))
                            continue;
                        id[Index(nx, ny)] = next;
                        stack.push_back({nx, ny});
                    }
                }
                ++next;
            }
        return id;
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }

    int width, height;

private:
    std::vector<Cell> cells;
};

// The cells the player can reach or stand beside, walking from the cell
// `from` (component `main` of `id`): the walkable cells of that component,
// their neighbours, and furniture and clutter standing against those (a
// crate in a stack is reached by breaking the ones before it).
std::vector<bool> Reached(const Grid& g, const std::vector<int>& id, int main) {
    std::vector<bool> reached(id.size(), false);
    if (main < 0) return reached;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (id[g.Index(x, y)] != main) continue;
            reached[g.Index(x, y)] = true;
            stack.push_back({x, y});
        }
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        const bool walkable = id[g.Index(x, y)] == main;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + STEP_X[d], ny = y + STEP_Y[d];
            if (!g.Inside(nx, ny) || reached[g.Index(nx, ny)]) continue;
            const Cell& c = g.At(nx, ny);
            if (!walkable && !(c.blocks && c.world == 0)) continue;
            reached[g.Index(nx, ny)] = true;
            if (c.blocks && c.world == 0) stack.push_back({nx, ny});
        }
    }
    return reached;
}

// Every cell that must be reachable from the stairs is; returns a
// description of the first one that is not.
std::string Unreached(const Grid& g, int sx, int sy, const std::vector<std::pair<int, int>>& must) {
    const std::vector<int> id = g.Components(false);
    const std::vector<bool> reached = Reached(g, id, id[g.Index(sx, sy)]);
    for (auto [x, y] : must)
        if (!reached[g.Index(x, y)]) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

class Checker {
public:
    Checker(const SpriteSource& s) : s(s) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw SpriteSourceError(s.path + ": " + s.name + " " + what);
    }
    [[noreturn]] void FailAt(size_t frame, const std::string& what) const {
        Fail("frame " + std::to_string(frame) + ": " + what);
    }

    const TemplateUse& Use() const {
        for (const TemplateUse& u : USES)
            if (s.name == u.name) return u;
        Fail(
            "is not a room template the game reads (the templates are four_way_room, start_rooms, "
            "castle_foyer_spr and the other sprites the room generator names)");
    }

    void Run();

private:
    void Pixels(size_t f);
    void Markers(size_t f, const TemplateUse& use);
    void Furniture(size_t f);
    void Margin(size_t f);
    void Reach(size_t f, const TemplateUse& use);
    void Lanes(size_t f);
    int Count(size_t f, uint32_t colour) const;

    const SpriteSource& s;
};

int Checker::Count(size_t f, uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) n += s.Colour(f, x, y) == colour;
    return n;
}

void Checker::Pixels(size_t f) {
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (s.Alpha(f, x, y) != 255)
                FailAt(f,
                       "pixel" + at + " is not opaque; the reader sees a transparent pixel as black, a wall");
            const uint32_t c = s.Colour(f, x, y);
            if (x == SEPARATOR) {
                if (c != MAGENTA)
                    FailAt(f, "column 13 separates the layers and is magenta (255, 0, 255), not " + Rgb3(c) +
                                  at);
                continue;
            }
            const ColourInfo* info = Find(c);
            if (!info) FailAt(f, Rgb3(c) + at + " is not a colour the room readers know");
            const bool structure = x < SEPARATOR;
            if (structure && info->layer == Layer::Tiling)
                FailAt(f, "the " + std::string(info->name) + " tiling colour " + Rgb3(c) + at +
                              " belongs in layer 1 (columns 14 to 26)");
            if (!structure && info->layer == Layer::Structure)
                FailAt(f,
                       "the " + std::string(info->name) + " " + Rgb3(c) + at +
                           " belongs in layer 0 (columns 0 to 12); the spot readers never look at layer 1");
        }
}

void Checker::Markers(size_t f, const TemplateUse& use) {
    for (int d = 0; d < 4; ++d) {
        const ColourInfo* marker = nullptr;
        for (const ColourInfo& c : COLOURS)
            if (c.role == MARKERS[d]) marker = &c;
        const bool opens = std::strchr(use.openings, "ENWS"[d]) != nullptr;
        const int n = Count(f, marker->colour);
        if (opens && n != 1)
            FailAt(f, "has " + std::to_string(n) + " " + DIRECTION[d] + " entrance markers " +
                          Rgb3(marker->colour) + "; the sprite opens " + DIRECTION[d] +
                          ", so each frame has exactly one");
        if (!opens && n != 0)
            FailAt(f, std::string(d == 0 ? "has an " : "has a ") + DIRECTION[d] + " entrance marker " +
                          Rgb3(marker->colour) + ", but " +
                          (use.openings[0] ? "the sprite does not open " + std::string(DIRECTION[d])
                                           : std::string("its rooms take their entrances elsewhere")));
        if (!n) continue;
        // The door goes one cell beyond the marker and the corridor starts
        // one further: nothing may stand between the marker and the edge.
        for (int y = 0; y < ROOM; ++y)
            for (int x = 0; x < ROOM; ++x) {
                if (s.Colour(f, x, y) != marker->colour) continue;
                for (int cx = x + STEP_X[d], cy = y + STEP_Y[d]; cx >= 0 && cy >= 0 && cx < ROOM && cy < ROOM;
                     cx += STEP_X[d], cy += STEP_Y[d])
                    if (s.Colour(f, cx, cy) != WHITE || s.Colour(f, cx + LAYER1, cy) != WHITE)
                        FailAt(f, "the " + std::string(DIRECTION[d]) + " entrance marker at (" +
                                      std::to_string(x) + ", " + std::to_string(y) +
                                      ") is cut off from its corridor: (" + std::to_string(cx) + ", " +
                                      std::to_string(cy) + ") beyond it is not white in both layers");
            }
    }
}

void Checker::Furniture(size_t f) {
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) {
            const ColourInfo* info = Find(s.Colour(f, x, y));
            if (!info ||
                (info->role != Role::Paired && info->role != Role::Partner && info->role != Role::Chair))
                continue;
            const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (x < 1 || x > 11)
                FailAt(f, "the " + std::string(info->name) + at +
                              " is in the edge column; the pair test reads both neighbours, so keep it in "
                              "columns 1 to 11");
            const Role west = x > 0 ? Find(s.Colour(f, x - 1, y))->role : Role::None;
            const Role east = x < 12 ? Find(s.Colour(f, x + 1, y))->role : Role::None;
            if (info->role == Role::Paired && west != Role::Partner && east != Role::Partner)
                FailAt(f, "the " + std::string(info->name) + at +
                              " has no partner cell (255, 170, 70) beside it, so the reader places nothing");
            if (info->role == Role::Partner && west != Role::Paired && east != Role::Paired)
                FailAt(f, "the partner cell" + at + " stands beside no shelf, rack or workbench");
        }
}

// Rooms move inside their slot by the white rings counted from the top and
// left; their content stays inside the slot only when the bottom and right
// are as white.
void Checker::Margin(size_t f) {
    int rings = 0;
    for (int i = 0; i < 6; ++i) {
        bool white = true;
        for (int j = 0; j < 13 - 2 * i; ++j)
            white = white && s.Colour(f, i + j, i) == WHITE && s.Colour(f, i, i + j) == WHITE;
        if (!white) break;
        ++rings;
    }
    for (int r = 0; r < rings; ++r)
        for (int j = 0; j < ROOM; ++j) {
            const int edge = 12 - r;
            for (auto [x, y] : {std::pair{edge, j}, std::pair{j, edge}})
                if (s.Colour(f, x, y) != WHITE)
                    FailAt(f, "is white in its " + std::to_string(rings) +
                                  " outer rings at the top and left, so it may move " +
                                  std::to_string(rings) + " cells further right or down, but (" +
                                  std::to_string(x) + ", " + std::to_string(y) +
                                  ") in those rings at the bottom or right holds something; "
                                  "it would reach outside the room's slot");
        }
}

void Checker::Reach(size_t f, const TemplateUse& use) {
    Grid g(ROOM, ROOM);
    g.Lay(s, f, 0, 0, false, false);
    const std::vector<int> strict = g.Components(false), loose = g.Components(true);
    std::vector<std::pair<int, int>> anchors;
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) {
            const Role r = g.At(x, y).role;
            if (r == Role::East || r == Role::North || r == Role::West || r == Role::South ||
                (use.use == Use::Start && r == Role::StartStairs))
                anchors.push_back({x, y});
        }
    if (use.use == Use::Start)
        for (const auto& e : START_ENTRANCE) anchors.push_back({e[0], e[1]});
    const auto cell = [](std::pair<int, int> p) {
        return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
    };
    int main = -1;
    for (const auto& a : anchors) {
        const int id = strict[g.Index(a.first, a.second)];
        const bool startEntrance = use.use == Use::Start && g.At(a.first, a.second).role != Role::StartStairs;
        if (id < 0)
            FailAt(f, startEntrance ? "the start room's entrance cell " + cell(a) +
                                          " is not open floor; the branches' corridors arrive there"
                                    : "the entrance " + cell(a) + " is not open floor");
        if (main < 0) main = id;
        if (id != main)
            FailAt(f, "the player cannot walk from " + cell(anchors[0]) + " to " + cell(a) +
                          (use.use == Use::Start ? " (stairs and entrances of the start room)"
                                                 : " (entrances)"));
    }
    const std::vector<bool> reached = Reached(g, strict, main);
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) {
            const Cell& c = g.At(x, y);
            const std::pair<int, int> p{x, y};
            if (c.role != Role::None && !reached[g.Index(x, y)])
                FailAt(f,
                       "the " + std::string(Find(c.object)->name) + " at " + cell(p) +
                           " cannot be reached from the room's entrances (walls, furniture and random wall "
                           "cells count as closed)");
            const int id = loose[g.Index(x, y)];
            if (id >= 0 && main >= 0) {
                // A cell open in the best case (random cells open) must join the entrances then.
                const int mainLoose = loose[g.Index(anchors[0].first, anchors[0].second)];
                if (id != mainLoose)
                    FailAt(f, "the open cell " + cell(p) + " cannot be reached from the room's entrances");
            }
        }
}

// The waterworks are laid over caves whose entrance cross has already been
// opened: a row from the westernmost to the easternmost cave cell through
// the first cave's centre, and a column likewise; that centre lies in rows
// and columns 6 to 10. Anything solid there could cut the room off.
void Checker::Lanes(size_t f) {
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) {
            if ((x < 6 || x > 10) && (y < 6 || y > 10)) continue;
            for (int layer = 0; layer < 2; ++layer) {
                const ColourInfo* info = Find(s.Colour(f, x + LAYER1 * layer, y));
                const bool closes = info->blocks || info->effect == Effect::Solid ||
                                    info->effect == Effect::Ledge || info->effect == Effect::Lava ||
                                    info->effect == Effect::Random;
                if (closes)
                    FailAt(f,
                           "the " + std::string(info->name) + " at (" + std::to_string(x) + ", " +
                               std::to_string(y) +
                               ") stands where the caves' entrance cross may run (rows and columns 6 to 10); "
                               "keep what closes a cell to the corners");
            }
        }
}

void Checker::Run() {
    const TemplateUse& use = Use();
    if (s.width != FRAME_WIDTH || s.height != ROOM)
        Fail("is " + std::to_string(s.width) + " x " + std::to_string(s.height) + "; templates are 27 x 13");
    if (s.xOrigin != 0 || s.yOrigin != 0)
        Fail("has its origin off (0, 0); the readers draw templates at (0, 0)");
    if (static_cast<int>(s.frames.size()) != use.frames)
        Fail("has " + std::to_string(s.frames.size()) + " frames; the game reads " +
             std::to_string(use.frames));
    for (size_t f = 0; f < s.frames.size(); ++f) {
        Pixels(f);
        Markers(f, use);
        Furniture(f);
        const int free = Count(f, Rgb(128, 128, 128));
        const int starts = Count(f, Rgb(32, 232, 132)) + Count(f, Rgb(32, 132, 232));
        const int levers = Count(f, Rgb(150, 40, 200));
        const bool hallDoors = Count(f, Rgb(230, 150, 150)) > 0;
        if ((use.use == Use::Shape || use.use == Use::Zone || use.use == Use::Unmarked) && free == 0)
            FailAt(
                f,
                "has no free cell (128, 128, 128); the room's stairs, keys and enemies are placed on those");
        if (s.name == "forge_room" && Count(f, Rgb(150, 0, 200)) == 0)
            FailAt(f, "has no stair spot (150, 0, 200); a forge room without children has its stairs there");
        if (use.use == Use::Start && starts != 1)
            FailAt(f, "has " + std::to_string(starts) +
                          " stairs down (32, 232, 132); a start room has one, where the player arrives");
        if (use.use != Use::Start && use.use != Use::Foyer && starts)
            FailAt(f, "has stairs down where the player would arrive; only start rooms have them");
        if (use.use == Use::Lever && levers != 1)
            FailAt(f, "has " + std::to_string(levers) +
                          " levers; a lever template has one, numbered in turn with its branch's door");
        if (use.use != Use::Lever && use.use != Use::Foyer && levers)
            FailAt(f,
                   "has a lever; levers are numbered with the start room's branch doors and come only from "
                   "the lever templates");
        if (hallDoors && !(use.use == Use::Foyer && f < 6))
            FailAt(f,
                   "has a hall door (230, 150, 150); no lever opens those, only the clearing of the banquet "
                   "hall, which unlocks the doors of the foyer's six upper blocks");
        if (use.use == Use::Shape || use.use == Use::Zone) Margin(f);
        if (use.use == Use::Shape || use.use == Use::Zone || use.use == Use::Start) Reach(f, use);
        if (use.use == Use::Unmarked) Lanes(f);
    }
}

// --- Sets of templates laid together ---------------------------------------

const SpriteSource* Named(const std::vector<const SpriteSource*>& all, const char* name) {
    for (const SpriteSource* s : all)
        if (s->name == name) return s;
    return nullptr;
}

[[noreturn]] void FailSet(const SpriteSource& s, const std::string& what) {
    throw SpriteSourceError(s.path + ": " + s.name + " " + what);
}

// A start room with every overlay it may get: the dungeon's extra rooms,
// then the lever blocks of the branches it grows.
void CheckStart(const SpriteSource& start, const SpriteSource* extras, const SpriteSource* levers,
                bool flipsY) {
    struct Extra {
        int frame;
        bool inverted;
    };
    std::vector<std::vector<Extra>> extraSets = {{}};
    if (extras)
        for (int a = -1; a < static_cast<int>(extras->frames.size()); ++a)
            for (int b = -1; b < static_cast<int>(extras->frames.size()); ++b) {
                std::vector<Extra> set;
                if (a >= 0) set.push_back({a, false});
                if (b >= 0) set.push_back({b, true});
                if (!set.empty()) extraSets.push_back(set);
            }
    for (size_t f = 0; f < start.frames.size(); ++f)
        for (int flip = 0; flip <= (flipsY ? 1 : 0); ++flip)
            for (const auto& set : extraSets)
                for (int branches = levers ? 1 : 0; branches < 8; ++branches) {
                    Grid g(ROOM, ROOM);
                    g.Lay(start, f, 0, 0, false, flip);
                    int sx = -1, sy = -1;
                    for (int y = 0; y < ROOM; ++y)
                        for (int x = 0; x < ROOM; ++x)
                            if (g.At(x, y).role == Role::StartStairs) sx = x, sy = y;
                    for (const Extra& e : set)
                        g.Lay(*extras, e.frame, 0, 0, false, e.inverted != (flip == 1));
                    std::vector<std::pair<int, int>> must;
                    for (int b = 0; b < 3; ++b) {
                        if (!(branches >> b & 1)) continue;
                        if (levers) g.Lay(*levers, b, 0, 0, false, false);
                        // Top, middle, bottom: north, east, south.
                        const int e = b == 0 ? 1 : b == 1 ? 0 : 2;
                        must.push_back({START_ENTRANCE[e][0], START_ENTRANCE[e][1]});
                        must.push_back({START_ENTRANCE[e + 3][0], START_ENTRANCE[e + 3][1]});
                    }
                    for (int y = 0; y < ROOM; ++y)
                        for (int x = 0; x < ROOM; ++x)
                            if (g.At(x, y).role != Role::None) must.push_back({x, y});
                    if (sx < 0) continue;  // the frame's own check reports it
                    const std::string where = Unreached(g, sx, sy, must);
                    if (where.empty()) continue;
                    std::string how = "frame " + std::to_string(f) + (flip ? " mirrored top to bottom" : "");
                    for (const Extra& e : set)
                        how += ", " + extras->name + " frame " + std::to_string(e.frame) +
                               (e.inverted ? " (second, mirrored)" : " (first)");
                    if (levers) {
                        how += ", " + levers->name + " frames";
                        for (int b = 0; b < 3; ++b)
                            if (branches >> b & 1) how += " " + std::to_string(b);
                    }
                    FailSet(start, "laid with its overlays (" + how +
                                       "): the player cannot walk from the stairs at (" + std::to_string(sx) +
                                       ", " + std::to_string(sy) + ") to " + where);
                }
}

// The castle's start: twelve blocks around the start room's square, one hall.
void CheckFoyer(const SpriteSource& foyer) {
    static const int OFFSET[12][2] = {{-13, -26}, {0, -26}, {13, -26}, {-13, -13}, {0, -13}, {13, -13},
                                      {-13, 0},   {0, 0},   {13, 0},   {0, 13},    {0, 26},  {0, 39}};
    Grid g(39, 78);
    for (size_t f = 0; f < foyer.frames.size() && f < 12; ++f)
        g.Lay(foyer, f, OFFSET[f][0] + 13, OFFSET[f][1] + 26, false, false);
    int sx = -1, sy = -1, starts = 0, exits = 0;
    std::vector<std::pair<int, int>> must;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const Cell& c = g.At(x, y);
            if (c.role == Role::StartStairs) sx = x, sy = y, ++starts;
            if (c.role == Role::Stairs) ++exits;
            if (c.role != Role::None) must.push_back({x, y});
        }
    if (starts != 1)
        FailSet(foyer, "has " + std::to_string(starts) +
                           " stairs down in its twelve blocks; the foyer has one, where the player arrives");
    if (!exits)
        FailSet(foyer, "has no stairs on; the castle floor is the foyer alone, so its way on is in it");
    const std::string where = Unreached(g, sx, sy, must);
    if (!where.empty())
        FailSet(foyer,
                "laid as the foyer: the player cannot walk from the stairs down to the hall cell " + where +
                    " (cells counted from the foyer's top-left corner, the start room's square at (13, 26))");
}
}  // namespace

void RoomTemplate_Check(const SpriteSource& s) {
    Checker(s).Run();
}

std::vector<uint8_t> RoomTemplate_Picture(const SpriteSource& s, size_t frame) {
    Grid g(ROOM, ROOM);
    g.Lay(s, frame, 0, 0, false, false);
    std::vector<uint8_t> out(ROOM * ROOM * 4, 255);
    // The tiling colours are dark; lifted, floors read as floors.
    const auto lift = [](uint32_t v) { return std::min(255u, v + 70); };
    for (int y = 0; y < ROOM; ++y)
        for (int x = 0; x < ROOM; ++x) {
            const Cell& c = g.At(x, y);
            uint32_t colour;
            if (c.world == 2)
                colour = c.wall == ROCK_WALL ? Rgb(44, 34, 30)
                         : c.wall == 15      ? Rgb(120, 96, 84)
                                             : Rgb(70, 70, 84);
            else if (c.world == 1)
                colour = Rgb(70, 70, 110);
            else if (c.lava)
                colour = Rgb(230, 60, 20);
            else {
                const uint32_t tile = s.Colour(frame, x + LAYER1, y);
                colour = tile == WHITE ? Rgb(150, 150, 150)
                                       : Rgb(lift(tile & 255), lift(tile >> 8 & 255), lift(tile >> 16));
            }
            if ((c.role != Role::None && c.role != Role::Enemy) || c.blocks) colour = s.Colour(frame, x, y);
            uint8_t* p = &out[(y * ROOM + x) * 4];
            p[0] = colour & 255, p[1] = colour >> 8 & 255, p[2] = colour >> 16 & 255;
        }
    return out;
}

void RoomTemplate_CheckSet(const std::vector<const SpriteSource*>& templates) {
    const SpriteSource* extras = Named(templates, "start_extra_rooms");
    if (const SpriteSource* s = Named(templates, "start_rooms"))
        CheckStart(*s, extras, Named(templates, "lever_rooms"), true);
    if (const SpriteSource* s = Named(templates, "forge_start_room"))
        CheckStart(*s, nullptr, Named(templates, "forge_lever_room"), true);
    if (const SpriteSource* s = Named(templates, "cavern_start_room"))
        CheckStart(*s, nullptr, Named(templates, "cavern_levers_room"), false);
    if (const SpriteSource* s = Named(templates, "sewer_start_room")) CheckStart(*s, nullptr, nullptr, false);
    if (const SpriteSource* s = Named(templates, "castle_foyer_spr")) CheckFoyer(*s);
}
