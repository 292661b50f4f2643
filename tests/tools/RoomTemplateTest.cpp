// Room templates: a sound room passes, and each way a frame can fail the
// room readers is refused with a message naming the frame and the cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "spritemaps/RoomTemplate.h"
#include "spritemaps/SpriteSource.h"
#include "support/SourceTree.h"

namespace {
// A corner room (north and west openings): layer 0 | layer 1.
const std::vector<std::string> CORNER = {
    "######^######|xxxxxx_xxxxxx",  //
    "#l....+....l#|x___________x",  //
    "#...........#|x___________x",  //
    "#...$...H&..#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "<.....+.....#|____________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#e....+.....#|x___________x",  //
    "#############|xxxxxxxxxxxxx",  //
};

// A start room: stairs down, open to the fixed entrances.
const std::vector<std::string> START = {
    "#####...#####|xxxxx___xxxxx",  //
    "#l..........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    ".............|_____________",  //
    "......@......|_____________",  //
    ".............|_____________",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#...........#|x___________x",  //
    "#####...#####|xxxxx___xxxxx",  //
};

// A lever overlay frame: one lever, nothing else.
const std::vector<std::string> OVERLAY = {
    ".............|.............", ".............|.............", "..../........|.............",
    ".............|.............", ".............|.............", ".............|.............",
    ".............|.............", ".............|.............", ".............|.............",
    ".............|.............", ".............|.............", ".............|.............",
    ".............|.............",
};

using Frame = std::vector<std::string>;

Frame With(Frame f, int x, int y, char c) {
    f[y][x] = c;
    return f;
}

std::string Text(const std::string& name, const std::vector<Frame>& frames, const std::string& extra = "") {
    std::string t = "sprite " + name + "\nsize 27 13\ncheck template\nlegend rooms.legend\n" + extra;
    for (size_t i = 0; i < frames.size(); ++i) {
        t += "frame " + std::to_string(i) + "\n";
        for (const std::string& row : frames[i]) t += row + "\n";
    }
    return t;
}

std::string Path(const std::string& name) {
    return SourceDir() + "/assets/sprites/rooms/" + name + ".txt";
}

std::string Error(const std::string& name, const std::vector<Frame>& frames, const std::string& extra = "") {
    try {
        SpriteSource_Parse(Text(name, frames, extra), Path(name));
    } catch (const SpriteSourceError& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(RoomTemplate, SoundTemplatesPass) {
    EXPECT_EQ(Error("two_way_corner_room", {CORNER, CORNER}), "(accepted)");
    EXPECT_EQ(Error("sewer_start_room", {START}), "(accepted)");
    // A white ring on every side lets the room move in its slot.
    const Frame ringed = {
        ".............|.............",  //
        ".#####^#####.|.xxxxx_xxxxx.",  //
        ".#l...+...l#.|.x_________x.",  //
        ".#.........#.|.x_________x.",  //
        ".#...$.....#.|.x_________x.",  //
        ".#.........#.|.x_________x.",  //
        ".<....+....#.|.__________x.",  //
        ".#.........#.|.x_________x.",  //
        ".#.........#.|.x_________x.",  //
        ".#.........#.|.x_________x.",  //
        ".#e...+....#.|.x_________x.",  //
        ".###########.|.xxxxxxxxxxx.",  //
        ".............|.............",  //
    };
    EXPECT_EQ(Error("two_way_corner_room", {ringed, CORNER}), "(accepted)");
}

TEST(RoomTemplate, BrokenFramesAreRefused) {
    const struct {
        const char* name;
        std::vector<Frame> frames;
        const char* message;
        std::string extra = "";
    } cases[] = {
        {"two_way_corner_room", {CORNER}, "has 1 frames; the game reads 2"},
        {"corner_room", {CORNER, CORNER}, "is not a room template the game reads"},
        {"two_way_corner_room",
         {CORNER, With(CORNER, 3, 3, 'z')},
         "frame 1: the forge ledge tiling colour (60, 30, 30) at (3, 3) belongs in layer 1"},
        {"two_way_corner_room",
         {CORNER, With(CORNER, 16, 3, '+')},
         "free cell (128, 128, 128) at (16, 3) belongs in layer 0"},
        {"two_way_corner_room",
         {With(CORNER, 3, 3, '9'), CORNER},
         "frame 0: (9, 9, 9) at (3, 3) is not a colour the room readers know",
         "colour 9 9 9 9\n"},
        {"two_way_corner_room",
         {With(CORNER, 3, 3, ','), CORNER},
         "pixel at (3, 3) is not opaque",
         "colour , clear\n"},
        {"two_way_corner_room",
         {With(CORNER, 13, 5, '#'), CORNER},
         "column 13 separates the layers and is magenta (255, 0, 255), not (0, 0, 0) at (13, 5)"},
        {"two_way_corner_room",
         {With(CORNER, 6, 0, '#'), CORNER},
         "has 0 north entrance markers (80, 80, 160); the sprite opens north"},
        {"two_way_corner_room",
         {With(CORNER, 12, 6, '>'), CORNER},
         "has an east entrance marker (160, 160, 80), but the sprite does not open east"},
        {"two_way_corner_room",
         {With(With(CORNER, 6, 0, '#'), 6, 1, '^'), CORNER},
         "the north entrance marker at (6, 1) is cut off from its corridor: (6, 0) beyond it"},
        {"two_way_corner_room",
         {With(With(With(CORNER, 6, 1, '.'), 6, 6, '.'), 6, 11, '.'), CORNER},
         "has no free cell (128, 128, 128)"},
        {"two_way_corner_room",
         {With(CORNER, 15, 6, 'x'), CORNER},
         "the player cannot walk from (6, 0) to (0, 6) (entrances)"},
        {"two_way_corner_room",
         {With(With(With(With(CORNER, 16, 9, 'x'), 18, 9, 'x'), 17, 8, 'x'), 17, 10, 'x'), CORNER},
         "the open cell (3, 9) cannot be reached"},
        {"two_way_corner_room",
         {With(With(With(CORNER, 19, 11, 'x'), 21, 11, 'x'), 20, 10, 'x'), CORNER},
         "the free cell at (6, 11) cannot be reached from the room's entrances"},
        {"two_way_corner_room",
         {With(CORNER, 9, 3, '.'), CORNER},
         "the shelf at (8, 3) has no partner cell (255, 170, 70) beside it"},
        {"two_way_corner_room", {With(CORNER, 11, 9, 'L'), CORNER}, "has a hall door (230, 150, 150)"},
        {"two_way_corner_room",
         {With(CORNER, 11, 9, '@'), CORNER},
         "has stairs down where the player would arrive"},
        {"two_way_corner_room", {With(CORNER, 11, 9, '/'), CORNER}, "has a lever; levers are numbered"},
        {"sewer_start_room", {With(START, 2, 2, '@')}, "has 2 stairs down (32, 232, 132)"},
        {"sewer_start_room",
         {With(START, 25, 6, 'x')},
         "the start room's entrance cell (11, 6) is not open floor"},
        {"sewer_start_room",
         {With(START, 6, 9, '^')},
         "has a north entrance marker (80, 80, 160), but its rooms take their entrances elsewhere"},
        {"lever_rooms",
         {OVERLAY, With(OVERLAY, 4, 2, '.'), OVERLAY},
         "frame 1: has 0 levers; a lever template has one"},
        {"waterworks_rooms", std::vector<Frame>(7, With(With(OVERLAY, 4, 2, '+'), 2, 8, 'c')),
         "frame 0: the clutter at (2, 8) stands where the caves' entrance cross may run"},
        {"waterworks_rooms", std::vector<Frame>(7, With(With(OVERLAY, 4, 2, '+'), 21, 1, 'Q')),
         "the waterworks wall at (7, 1) stands where"},
    };
    for (const auto& c : cases) {
        const std::string e = Error(c.name, c.frames, c.extra);
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

TEST(RoomTemplate, ContentBelowTheMovingMarginIsRefused) {
    // White at the top and left lets the room move a cell further right and
    // down; the walls on the right and bottom edges would then leave the slot.
    const Frame f = {
        ".............|.............",  //
        ".#####^######|.xxxxx_xxxxxx",  //
        ".#l...+.....#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".<....+.....#|.___________x",  //
        ".#..........#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".#..........#|.x__________x",  //
        ".#e...+.....#|.x__________x",  //
        ".############|.xxxxxxxxxxxx",  //
    };
    const std::string e = Error("two_way_corner_room", {CORNER, f});
    EXPECT_NE(
        e.find("frame 1: is white in its 1 outer rings at the top and left, so it may move 1 cells further "
               "right or down, but (12, 1)"),
        std::string::npos)
        << e;
}

TEST(RoomTemplate, StartRoomsAreCheckedUnderTheirOverlays) {
    const SpriteSource start =
        SpriteSource_Parse(Text("forge_start_room", {START, START, START}), Path("forge_start_room"));
    SpriteSource levers =
        SpriteSource_Parse(Text("forge_lever_room", {OVERLAY, OVERLAY, OVERLAY}), Path("forge_lever_room"));
    EXPECT_NO_THROW(RoomTemplate_CheckSet({&start, &levers}));

    // The middle branch's overlay walls the east entrance off.
    Frame closing = OVERLAY;
    for (int y = 1; y < 12; ++y) closing[y][9] = '#';
    levers =
        SpriteSource_Parse(Text("forge_lever_room", {OVERLAY, closing, OVERLAY}), Path("forge_lever_room"));
    try {
        RoomTemplate_CheckSet({&start, &levers});
        ADD_FAILURE() << "a walled-off branch was accepted";
    } catch (const SpriteSourceError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "forge_start_room laid with its overlays (frame 0, forge_lever_room "
                      "frames 1): the player cannot walk from the stairs at (6, 6) to (11, 6)"),
                  std::string::npos)
            << e.what();
    }
}
