#include "assets/Placeholder.h"

#include <algorithm>
#include <cmath>
#include <map>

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
AssetImage Menu(const SpriteRow& s, int32_t frame) {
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
    if (frame >= 1 && frame <= 3) box(64, 123, 146, 156, Shade({70, 90, 150}, state * 35), edge);
    if (frame >= 4 && frame <= 6) box(64, 123, 146, 156, Shade({60, 140, 70}, state * 35), edge);
    if (frame >= 17 && frame <= 19) box(64, 123, 146, 156, Shade({170, 140, 50}, state * 35), edge);
    if (frame >= 7 && frame <= 9) box(64, 185, 146, 218, Shade({90, 90, 110}, (frame - 7) * 35), edge);
    if (frame == 9 || frame == 10) box(64, 320, 146, 353, Shade({110, 60, 60}, (frame - 9) * 40), edge);
    if (frame == 11 || frame == 12) box(64, 320, 146, 353, Shade({80, 80, 120}, (frame - 11) * 40), edge);
    if (frame >= 13 && frame <= 16) img.Fill(96, 334, 4 + (frame - 13) * 6, 5, Rgba(230, 230, 230));
    if (frame == 20) {
        img.Fill(64, 320, 82, 1, edge), img.Fill(64, 352, 82, 1, edge);
        img.Fill(64, 320, 1, 33, edge), img.Fill(145, 320, 1, 33, edge);
    }
    if (frame == 21) box(66, 322, 144, 351, Rgba(200, 60, 50, 160), Rgba(255, 220, 120));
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
}  // namespace

AssetImage Placeholder_Frame(const SpriteRow& s, int32_t frame) {
    if (s.look == "panel") return Panel(s, frame);
    if (s.look == "menu") return Menu(s, frame);
    if (s.look == "border") return Border(s, frame);
    if (s.look == "light") return Light(s, frame);
    if (s.look == "template" && s.width == 27 && s.height == 13) return Template(s);
    if ((s.look == "race" || s.look == "boss") && s.width >= 12 && s.height >= 16) return Body(s, frame);
    if (s.look == "unused") return AssetImage(s.width, s.height, Rgba(255, 0, 255));
    return Plain(s, frame);
}
