// The interface helpers drawn on Mesa, read back pixel by pixel: the simple
// tooltip's box, a speech bubble's frame, an arrow chain's dots, a floating
// health bar's fill and an announcement's box, each on a clear surface;
// then one picture of several helpers together (a fight: damage numbers,
// health bars, a warning, a speech bubble, tooltips, announcements, a
// pick-up notice and an experience orb), left in the save area as
// ui_helpers.actual.png and compared with the committed
// tests/game/references/ui_helpers.png (MARROWEN_UPDATE_REFERENCES=1
// rewrites it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "StatScene.h"
#include "UiCalls.h"
#include "vm/BuiltinFunction.h"

namespace {
using namespace UiCalls;
constexpr double GROUND = 40 + 44 * 256 + 52 * 65536;
constexpr int32_t WIDTH = 480, HEIGHT = 270;

struct Results {
    std::map<std::string, std::string> r;
    std::string shot;
};

struct Canvas {
    CInstance* self;
    double surface;
    double view[4];

    explicit Canvas(CInstance* host)
        : self(host),
          surface(CallBuiltin(host, host, Fn::surface_create, double(WIDTH), double(HEIGHT)).Real()) {
        const VariableRecord* vars[] = {&BuiltinVar::view_xview, &BuiltinVar::view_yview,
                                        &BuiltinVar::view_wview, &BuiltinVar::view_hview};
        const double frame[] = {0, 0, WIDTH, HEIGHT};
        for (int k = 0; k < 4; ++k) {
            view[k] = BuiltinReal(self, vars[k]->id, 0);
            SetBuiltinReal(self, vars[k]->id, frame[k], 0);
        }
    }
    ~Canvas() {
        const VariableRecord* vars[] = {&BuiltinVar::view_xview, &BuiltinVar::view_yview,
                                        &BuiltinVar::view_wview, &BuiltinVar::view_hview};
        for (int k = 0; k < 4; ++k) SetBuiltinReal(self, vars[k]->id, view[k], 0);
        CallBuiltin(self, self, Fn::surface_free, surface);
    }
    void Begin() {
        CallBuiltin(self, self, Fn::surface_set_target, surface);
        CallBuiltin(self, self, Fn::draw_clear_alpha, GROUND, 1.0);
        CallBuiltin(self, self, Fn::draw_set_alpha, 1.0);
        CallBuiltin(self, self, Fn::draw_set_colour, 16777215.0);
    }
    void End() { CallBuiltin(self, self, Fn::surface_reset_target); }
    int32_t Pixel(double x, double y) {
        return CallBuiltin(self, self, Fn::surface_getpixel, surface, x, y).Int() & 0xFFFFFF;
    }
    // A row of pixels as characters: . the ground, # anything else.
    std::string Row(int x0, int x1, int y) {
        std::string out;
        for (int x = x0; x <= x1; ++x) out += Pixel(x, y) == int32_t(GROUND) ? '.' : '#';
        return out;
    }
};

int32_t Rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}
double Width(CInstance* self, const char* s) {
    return CallBuiltin(self, self, Fn::string_width, s).Real();
}

void SimpleTooltipBox(Canvas& c, std::map<std::string, std::string>& r) {
    c.Begin();
    Run(tsl_Script_DrawSimpleTooltip, c.self, {"Right click for info.", 10.0, 20.0});
    c.End();
    CallBuiltin(c.self, c.self, Fn::draw_set_font, 1);
    const int tiles = int(std::ceil(Width(c.self, "Right click for info.") / 6)) + 1;
    const int right = 10 + 6 * tiles - 1;
    r["simple box row"] = c.Row(8, right + 2, 23);
    r["simple box row expected"] = ".." + std::string(6 * tiles, '#') + "..";
    r["simple box left edge"] = Text(c.Pixel(10, 23) == Rgb(214, 208, 190) ? 1 : 0);
    r["simple box right edge"] = Text(c.Pixel(right, 23) == Rgb(214, 208, 190) ? 1 : 0);
    int white = 0;
    for (int x = 12; x < right - 1; ++x)
        for (int y = 22; y < 36; ++y) {
            const int32_t p = c.Pixel(x, y);
            white += (p & 255) > 200 && (p >> 8 & 255) > 200 && (p >> 16 & 255) > 200;
        }
    r["simple box has text"] = white > 20 ? "yes" : "no";
}

void SpeechFrame(Canvas& c, std::map<std::string, std::string>& r) {
    c.Begin();
    CallBuiltin(c.self, c.self, Fn::draw_set_font, 1);
    Run(tsl_Script_DrawSpeechBubble, c.self, {"Hi there", 100.0, 100.0, 200.0, "c_default", 99.0, 0.0});
    c.End();
    const double widest = SlotReal(c.self, GameVar::Widest);
    const int columns = std::max(3, int(std::ceil((widest - 100) / 6)) + 2);
    // One line: 3 rows of tiles above the anchor's y - 4, from x - 10.
    r["bubble row"] = c.Row(88, 90 + 6 * columns + 1, 90);
    r["bubble row expected"] = ".." + std::string(6 * columns, '#') + "..";
    r["bubble top"] = c.Row(100, 100, 77) + c.Row(100, 100, 78);
    r["bubble bottom"] = c.Row(100, 100, 95) + c.Row(100, 100, 96);
    r["bubble tail"] = c.Row(97, 97, 98);
}

void ChainDots(Canvas& c, std::map<std::string, std::string>& r) {
    c.Begin();
    Run(tsl_Script_DrawWarningTriangle, c.self, {20.0, 50.0, 0.0, 1.0, 0.0, 100.0, 0.0});
    c.End();
    std::string dots;
    for (int j : {92, 84, 76, 68, 60, 45, 37, 29, 21, 13, 3})
        dots += std::to_string(j) + (c.Pixel(20 + j - 6, 50) == Rgb(127, 0, 0) ? "+ " : "- ");
    r["chain dots"] = dots;
    r["chain base"] = c.Pixel(20, 52) == Rgb(127, 0, 0) ? "yes" : "no";
}

void HealthBar(StatScene& s, Canvas& c, std::map<std::string, std::string>& r) {
    using namespace GameVar;
    CInstance* foe = s.Creature();
    foe->SetPosition(160, 100);
    for (auto [slot, v] : {std::pair{Health, 5.0},
                           {HealthMax, 10.0},
                           {Energy, 10.0},
                           {EnergyMax, 10.0},
                           {ArmourValue, 0.0},
                           {ArmourValueMax, 0.0},
                           {Spirit, 1.0},
                           {Team, 1.0},
                           {EnergyAsHealth, 0.0},
                           {Animated, 0.0}})
        SetSlotReal(foe, slot, v);
    CInstance* bars = Make(GameObject::FloatingHealthbars, 0, 0);
    c.Begin();
    Event(bars, GameObject::FloatingHealthbars, EVENT_DRAW, 0);
    c.End();
    std::string fill;
    for (int x = 150; x <= 170; ++x)
        fill += c.Pixel(x, 105) == Rgb(222, 44, 40) ? 'r' : c.Pixel(x, 105) == int32_t(GROUND) ? '.' : '#';
    r["health bar"] = fill;
    SetSlotReal(foe, Health, 10);
    c.Begin();
    Event(bars, GameObject::FloatingHealthbars, EVENT_DRAW, 0);
    c.End();
    r["whole creature"] = c.Row(150, 170, 105);
    Instance_DestroyArgs(foe, foe, 0, nullptr);
    Instance_DestroyArgs(bars, bars, 0, nullptr);
}

void AnnouncementBox(Canvas& c, std::map<std::string, std::string>& r) {
    using namespace GameVar;
    DestroyAll(c.self, GameObject::Anouncer);
    CInstance* a = Make(GameObject::Anouncer, 0, 0);
    Run(tsl_Script_InstantAnouncement, c.self, {"You cannot select stackable items."});
    c.Begin();
    DrawEnd(a, GameObject::Anouncer);
    c.End();
    CallBuiltin(c.self, c.self, Fn::draw_set_font, 1);
    const int pieces = int(std::ceil(Width(c.self, "You cannot select stackable items.") / 6 + 2));
    // The box's top edge, 24 + 4 pixels above the view's bottom.
    r["announcement row"] = c.Row(0, 6 * pieces + 7, HEIGHT - 28);
    r["announcement row expected"] = std::string(6 * pieces + 6, '#') + "..";
    DestroyAll(c.self, GameObject::Anouncer);
}

// The picture of several helpers together.
void Fight(StatScene& s, Canvas& c, Results& out) {
    using namespace GameVar;
    CInstance* self = c.self;
    CallBuiltin(self, self, Fn::random_set_seed, 42.0);
    CInstance* foe = s.Creature();
    CInstance* ally = s.Creature();
    foe->SetPosition(300, 170);
    ally->SetPosition(180, 170);
    for (auto [who, health, energy, armour, team] :
         {std::tuple{foe, 4.0, 10.0, 0.0, 1.0}, std::tuple{ally, 7.0, 6.0, 3.0, 0.0}}) {
        for (auto [slot, v] : {std::pair{Health, health},
                               {HealthMax, 10.0},
                               {Energy, energy},
                               {EnergyMax, 10.0},
                               {ArmourValue, armour},
                               {ArmourValueMax, 6.0},
                               {Spirit, 1.0},
                               {Team, team},
                               {EnergyAsHealth, 0.0},
                               {Animated, 0.0}})
            SetSlotReal(who, slot, v);
    }
    CInstance* bars = Make(GameObject::FloatingHealthbars, 0, 0);
    DestroyAll(self, GameObject::Anouncer);
    CInstance* announcer = Make(GameObject::Anouncer, 0, 0);
    Run(tsl_Script_CreateAnouncement, self, {"Floor 2: the sewers"});
    Run(tsl_Script_CreateAnouncement, self, {"You feel stronger."});
    for (int k = 0; k < 200; ++k) Step(announcer, GameObject::Anouncer);
    std::vector<CInstance*> numbers;
    for (auto [num, x, y, extra, colour, effect] : {std::tuple{12.0, 318.0, 122.0, "", 255.0, 0.0},
                                                    {5.0, 338.0, 140.0, "", 16777215.0, 2.0},
                                                    {0.0, 282.0, 128.0, "Miss", 12632256.0, 0.0},
                                                    {3.0, 180.0, 144.0, "", 65280.0, 3.0}}) {
        CInstance* n =
            Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {num, x, y, extra, colour}).Int());
        SetSlotReal(n, Effect, effect);
        SetBuiltinReal(n, BuiltinVar::image_alpha.id, 1);
        numbers.push_back(n);
    }
    CInstance* pickup = Instance_FindById(
        Run(tsl_Script_CreateItemPickup, self, {double(GameSprite::exp_orb_spr), 2.0, 240.0, 110.0, 1.0, 2.0})
            .Int());
    SetBuiltinReal(pickup, BuiltinVar::image_alpha.id, 1);
    CInstance* orb = Make(GameObject::EXPOrb, 230, 190);
    SetSlotReal(orb, Worth, 1);
    for (int k = 0; k < 10; ++k) Step(orb, GameObject::EXPOrb);

    c.Begin();
    for (CInstance* who : {foe, ally})
        CallBuiltin(self, self, Fn::draw_sprite, double(GameSprite::human_spr), 0.0, double(who->x),
                    double(who->y));
    Run(tsl_Script_DrawWarningCircle, self, {300.0, 170.0, 0.7, 1.0, 24.0});
    Run(tsl_Script_DrawWarningTriangle, self, {285.0, 170.0, 0.4, 1.0, 180.0, 70.0, 1.0});
    Event(bars, GameObject::FloatingHealthbars, EVENT_DRAW, 0);
    Event(orb, GameObject::EXPOrb, EVENT_DRAW, 0);
    for (CInstance* n : numbers) DrawEnd(n, GameObject::DamageNumber);
    DrawEnd(pickup, GameObject::ItemPickUp);
    CallBuiltin(self, self, Fn::draw_set_font, 1);
    Run(tsl_Script_DrawSpeechBubble, self,
        {"[scary]SURPRISE [scary]BEAM for the [item]hero", 330.0, 100.0, 70.0, "c_default", 99.0, 0.0});
    Run(tsl_Script_DrawSimpleTooltip, self, {"Right click for info.", 20.0, 80.0});
    Run(tsl_Script_ForceTooltip, self,
        {"A plain blade.##- Swing it.", "Iron sword", 16777215.0, "Keybind: E", 12632256.0, "Rank 1 skill",
         12632256.0, "5 Energy", 4235519.0});
    CallBuiltin(self, self, Fn::draw_set_alpha, 1.0);
    Run(tsl_Script_DrawToolTip, self, {});
    DrawEnd(announcer, GameObject::Anouncer);
    c.End();

    out.shot = GameBoot::SaveArea() + "/ui_helpers.actual.png";
    std::filesystem::remove(out.shot);
    BuiltinReference save = {"surface_save", -1};
    Builtin_FindFunction("surface_save", &save.id);
    CallBuiltin(self, self, save, c.surface, out.shot.c_str());
    for (CInstance* n : numbers) Instance_DestroyArgs(n, n, 0, nullptr);
    DestroyAll(self, GameObject::ItemPickUp);
    DestroyAll(self, GameObject::EXPOrb);
    Instance_DestroyArgs(bars, bars, 0, nullptr);
}

const Results& Played() {
    static const Results results = [] {
        Results out;
        EXPECT_TRUE(StatScene::Play(
            [&out](StatScene& s) {
                Canvas c(s.host);
                SimpleTooltipBox(c, out.r);
                SpeechFrame(c, out.r);
                ChainDots(c, out.r);
                HealthBar(s, c, out.r);
                AnnouncementBox(c, out.r);
                Fight(s, c, out);
            },
            true));
        return out;
    }();
    return results;
}

std::string At(const std::string& key) {
    auto it = Played().r.find(key);
    return it == Played().r.end() ? "<missing>" : it->second;
}

TEST(UiDrawn, SimpleTooltipBoxFitsItsText) {
    EXPECT_EQ(At("simple box row"), At("simple box row expected"));
    EXPECT_EQ(At("simple box left edge"), "1");
    EXPECT_EQ(At("simple box right edge"), "1");
    EXPECT_EQ(At("simple box has text"), "yes");
}

TEST(UiDrawn, SpeechBubbleFrameGrowsFromItsAnchor) {
    EXPECT_EQ(At("bubble row"), At("bubble row expected"));
    // The frame's tiles run from y - 22 to y - 5; the tail reaches below.
    EXPECT_EQ(At("bubble top"), ".#");
    EXPECT_EQ(At("bubble bottom"), "#.");
    EXPECT_EQ(At("bubble tail"), "#");
}

TEST(UiDrawn, ArrowChainDotsFallWhereTheCountdownsPutThem) {
    EXPECT_EQ(At("chain dots"), "92+ 84+ 76+ 68+ 60- 45+ 37+ 29+ 21+ 13+ 3- ");
    EXPECT_EQ(At("chain base"), "yes");
}

TEST(UiDrawn, FloatingBarsShowOnlyWhatIsNotWhole) {
    // Half health: 8 of the 16 pixels of the track are red.
    EXPECT_EQ(At("health bar"), ".#rrrrrrrr#########..");
    EXPECT_EQ(At("whole creature"), std::string(21, '.'));
}

TEST(UiDrawn, AnnouncementBoxGrowsWithItsText) {
    EXPECT_EQ(At("announcement row"), At("announcement row expected"));
}

TEST(UiDrawn, PictureOfSeveralHelpers) {
    const std::string& shot = Played().shot;
    ASSERT_FALSE(shot.empty());
    std::ifstream in(shot, std::ios::binary);
    const std::string frame((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(frame.empty()) << shot;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string reference = std::string(source) + "/tests/game/references/ui_helpers.png";
    if (std::getenv("MARROWEN_UPDATE_REFERENCES")) std::ofstream(reference, std::ios::binary) << frame;
    std::ifstream ref(reference, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(ref)), {});
    EXPECT_TRUE(frame == expected) << "the picture differs from " << reference << "; see " << shot;
}
}  // namespace
