#include "assets/Placeholder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "assets/HudArt.h"
#include "assets/InterfaceArt.h"

namespace {
struct Look {
    uint8_t r, g, b;
};

const std::map<std::string, Look> LOOKS = {
    {"panel", {64, 66, 84}},     {"icon", {196, 156, 64}},    {"item", {86, 150, 196}},
    {"world", {142, 112, 82}},   {"effect", {226, 122, 44}},  {"race", {206, 168, 138}},
    {"boss", {196, 150, 120}},   {"critter", {136, 186, 104}}, {"wall", {88, 88, 100}},
    {"floor", {118, 108, 98}},   {"light", {255, 255, 255}},  {"template", {255, 255, 255}},
    {"unused", {255, 0, 255}},   {"menu", {64, 66, 84}},      {"border", {96, 92, 110}},
};

uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

uint32_t Shade(Look l, int delta) { return Rgba(Clamp(l.r + delta), Clamp(l.g + delta), Clamp(l.b + delta)); }

// The colour of one sprite: its look's colour, each channel moved by up to
// 24 steps by the name's hash.
Look Colour(const SpriteRow& s) {
    auto it = LOOKS.find(s.look);
    Look l = it == LOOKS.end() ? LOOKS.at("world") : it->second;
    const uint32_t h = Hash(s.name);
    l.r = Clamp(l.r + int(h & 0x1F) - 16);
    l.g = Clamp(l.g + int(h >> 5 & 0x1F) - 16);
    l.b = Clamp(l.b + int(h >> 10 & 0x1F) - 16);
    return l;
}

void Outline(AssetImage& img, uint32_t colour, int thickness) {
    for (int t = 0; t < thickness; ++t) {
        img.Fill(t, t, img.width - 2 * t, 1, colour);
        img.Fill(t, img.height - 1 - t, img.width - 2 * t, 1, colour);
        img.Fill(t, t, 1, img.height - 2 * t, colour);
        img.Fill(img.width - 1 - t, t, 1, img.height - 2 * t, colour);
    }
}

// The frame marker: a bar along the bottom, inside the outline, as long as
// (frame + 1) / frames of the width.
void FrameBar(AssetImage& img, int32_t frame, int32_t frames, uint32_t colour, int inset) {
    const int span = img.width - 2 * inset;
    if (frames < 2 || span < 2 || img.height < 2 * inset + 2) return;
    const int length = std::max(1, span * (frame + 1) / frames);
    img.Fill(inset, img.height - 1 - inset, length, 1, colour);
}

AssetImage Plain(const SpriteRow& s, int32_t frame) {
    const Look l = Colour(s);
    AssetImage img(s.width, s.height, Shade(l, 0));
    if (s.width >= 3 && s.height >= 3) Outline(img, Shade(l, -70), 1);
    FrameBar(img, frame, s.frames, Shade(l, 90), 1);
    return img;
}

AssetImage Panel(const SpriteRow& s, int32_t frame) {
    const Look l = Colour(s);
    AssetImage img(s.width, s.height, Shade(l, 24));
    if (s.width >= 6 && s.height >= 6) {
        Outline(img, Shade(l, -40), 2);
        img.Fill(2, 2, s.width - 4, 1, Shade(l, 70));  // a lit top edge inside the frame
    } else if (s.width >= 3 && s.height >= 3) {
        Outline(img, Shade(l, -40), 1);
    }
    FrameBar(img, frame, s.frames, Shade(l, 120), s.width >= 6 && s.height >= 6 ? 2 : 1);
    return img;
}

// The menu column (210 x 360): frame 0 is the column's background; the
// others are overlays, clear but for the boxes the menu's hit tests use, so
// that they can lie over one another: the Play button (frames 1-3 idle,
// hovered, held; Start 4-6, Unlock 17-19 in the same place), the Options
// button (7-9), the button at the foot (9-10, Back 11-12, the label's four
// steps 13-16) and the give-up bar's frame (20) and full bar (21).
AssetImage Menu(const SpriteRow& s, int32_t frame, const Lettering* letters) {
    const Look l = Colour(s);
    if (frame == 0) return Panel(s, frame);
    AssetImage img(s.width, s.height, 0);
    if (s.width < 150 || s.height < 356) return img;
    auto box = [&img](int x1, int y1, int x2, int y2, uint32_t fill, uint32_t edge) {
        img.Fill(x1, y1, x2 - x1, y2 - y1, fill);
        img.Fill(x1, y1, x2 - x1, 1, edge);
        img.Fill(x1, y2 - 1, x2 - x1, 1, edge);
        img.Fill(x1, y1, 1, y2 - y1, edge);
        img.Fill(x2 - 1, y1, 1, y2 - y1, edge);
    };
    const int state = (frame - 1) % 3;  // idle, hovered, held
    const uint32_t edge = Shade(l, 110);
    auto word = [&](const char* text, int cy) {
        if (!letters) return;
        letters->Draw(img, Lettering::TITLE, text, 106, cy + 1, Rgba(16, 16, 24));  // a shadow keeps it legible
        letters->Draw(img, Lettering::TITLE, text, 105, cy, Rgba(240, 240, 240));
    };
    if (frame >= 1 && frame <= 3) box(64, 123, 146, 156, Shade({70, 90, 150}, state * 35), edge), word("Play", 139);
    if (frame >= 4 && frame <= 6) box(64, 123, 146, 156, Shade({60, 140, 70}, state * 35), edge), word("Start", 139);
    if (frame >= 17 && frame <= 19)
        box(64, 123, 146, 156, Shade({170, 140, 50}, state * 35), edge), word("Unlock", 139);
    if (frame >= 7 && frame <= 9)
        box(64, 185, 146, 218, Shade({90, 90, 110}, (frame - 7) * 35), edge), word("Options", 201);
    if (frame == 9 || frame == 10) box(64, 320, 146, 353, Shade({110, 60, 60}, (frame - 9) * 40), edge);
    if (frame == 11 || frame == 12) box(64, 320, 146, 353, Shade({80, 80, 120}, (frame - 11) * 40), edge);
    // The foot button's label turns from Quit (the title menu) to Back (a
    // panel open) as the Back overlay fades in.
    if (frame >= 13 && frame <= 16) word(frame <= 14 ? "Quit" : "Back", 336);
    if (frame == 20) {
        img.Fill(64, 320, 82, 1, edge), img.Fill(64, 352, 82, 1, edge);
        img.Fill(64, 320, 1, 33, edge), img.Fill(145, 320, 1, 33, edge);
        word("Give up", 336);
    }
    if (frame == 21) box(66, 322, 144, 351, Rgba(200, 60, 50, 160), Rgba(255, 220, 120)), word("Give up", 336);
    return img;
}

// The screen border (640 x 360): frame 0 a frame of 3 pixels with a clear
// middle, drawn over the whole view; frame 1 the cover of the loading screen,
// opaque (21, 21, 21) inside the same frame.
AssetImage Border(const SpriteRow& s, int32_t frame) {
    const Look l = Colour(s);
    AssetImage img(s.width, s.height, frame == 1 ? Rgba(21, 21, 21) : 0);
    if (s.width >= 6 && s.height >= 6) Outline(img, Shade(l, 0), 3);
    return img;
}

// A light: white whose alpha falls linearly from the centre to the edge of
// the inscribed circle.
AssetImage Light(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const double cx = (s.width - 1) / 2.0, cy = (s.height - 1) / 2.0, r = std::min(cx, cy) + 0.5;
    const double strength = 1.0 - 0.15 * frame;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const double d = std::hypot(x - cx, y - cy) / r;
            const double a = std::max(0.0, 1.0 - d) * std::max(0.2, strength);
            img.At(x, y) = Rgba(255, 255, 255, static_cast<uint32_t>(std::lround(a * 255)));
        }
    return img;
}

// Room templates: 27 x 13, layer 0 at x 0..12, the magenta separator at
// x 13, layer 1 at x 14..26. White leaves a cell as the room shape made
// it; one free cell (128, 128, 128) in the middle; the entrance markers of
// the sprite's openings on the edge midpoints (start rooms have none and a
// way down in the middle instead).
struct Openings {
    bool e, n, w, s;
};

const std::map<std::string, Openings> OPENINGS = {
    {"four_way_room", {true, true, true, true}},      {"three_way_horizontal_room", {true, true, true, false}},
    {"three_way_vertical_room", {false, true, true, true}}, {"two_way_corner_room", {false, true, true, false}},
    {"castle_rooms", {true, true, true, true}},        {"forge_room", {true, true, true, true}},
    {"sewer_rooms", {true, true, true, true}},         {"power_lab_rooms", {true, true, true, true}},
};

AssetImage Template(const SpriteRow& s) {
    AssetImage img(27, 13, Rgba(255, 255, 255));
    img.Fill(13, 0, 1, 13, Rgba(255, 0, 255));
    const bool start = s.name.find("start") != std::string::npos && s.name != "start_extra_rooms";
    if (start) {
        img.At(6, 6) = Rgba(32, 232, 132);
        return img;
    }
    img.At(6, 6) = Rgba(128, 128, 128);
    auto it = OPENINGS.find(s.name);
    if (it != OPENINGS.end()) {
        const Openings o = it->second;
        if (o.e) img.At(12, 6) = Rgba(160, 160, 80);
        if (o.n) img.At(6, 0) = Rgba(80, 80, 160);
        if (o.w) img.At(0, 6) = Rgba(80, 160, 80);
        if (o.s) img.At(6, 12) = Rgba(160, 80, 80);
    }
    return img;
}

// Race bodies: frames 0-11 a standing figure (lying down in the last pose of
// each four, paler for corpses, bone-white for skeletons); frames 12-15 a
// body-map in the key colours: torso, arms, legs and feet on black.
AssetImage Body(const SpriteRow& s, int32_t frame) {
    const Look l = Colour(s);
    AssetImage img(s.width, s.height, 0);
    const int w = s.width, h = s.height;
    if (frame >= 12 && frame < 16) {
        img.Fill(0, 0, w, h, Rgba(0, 0, 0));
        img.Fill(w / 2 - 2, h / 2 - 3, 4, 5, Rgba(0, 255, 0));  // torso
        img.Fill(w / 2 - 4, h / 2 - 3, 2, 4, Rgba(0, 0, 255));  // arms
        img.Fill(w / 2 + 2, h / 2 - 3, 2, 4, Rgba(0, 0, 128));
        img.Fill(w / 2 - 2, h / 2 + 2, 4, 3, Rgba(255, 255, 0));  // legs
        img.Fill(w / 2 - 2, h / 2 + 5, 4, 1, Rgba(255, 0, 0));    // feet
        return img;
    }
    Look body = l;
    if (frame >= 8) body = {228, 224, 204};  // skeleton
    else if (frame >= 4) body = {Clamp(l.r / 2 + 60), Clamp(l.g / 2 + 70), Clamp(l.b / 2 + 60)};  // corpse
    const bool lying = frame % 4 == 3;
    if (lying) {
        img.Fill(w / 2 - 6, h - 5, 12, 4, Shade(body, 0));
        img.Fill(w / 2 + 3, h - 6, 3, 3, Shade(body, 30));
    } else {
        img.Fill(w / 2 - 3, h / 2 - 2, 6, h / 2 + 1, Shade(body, 0));  // trunk and legs
        img.Fill(w / 2 - 2, h / 2 - 6, 4, 4, Shade(body, 30));        // head
        if (frame % 4 == 1) img.Fill(w / 2 - 2, h / 2 - 6, 4, 2, Shade(body, -50));  // seen from behind
    }
    return img;
}

// Sprites whose frames carry words in the game's design, and the word of
// each run of frames; glyphs stand for the keys and the random choice.
struct Words {
    const char* sprite;
    int32_t first, last;
    const char* text;
    Lettering::Face face;
    int32_t scale;
};
const Words WORDS[] = {
    {"marrowen_logo_spr", 0, 0, "Marrowen", Lettering::TITLE, 2},
    {"victory_spr", 0, 0, "Victory", Lettering::TITLE, 1},
    {"defeat_spr", 0, 1, "Defeat", Lettering::TITLE, 1},
    {"craft_button_spr", 0, 2, "Craft", Lettering::SMALL, 1},
    {"copy_button_spr", 0, 3, "Copy", Lettering::SMALL, 1},
    {"class_select_buttons_spr", 0, 2, "Confirm", Lettering::SMALL, 1},
    {"class_select_buttons_spr", 3, 5, "Close", Lettering::SMALL, 1},
    {"hud_tab_spr", 0, 5, "Tab", Lettering::SMALL, 1},
    {"random_block_spr", 0, 3, "?", Lettering::TITLE, 2},
    {"default_key_spr", 4, 4, "!", Lettering::TITLE, 1},
};

// Arrows: frames that show a direction (0 up, 1 down, 2 left, 3 right).
struct Arrows {
    const char* sprite;
    int32_t first;  // the frame of "up"; the next three follow
};
const Arrows ARROWS[] = {{"keybindings_spr", 3}, {"default_key_spr", 0}};

void Arrow(AssetImage& img, int direction, uint32_t colour) {
    const int cx = img.width / 2, cy = img.height / 2, r = std::max(2, std::min(img.width, img.height) / 3);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int dx = x - cx, dy = y - cy;
            const int along = direction == 0 ? -dy : direction == 1 ? dy : direction == 2 ? -dx : dx;
            const int across = std::abs(direction <= 1 ? dx : dy);
            const bool head = along >= 0 && across <= r - along;
            const bool shaft = along < 0 && along >= -r && across <= std::max(1, r / 3);
            if (head || shaft) img.At(x, y) = colour;
        }
}

uint32_t TextColour(Look l) { return l.r * 3 + l.g * 6 + l.b < 1400 ? Rgba(245, 245, 245) : Rgba(24, 22, 30); }

// Item kinds by a word of the sprite's name, in this order; each has an outline.
enum class Kind {
    Blade, Axe, Hammer, Bow, Wand, Shield, Armour, Boot, Helmet, Flask, Book, Charm, Food, Gem, Key, None
};
const std::pair<const char*, Kind> KINDS[] = {
    {"texture", Kind::None},   {"axe", Kind::Axe},      {"hammer", Kind::Hammer}, {"mace", Kind::Hammer},
    {"club", Kind::Hammer},    {"stick", Kind::Hammer}, {"pick", Kind::Hammer},   {"sword", Kind::Blade},
    {"blade", Kind::Blade},    {"knife", Kind::Blade},  {"rapier", Kind::Blade},  {"scythe", Kind::Blade},
    {"shield", Kind::Shield},  {"wand", Kind::Wand},    {"staff", Kind::Wand},    {"boot", Kind::Boot},
    {"shoe", Kind::Boot},      {"slipper", Kind::Boot}, {"sandle", Kind::Boot},   {"geta", Kind::Boot},
    {"tabis", Kind::Boot},     {"greaves", Kind::Boot}, {"cape", Kind::Armour},   {"helmet", Kind::Helmet},
    {"hat", Kind::Helmet},
    {"cap", Kind::Helmet},     {"mask", Kind::Helmet},  {"crown", Kind::Helmet},  {"bandana", Kind::Helmet},
    {"guard", Kind::Helmet},   {"glasses", Kind::Helmet}, {"bow", Kind::Bow},     {"armour", Kind::Armour},
    {"mail", Kind::Armour},    {"robe", Kind::Armour},  {"cloak", Kind::Armour},  {"rags", Kind::Armour},
    {"tunic", Kind::Armour},   {"clothing", Kind::Armour}, {"potion", Kind::Flask},
    {"jar", Kind::Flask},      {"salve", Kind::Flask},  {"phylactery", Kind::Flask}, {"book", Kind::Book},
    {"scroll", Kind::Book},    {"charm", Kind::Charm},  {"ward", Kind::Charm},    {"watch", Kind::Charm},
    {"token", Kind::Charm},    {"reward", Kind::Charm}, {"key", Kind::Key},       {"apple", Kind::Food},
    {"meat", Kind::Food},      {"steak", Kind::Food},   {"bread", Kind::Food},    {"toast", Kind::Food},
    {"egg", Kind::Food},       {"omelette", Kind::Food}, {"berry", Kind::Food},   {"onion", Kind::Food},
    {"leaf", Kind::Food},      {"vine", Kind::Food},    {"ore", Kind::Gem},       {"material", Kind::Gem},
    {"dust", Kind::Gem},       {"steel", Kind::Gem},    {"core", Kind::Gem},      {"soul", Kind::Gem},
    {"gem", Kind::Gem},        {"skull", Kind::Gem},    {"thorn", Kind::Gem},     {"matter", Kind::Gem},
};

Kind KindOf(const std::string& name) {
    for (const auto& [word, kind] : KINDS)
        if (name.find(word) != std::string::npos) return kind;
    return Kind::None;
}

// The shape of an item's kind, drawn on a 16 x 16 grid scaled to the frame
// over a clear ground (0 clears a pixel again).
void KindShape(AssetImage& img, Kind kind, uint32_t ink, uint32_t shine) {
    const double sx = img.width / 16.0, sy = img.height / 16.0;
    auto dot = [&](int x, int y, uint32_t c) {
        const int px = static_cast<int>(x * sx), py = static_cast<int>(y * sy);
        if (px >= 0 && py >= 0 && px < img.width && py < img.height) img.At(px, py) = c;
    };
    auto rect = [&](int x1, int y1, int x2, int y2, uint32_t c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) dot(x, y, c);
    };
    auto diagonal = [&](int from, int to, int width, uint32_t c) {  // from lower left up to the right
        for (int i = from; i <= to; ++i)
            for (int w = 0; w < width; ++w) dot(i + w, 15 - i, c);
    };
    auto disc = [&](int cx, int cy, int r, uint32_t c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r + r) dot(cx + x, cy + y, c);
    };
    switch (kind) {
        case Kind::Blade:
            diagonal(5, 13, 2, shine);
            for (int k = 0; k <= 4; ++k) dot(3 + k, 8 + k, ink);  // the guard, across the blade
            diagonal(2, 4, 1, ink);                             // the grip
            break;
        case Kind::Axe:
            diagonal(2, 12, 1, ink);
            rect(8, 2, 13, 7, shine), rect(13, 1, 14, 8, shine);
            break;
        case Kind::Hammer:
            diagonal(2, 11, 1, ink);
            rect(9, 1, 14, 6, shine);
            break;
        case Kind::Bow:
            for (int y = 2; y <= 13; ++y) {
                const int bend = static_cast<int>(std::lround(6 * std::sin(3.14159265 * (y - 2) / 11.0)));
                dot(4 + bend, y, shine), dot(5 + bend, y, shine);
            }
            rect(4, 2, 4, 13, ink);  // the string
            break;
        case Kind::Wand:
            diagonal(2, 10, 1, ink);
            disc(12, 3, 2, shine);
            break;
        case Kind::Shield:
            rect(3, 2, 12, 8, shine), rect(4, 9, 11, 10, shine), rect(5, 11, 10, 12, shine), rect(7, 13, 8, 14, shine);
            rect(7, 3, 8, 11, ink);
            break;
        case Kind::Armour:
            rect(3, 2, 12, 5, shine), rect(5, 6, 10, 13, shine), rect(7, 2, 8, 3, ink);
            break;
        case Kind::Boot:
            rect(5, 2, 9, 11, shine), rect(5, 11, 13, 13, shine), rect(5, 13, 13, 13, ink);
            break;
        case Kind::Helmet:
            disc(8, 9, 5, shine), rect(2, 10, 13, 13, 0), rect(3, 10, 12, 10, ink);
            break;
        case Kind::Flask:
            disc(8, 10, 4, shine), rect(7, 2, 8, 6, shine), rect(6, 2, 9, 2, ink);
            break;
        case Kind::Book:
            rect(3, 2, 12, 13, shine), rect(3, 2, 4, 13, ink), rect(6, 5, 10, 5, ink), rect(6, 7, 10, 7, ink);
            break;
        case Kind::Charm:
            disc(8, 9, 4, shine), disc(8, 9, 2, 0), rect(7, 2, 8, 5, ink);
            break;
        case Kind::Food:
            disc(8, 9, 5, shine), rect(8, 2, 9, 4, ink);
            break;
        case Kind::Gem:
            for (int y = 0; y <= 5; ++y) rect(8 - y, 3 + y, 7 + y, 3 + y, shine);
            for (int y = 0; y <= 5; ++y) rect(3 + y, 9 + y, 12 - y, 9 + y, shine);
            break;
        case Kind::Key:
            disc(4, 5, 2, shine), rect(6, 5, 14, 5, shine), rect(12, 6, 12, 8, shine), rect(14, 6, 14, 7, shine);
            break;
        case Kind::None:
            break;
    }
}

// The first two letters of a name, the first in capitals ("fighter_icon_spr": "Fi").
std::string Initials(const std::string& full) {
    const std::string name = full.rfind("item_", 0) == 0 ? full.substr(5) : full;
    std::string out;
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        out += out.empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                           : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (out.size() == 2) break;
    }
    return out;
}

// A frame with what it says laid over its plain or panel picture.
AssetImage Lettered(const SpriteRow& s, int32_t frame, const Lettering* letters) {
    AssetImage img = s.look == "panel" ? Panel(s, frame) : Plain(s, frame);
    if (!letters) return img;
    const Look l = Colour(s);
    const uint32_t text = TextColour(l);
    for (const Words& w : WORDS)
        if (s.name == w.sprite && frame >= w.first && frame <= w.last) {
            int32_t scale = w.scale;
            while (scale > 1 && letters->Width(w.face, w.text) * scale > s.width - 4) --scale;
            letters->Draw(img, w.face, w.text, s.width / 2, s.height / 2, text, scale);
            return img;
        }
    for (const Arrows& a : ARROWS)
        if (s.name == a.sprite && frame >= a.first && frame < a.first + 4) {
            Arrow(img, frame - a.first, text);
            return img;
        }
    if (s.look == "item" && s.name.find("texture") != std::string::npos) return img;
    if (s.look == "item" && KindOf(s.name) != Kind::None) {
        AssetImage shape(s.width, s.height, 0);
        KindShape(shape, KindOf(s.name), Shade(l, -60), Shade(l, 40));
        // A dark rim around the shape keeps it apart from any floor.
        const uint32_t rim = Shade(l, -110);
        AssetImage out = shape;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (shape.At(x, y)) continue;
                for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + ox, ny = y + oy;
                    if (nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && shape.At(nx, ny)) out.At(x, y) = rim;
                }
            }
        return out;
    }
    if (s.look == "icon" || s.look == "item")
        letters->Draw(img, Lettering::SMALL, Initials(s.name), s.width / 2, s.height / 2 - 1, text);
    return img;
}
}  // namespace

AssetImage Placeholder_Frame(const SpriteRow& s, int32_t frame, const Lettering* letters) {
    if (HudArt_Has(s.look)) return HudArt_Frame(s, frame);
    if (s.look == "interface") return InterfaceArt_Frame(s, frame);
    if (s.look == "panel" || s.look == "icon" || s.look == "item") return Lettered(s, frame, letters);
    if (s.look == "menu") return Menu(s, frame, letters);
    if (s.look == "border") return Border(s, frame);
    if (s.look == "light") return Light(s, frame);
    if (s.look == "template" && s.width == 27 && s.height == 13) return Template(s);
    if ((s.look == "race" || s.look == "boss") && s.width >= 12 && s.height >= 16) return Body(s, frame);
    if (s.look == "unused") return AssetImage(s.width, s.height, Rgba(255, 0, 255));
    return Plain(s, frame);
}
