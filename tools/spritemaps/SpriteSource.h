// Sprites whose frames the builder makes from a source under assets/
// instead of taking finished texture pages: the sprites the game reads back
// pixel by pixel (room templates, race body-maps), and the ones whose pixels
// follow a rule (the shadow quarters, light gradients, auto-tiled wall and
// floor sheets).
//
// A source is a text file named after its sprite. Its header gives the
// sprite's name, size, origin and the family whose rules its frames obey;
// then either the frames themselves as text maps (one character a pixel, the
// characters defined by a legend) or the formula that makes them with its
// parameters. Loading a source converts it to RGBA frames and checks them;
// anything wrong raises SpriteSourceError naming the file and line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class SpriteSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One frame: width x height pixels of 4 bytes (red, green, blue, alpha),
// rows from the top.
using SpriteFrame = std::vector<uint8_t>;

struct SpriteSource {
    std::string name;   // the sprite the source makes
    std::string path;   // where it was read from (for messages)
    std::string check;  // the family whose rules apply: "template", "body", "unique-body" or "plain"
    int32_t width = 0, height = 0;
    int32_t xOrigin = 0, yOrigin = 0;
    std::vector<SpriteFrame> frames;

    // The pixel as r + 256 g + 65536 b (the packing the game's readers use)
    // and its alpha.
    uint32_t Colour(size_t frame, int32_t x, int32_t y) const;
    uint8_t Alpha(size_t frame, int32_t x, int32_t y) const;
};

// Packs a colour the way the game's pixel readers report it.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// Reads, converts and checks the source file at `path`.
SpriteSource SpriteSource_Load(const std::string& path);

// The same from text already in memory; `path` names it in messages and is
// where legend files are looked up from.
SpriteSource SpriteSource_Parse(const std::string& text, const std::string& path);

// Every source file under `folder` (files ending in ".txt"), loaded and
// checked, then checked as sets where sprites depend on each other (the
// start rooms with their overlays). Returns one message per problem found;
// an empty list means every source is sound.
std::vector<std::string> SpriteSource_CheckFolder(const std::string& folder);

// The checks of a family that look at several sprites together; the
// builder runs them over every sourced sprite of a file.
void SpriteSource_CheckSet(const std::vector<const SpriteSource*>& sources);
