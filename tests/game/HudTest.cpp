// The HUD during a run, played by the real game on Mesa with scripted input:
// Play and Start on the main menu, floor 1 built behind the loading screen
// and faded in, then the HUD's draw-end event watched frame by frame (which
// sections run, in which order, behind which gates, against
// stated_hud_sections.tsv written from the design), the drawing state each
// section leaves, Escape, the panel's tab, the pause frost and an area
// title, each by keys and clicks. Frames are left in the save area as
// hud_*.actual.png and checked at a few pixels; the committed
// tests/game/references/hud_*.png are such frames for a person to look at
// (the floor differs from run to run, so they are not compared;
// MARROWEN_UPDATE_REFERENCES=1 rewrites them).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "ScriptedVisit.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "game/hud/HudDraw.h"
#include "gfx/DrawColour.h"
#include "gfx/ImageDecode.h"
#include "input/InputState.h"
#include "resources/Text.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using namespace ScriptedVisit;

constexpr int KEY_ESCAPE = 27, KEY_ALT = 18;

// ---------------------------------------------------------------- the stated event
struct StatedSection {
    int number = 0, line = 0;
    std::string name, gate;
    std::string font, colour, alpha, halign;  // "-" unchanged, "?" not checked
};

std::vector<StatedSection> Stated() {
    std::vector<StatedSection> rows;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (!source) return rows;
    std::ifstream in(std::string(source) + "/tests/game/stated_hud_sections.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        StatedSection s;
        std::string number, at;
        std::getline(fields, number, '\t');
        std::getline(fields, s.name, '\t');
        std::getline(fields, s.gate, '\t');
        std::getline(fields, at, '\t');
        std::getline(fields, s.font, '\t');
        std::getline(fields, s.colour, '\t');
        std::getline(fields, s.alpha, '\t');
        std::getline(fields, s.halign, '\t');
        s.number = std::stoi(number);
        s.line = std::stoi(at);
        rows.push_back(s);
    }
    return rows;
}

// The sections the stated event runs in a frame where the gates named are open.
std::vector<int> StatedRun(const std::set<std::string>& open) {
    std::vector<int> run;
    for (const StatedSection& s : Stated())
        if (open.count(s.gate)) run.push_back(s.number);
    return run;
}

// ---------------------------------------------------------------- the visit
struct DrawState {
    int font = 0, halign = 0;
    double colour = 0, alpha = 0;
};

struct TitleState {
    double size, timer, shrink, alpha, x;
    bool shown;
};

struct Visit {
    std::map<std::string, double> at;
    std::vector<std::vector<int>> floorFrames;           // sections of each frame on floor 1, nothing open
    std::map<std::string, std::vector<int>> gateFrames;  // sections of the frame with one gate opened
    std::map<int, DrawState> left;                       // the drawing state each section leaves
    std::map<std::string, std::string> stageText;
    std::vector<double> fadeIn, slideOut, slideIn;
    std::vector<std::pair<double, double>> frostIn, frostOut;
    std::vector<TitleState> title;
    std::map<std::string, std::string> shots;
    int exitCode = -1;
};

bool Shown(const RValue& title) {
    const char* text = Value_GetStringText(&title);
    return text && text[0];
}

CInstance* Hud(CInstance* any) { return First(any, GameObject::HUD); }
double HudVar(CInstance* any, int32_t slot) {
    CInstance* hud = Hud(any);
    return hud && Value_Kind(&Slot(hud, slot)) == VALUE_REAL ? SlotReal(hud, slot) : NAN;
}
CInstance* Player(CInstance* any) {
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::Character); with.Next();)
        if (SlotReal(s, AI) == 1) return s;
    return nullptr;
}

// One frame of the gate table: what it opens before the HUD draws and closes after.
struct GateRow {
    const char* name;
    std::set<std::string> open;
    std::function<void(CInstance* hud)> set, unset;
};

std::vector<GateRow> GateRows() {
    auto flag = [](int32_t slot) {
        return std::pair{[slot](CInstance* hud) { SetSlotReal(hud, slot, 1); },
                         [slot](CInstance* hud) { SetSlotReal(hud, slot, 0); }};
    };
    auto global = [](int32_t slot) {
        return std::pair{[slot](CInstance*) { SetGlobal(slot, 1.0); }, [slot](CInstance*) { SetGlobal(slot, 0.0); }};
    };
    const std::set<std::string> base = {"none", "target"};
    auto with = [&base](const char* gate) {
        std::set<std::string> open = base;
        open.insert(gate);
        return open;
    };
    auto nothing = [](CInstance*) {};
    std::vector<GateRow> rows;
    rows.push_back({"nothing open", base, nothing, nothing});
    rows.push_back({"no player", {"none"}, [](CInstance* hud) { SetSlotReal(hud, Target, -4); }, nothing});
    rows.push_back({"alt held", with("target+alt"), nothing, [](CInstance*) { Input_OnKeyUp(KEY_ALT); }});
    auto [craftOn, craftOff] = flag(Crafting);
    rows.push_back({"crafting", with("crafting"), craftOn, craftOff});
    auto [copiesOn, copiesOff] = flag(SpellCopies);
    rows.push_back({"spell copies", with("spellcopies"), copiesOn, copiesOff});
    auto [learnOn, learnOff] = flag(LearningClass);
    rows.push_back({"learning a class", with("learning"), learnOn, learnOff});
    auto [raceOn, raceOff] = flag(TransformingRace);
    rows.push_back({"transforming", with("learning"), raceOn, raceOff});
    auto [shopOn, shopOff] = flag(Shopping);
    rows.push_back({"shopping", with("shopping"), shopOn, shopOff});
    auto [keysOn, keysOff] = global(ShowKeybinds);
    rows.push_back({"key help", with("keybinds"), keysOn, keysOff});
    auto [debugOn, debugOff] = global(DebugMode);
    rows.push_back({"debug", with("debug"), debugOn, debugOff});
    return rows;
}

std::vector<int> g_sections;
void Watch(int32_t number) { g_sections.push_back(number); }

DrawState CurrentDrawState() {
    return {g_TextState.font, g_TextState.halign, double(Draw_GetColour() & 0xFFFFFF), double(Draw_GetAlpha())};
}

// Calls every section on the HUD from a known drawing state and keeps what it leaves.
void RecordDrawStates(CInstance* hud, Visit& v) {
    SetSlotReal(hud, Diet, 1);
    SetSlotReal(hud, HungerMax, 100);
    for (int32_t slot : {EnergyAsHealth, AttributePoints, SkillPoints, Flash, ItemTooltips, AreaTitleSize})
        SetSlotReal(hud, slot, 0);
    SetSlotReal(hud, BossHPBarOn, -4);
    HudDraw::Locals locals;
    const HudDraw::Pen pen{hud, hud};
    for (const HudDraw::Section& section : HudDraw::SECTIONS) {
        Draw_SetFont(-1);
        Draw_SetHAlign(2);
        CallBuiltin(hud, hud, Fn::draw_set_colour, 0x123456);
        Draw_SetAlpha(0.4f);
        section.run(pen, locals);
        v.left[section.number] = CurrentDrawState();
    }
}

// The stage text the loading screen shows for a build state.
void RecordStageTexts(CInstance* hud, Visit& v) {
    const LocalValue state(Slot(hud, BuildState)), fade(Slot(hud, LoadFadeIn));
    for (const char* s : {"0", "4", "4.5", "9", "10"}) {
        SetSlotReal(hud, BuildState, std::stod(s));
        HudDraw::Locals locals;
        HudDraw::LoadingScreen(HudDraw::Pen{hud, hud}, locals);
        const char* text = Value_GetStringText(&locals.text);
        v.stageText[s] = text ? text : "<none>";
    }
    SetSlot(hud, BuildState, state);
    SetSlot(hud, LoadFadeIn, fade);
}

const Visit& VisitOnce() {
    static Visit visit = [] {
        Visit v;
        GameBoot::RemoveSettings();
        ScriptedVisit::Script s;
        std::string shotName;
        std::vector<int> releaseAfterDraw;
        // A key pressed in one frame is seen in the next, where it is released again.
        auto tap = [&releaseAfterDraw, &s](int key) {
            Input_OnKeyDown(key, false);
            releaseAfterDraw.push_back(key);
            s.Wait(1);
        };
        const std::vector<GateRow> rows = GateRows();
        int gateRow = -1;
        bool gateApplied = false, watchFloor = false, recordStates = false;
        bool watchFadeIn = false, watchFrostOut = false, watchTitle = false;

        auto drawX = [](CInstance* any) { return MenuVar(any, DrawX); };
        auto drawY = [](CInstance* any) { return MenuVar(any, DrawY); };
        s.Then([&](CInstance* self) {  // the menu's cover lifts
            if (!(MenuVar(self, FadeIn) <= 1)) return false;
            s.Wait(10);
            return true;
        });
        s.Then([&](CInstance* self) {
            Press(drawX(self) + 100, drawY(self) + 140);  // Play
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 140);
            s.Wait(25);
            return true;
        });
        s.Then([&](CInstance* self) {
            Press(drawX(self) + 100, drawY(self) + 300);  // Start
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 300);
            watchFadeIn = true;
            return true;
        });
        s.Then([&](CInstance* self) {
            PointAt(drawX(self) - 300, drawY(self) + 200);  // the pointer rests over the play area
            return true;
        });
        s.Then([&](CInstance* self) {  // the floor is being built behind the loading screen
            CInstance* world = First(self, GameObject::World);
            const double state = HudVar(self, BuildState);
            if (!world || !(state >= 1 && state <= 9) || HudVar(self, LoadFadeIn) != 1) return false;
            v.at["loading.BuildState"] = state;
            shotName = "hud_loading";
            return true;
        });
        s.Then([&](CInstance* self) {  // built, faded in, the loading screen gone
            if (!Player(self) || !(HudVar(self, BuildState) > 9) || HudVar(self, LoadFadeIn) != 0 ||
                HudVar(self, FadeInBox) != 0)
                return false;
            SetGlobal(ShowKeybinds, 0.0);  // the settings' default shows the key help
            watchFloor = true;
            s.Wait(10);
            return true;
        });
        s.Then([&](CInstance* self) {
            CInstance* hud = Hud(self);
            CInstance* player = Player(self);
            watchFloor = false;
            v.at["floor.Target"] = SlotReal(hud, Target) == player->id;
            v.at["floor.HealthMax"] = SlotReal(hud, HealthMax) == SlotReal(player, HealthMax);
            v.at["floor.MenuSlideIn"] = SlotReal(hud, MenuSlideIn);
            const double viewX = BuiltinReal(hud, BuiltinVar::view_xview.id, 0);
            const double viewW = BuiltinReal(hud, BuiltinVar::view_wview.id, 0);
            v.at["floor.DrawX"] = SlotReal(hud, DrawX) - (viewX + viewW - 210);
            v.at["floor.BarX"] = SlotReal(hud, BarX) - SlotReal(hud, DrawX);
            v.at["floor.InventoryY"] = SlotReal(hud, InventoryY) - SlotReal(hud, DrawY);
            shotName = "hud_floor1";
            return true;
        });
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].open.count("target+alt"))
                s.Then([](CInstance*) {  // held from the frame before
                    Input_OnKeyDown(KEY_ALT, false);
                    return true;
                });
            s.Then([&, r](CInstance*) {
                gateRow = int(r);
                return true;
            });
            s.Then([&](CInstance*) { return gateRow < 0; });
        }
        s.Then([&](CInstance*) {
            recordStates = true;
            return true;
        });
        s.Then([&](CInstance*) { return !recordStates; });

        // Escape: the item windows close first, then the panel hides, then the pause menu opens.
        s.Then([&](CInstance* self) {
            SetSlotReal(Hud(self), ItemTooltips, 2);
            tap(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc1.ItemTooltips"] = HudVar(self, ItemTooltips);
            v.at["esc1.MenuHidden"] = HudVar(self, MenuHidden);
            tap(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc2.MenuHidden"] = HudVar(self, MenuHidden);
            v.slideOut.push_back(HudVar(self, MenuSlideIn));
            return HudVar(self, MenuSlideIn) == 0 || v.slideOut.size() > 200;
        });
        s.Then([&](CInstance*) {
            tap(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc3.menu"] = First(self, GameObject::Menu) != nullptr;
            s.Wait(1);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc3.Escape"] = HudVar(self, Escape);  // the lock-out while the menu is up
            tap(KEY_ESCAPE);                               // the menu's own Escape closes it
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc4.menu"] = First(self, GameObject::Menu) != nullptr;
            v.at["esc4.Escape"] = HudVar(self, Escape);  // set in the step the menu closed
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc4.Escape.next"] = HudVar(self, Escape);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc4.Escape.after"] = HudVar(self, Escape);
            Input_OnKeyDown(KEY_ESCAPE, false);  // seen next step, which is as if a menu had just closed
            releaseAfterDraw.push_back(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            SetSlotReal(Hud(self), Escape, 2);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc5.menu"] = First(self, GameObject::Menu) != nullptr;
            s.Wait(2);
            return true;
        });
        s.Then([&](CInstance*) {
            tap(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc6.menu"] = First(self, GameObject::Menu) != nullptr;
            tap(KEY_ESCAPE);
            return true;
        });
        s.Then([&](CInstance* self) {
            s.Wait(3);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["esc7.menu"] = First(self, GameObject::Menu) != nullptr;
            v.at["esc7.MenuSlideIn"] = HudVar(self, MenuSlideIn);
            return true;
        });

        // The tab, 23 pixels inside the view's right edge while the panel is hidden.
        auto tabX = [](CInstance* self) {
            CInstance* hud = Hud(self);
            return BuiltinReal(hud, BuiltinVar::view_xview.id, 0) + BuiltinReal(hud, BuiltinVar::view_wview.id, 0) - 23 +
                   23 * SlotReal(hud, MenuSlideIn) / 210;
        };
        s.Then([&](CInstance* self) {
            Press(tabX(self) + 8, HudVar(self, DrawY) + 125 + 20);
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(tabX(self) + 8, HudVar(self, DrawY) + 125 + 20);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["tab.MenuHidden"] = HudVar(self, MenuHidden);
            if (HudVar(self, MenuHidden) != 0 && v.slideIn.empty()) return false;
            v.slideIn.push_back(HudVar(self, MenuSlideIn));
            if (HudVar(self, MenuSlideIn) == 210 || v.slideIn.size() > 200) {
                PointAt(HudVar(self, DrawX) - 300, HudVar(self, DrawY) + 200);
                return true;
            }
            return false;
        });

        // The pause key: time stands still behind the frost.
        s.Then([&](CInstance*) {
            tap(int(GlobalReal(PAUSEKEY)));
            return true;
        });
        s.Then([&](CInstance* self) {
            v.frostIn.push_back({HudVar(self, FrostFade), HudVar(self, FrostMainFade)});
            if (v.frostIn.size() < 45) return false;
            shotName = "hud_pause";
            return true;
        });
        s.Then([&](CInstance*) {
            tap(int(GlobalReal(PAUSEKEY)));
            watchFrostOut = true;
            return true;
        });
        s.Then([&](CInstance*) { return v.frostOut.size() >= 25; });

        // An area title, from the room generator's write to its clearing.
        s.Then([&](CInstance* self) {
            watchFrostOut = false;
            SetSlotString(Hud(self), AreaTitleText, "Sunken Halls");
            watchTitle = true;
            return true;
        });
        s.Then([&](CInstance* self) {
            if (!(HudVar(self, AreaTitleSize) >= 1)) return false;
            shotName = "hud_area_title";
            return true;
        });
        s.Then([&](CInstance*) {
            const size_t n = v.title.size();
            return (n > 2 && !v.title[n - 1].shown && !v.title[n - 2].shown) || n > 400;
        });

        std::map<std::string, GameBoot::Action> before, after;
        after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* self) {
            for (int key : releaseAfterDraw) Input_OnKeyUp(key);
            releaseAfterDraw.clear();
            s.Frame(self);
        };
        before["tsl_Object_HUD_Draw_73"] = [&](CInstance* hud) {
            g_sections.clear();
            if (gateRow >= 0) {
                rows[gateRow].set(hud);
                gateApplied = true;
            }
        };
        after["tsl_Object_HUD_Draw_73"] = [&](CInstance* hud) {
            if (watchFadeIn) v.fadeIn.push_back(SlotReal(hud, FadeInBox));
            if (watchFloor) v.floorFrames.push_back(g_sections);
            if (gateApplied) {
                v.gateFrames[rows[gateRow].name] = g_sections;
                rows[gateRow].unset(hud);
                gateApplied = false;
                gateRow = -1;
            }
            if (recordStates) {
                RecordDrawStates(hud, v);
                RecordStageTexts(hud, v);
                recordStates = false;
            }
            if (watchFrostOut) v.frostOut.push_back({SlotReal(hud, FrostFade), SlotReal(hud, FrostMainFade)});
            if (watchTitle)
                v.title.push_back({SlotReal(hud, AreaTitleSize), SlotReal(hud, AreaTitleTimer),
                                   SlotReal(hud, AreaTitleShrink), SlotReal(hud, AreaTitleAlpha),
                                   SlotReal(hud, AreaTitleX), Shown(Slot(hud, AreaTitleText))});
            if (shotName.empty()) return;
            const std::string file = shotName + ".actual.png";
            LocalValue name(file.c_str());
            BuiltinReference save = {"screen_save", -1};
            Builtin_FindFunction("screen_save", &save.id);
            std::filesystem::remove(GameBoot::SaveArea() + "/" + file);
            CallBuiltin(hud, hud, save, name);
            v.shots[shotName] = GameBoot::SaveArea() + "/" + file;
            shotName.clear();
        };
        HudDraw::SetSectionWatch(Watch);
        GameBoot::RunBefore(before);
        v.exitCode = GameBoot::Run(after, 5000, true);
        HudDraw::SetSectionWatch(nullptr);
        return v;
    }();
    return visit;
}

double At(const char* key) {
    const auto& at = VisitOnce().at;
    auto it = at.find(key);
    if (it == at.end()) ADD_FAILURE() << "never reached: " << key;
    return it == at.end() ? NAN : it->second;
}

// ---------------------------------------------------------------- frames
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at a view position (the view is 640 x 360).
    std::array<int, 3> At(double vx, double vy) const {
        const int x = std::clamp(int(vx * width / 640), 0, width - 1), y = std::clamp(int(vy * height / 360), 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[2], p[1], p[0]};  // the decoder's order is blue, green, red, alpha
    }
    // Whether any pixel of a view rectangle passes a test.
    bool Any(double x1, double y1, double x2, double y2, const std::function<bool(std::array<int, 3>)>& test) const {
        for (double y = y1; y <= y2; y += 0.5)
            for (double x = x1; x <= x2; x += 0.5)
                if (test(At(x, y))) return true;
        return false;
    }
    double Brightness(double x1, double y1, double x2, double y2) const {
        double sum = 0;
        int n = 0;
        for (double y = y1; y <= y2; y += 1)
            for (double x = x1; x <= x2; x += 1, ++n) {
                const auto p = At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return n ? sum / n : 0;
    }
};

// The frame taken, kept beside the committed reference for a person to look at.
Picture Shot(const char* name) {
    Picture pic;
    const auto& shots = VisitOnce().shots;
    auto it = shots.find(name);
    if (it == shots.end()) {
        ADD_FAILURE() << "no frame taken: " << name;
        return pic;
    }
    std::ifstream in(it->second, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (source && std::getenv("MARROWEN_UPDATE_REFERENCES"))
        std::ofstream(std::string(source) + "/tests/game/references/" + name + ".png", std::ios::binary) << bytes;
    Texture_FreeDecodedPNG();
    const uint8_t* pixels = Texture_DecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                                              &pic.width, &pic.height, false);
    if (!pixels) {
        ADD_FAILURE() << "not a picture: " << it->second;
        return pic;
    }
    pic.rgba.assign(pixels, pixels + size_t(pic.width) * pic.height * 4);
    Texture_FreeDecodedPNG();
    return pic;
}

bool Near(std::array<int, 3> p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}
bool White(std::array<int, 3> p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }
bool NearBlack(std::array<int, 3> p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }

// ---------------------------------------------------------------- tests
void TheRunIsPlayedToItsEnd() {
    EXPECT_EQ(VisitOnce().exitCode, 0);
    EXPECT_EQ(Stated().size(), 35u);
}

void SectionsRunInTheStatedOrderWithTheirLines() {
    const std::vector<StatedSection> stated = Stated();
    ASSERT_EQ(stated.size(), 35u);
    for (size_t k = 0; k < stated.size(); ++k) {
        SCOPED_TRACE(stated[k].name);
        EXPECT_EQ(HudDraw::SECTIONS[k].number, stated[k].number);
        EXPECT_EQ(HudDraw::SECTIONS[k].line, stated[k].line);
    }
    // Every frame on floor 1 with nothing open runs the same sections.
    const Visit& v = VisitOnce();
    ASSERT_GE(v.floorFrames.size(), 5u);
    const std::vector<int> expected = StatedRun({"none", "target"});
    for (const std::vector<int>& frame : v.floorFrames) EXPECT_EQ(frame, expected);
}

void EachGateOpensItsSectionsAndNoOthers() {
    const Visit& v = VisitOnce();
    for (const GateRow& row : GateRows()) {
        SCOPED_TRACE(row.name);
        auto it = v.gateFrames.find(row.name);
        ASSERT_NE(it, v.gateFrames.end());
        EXPECT_EQ(it->second, StatedRun(row.open));
    }
}

void EachSectionLeavesTheDrawingStateItsDrawingLeaves() {
    const Visit& v = VisitOnce();
    const DrawState before = {-1, 2, double(0x123456), 0.4};
    for (const StatedSection& s : Stated()) {
        SCOPED_TRACE(std::to_string(s.number) + " " + s.name);
        auto it = v.left.find(s.number);
        ASSERT_NE(it, v.left.end());
        const DrawState& left = it->second;
        // Alpha is kept in 255ths.
        auto expect = [](const std::string& stated, double actual, double unchanged) {
            if (stated == "?") return;
            EXPECT_NEAR(actual, stated == "-" ? unchanged : std::stod(stated), 1.0 / 255) << stated;
        };
        expect(s.font, left.font, before.font);
        expect(s.colour, left.colour, before.colour);
        expect(s.alpha, left.alpha, before.alpha);
        expect(s.halign, left.halign, before.halign);
    }
}

void MirrorsThePlayerAndAnchorsThePanel() {
    EXPECT_EQ(At("floor.Target"), 1);
    EXPECT_EQ(At("floor.HealthMax"), 1);
    EXPECT_EQ(At("floor.MenuSlideIn"), 210);
    EXPECT_EQ(At("floor.DrawX"), 0);
    EXPECT_EQ(At("floor.BarX"), 0);
    EXPECT_EQ(At("floor.InventoryY"), 125);
}

void TheLoadingScreenCoversTheBuildingFloorWithItsStage() {
    const Visit& v = VisitOnce();
    const std::map<std::string, std::string> stages = {
        {"0", "Creating Spawn Room"}, {"4", "Placing Rooms"}, {"4.5", ""}, {"9", "Spawning Player"}, {"10", "Done!"}};
    EXPECT_EQ(v.stageText, stages);
    const Picture pic = Shot("hud_loading");
    ASSERT_GT(pic.width, 0);
    // The cover, opaque over the world, and the texts in white in the middle.
    for (auto [x, y] : {std::pair{20.0, 20.0}, {600, 40}, {40, 330}, {600, 330}})
        EXPECT_TRUE(Near(pic.At(x, y), 21, 21, 21)) << x << "," << y;
    EXPECT_TRUE(pic.Any(250, 155, 390, 168, White));  // "Loading Floor 1..."
    EXPECT_TRUE(pic.Any(250, 173, 390, 186, White));  // the stage
}

TEST(Hud, TheLoadingMapTileFollowsTheRoomsConnections) {
    struct Case {
        bool c0, c1, c2, c3;
        int tile;
    };
    const Case cases[] = {{1, 1, 1, 1, 1}, {1, 0, 1, 1, 2}, {1, 1, 1, 0, 2}, {0, 1, 1, 1, 3}, {1, 1, 0, 1, 3},
                          {0, 1, 0, 1, 5}, {1, 1, 0, 0, 6}, {0, 0, 1, 1, 6}, {1, 0, 1, 0, 4}, {1, 0, 0, 0, 7},
                          {0, 0, 1, 0, 7}, {0, 1, 0, 0, 8}, {0, 0, 0, 1, 8}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HudDraw::MapTile(c.c0, c.c1, c.c2, c.c3), c.tile) << c.c0 << c.c1 << c.c2 << c.c3;
}

void ARunFadesInOverAHundredFrames() {
    const std::vector<double>& f = VisitOnce().fadeIn;
    ASSERT_GE(f.size(), 110u);
    EXPECT_NEAR(f[0], 0.99, 1e-9);
    for (size_t k = 1; k < 99; ++k) EXPECT_NEAR(f[k - 1] - f[k], 0.01, 1e-9) << k;
    for (size_t k = 101; k < f.size(); ++k) EXPECT_EQ(f[k], 0) << k;
}

void ThePanelFrameStandsAtTheViewsRightEdge() {
    const Picture pic = Shot("hud_floor1");
    ASSERT_GT(pic.width, 0);
    // The bar column's first trough and the inventory part's inner box.
    EXPECT_TRUE(Near(pic.At(430 + 60, 8), 22, 22, 28)) << pic.At(490, 8)[0];
    EXPECT_TRUE(Near(pic.At(430 + 100, 125 + 75), 46, 48, 64)) << pic.At(530, 200)[0];
    // The attribute box of the upper part.
    EXPECT_TRUE(Near(pic.At(430 + 150, 60), 40, 42, 56)) << pic.At(580, 60)[0];
}

void EscapeClosesTheItemWindowsThenHidesThePanelThenPauses() {
    EXPECT_EQ(At("esc1.ItemTooltips"), 0);
    EXPECT_EQ(At("esc1.MenuHidden"), 0);
    EXPECT_EQ(At("esc2.MenuHidden"), 1);
    EXPECT_EQ(At("esc3.menu"), 1);
    EXPECT_EQ(At("esc3.Escape"), 2);
    EXPECT_EQ(At("esc4.menu"), 0);
    EXPECT_EQ(At("esc4.Escape"), 2);
    EXPECT_EQ(At("esc4.Escape.next"), 1);
    EXPECT_EQ(At("esc4.Escape.after"), 0);
    EXPECT_EQ(At("esc5.menu"), 0);  // locked out the step after the menu closed
    EXPECT_EQ(At("esc6.menu"), 1);
    EXPECT_EQ(At("esc7.menu"), 0);
    EXPECT_EQ(At("esc7.MenuSlideIn"), 0);

    // The panel slides out by a fifth each step, landing exactly on 0.
    const std::vector<double>& out = VisitOnce().slideOut;
    ASSERT_GE(out.size(), 3u);
    for (size_t k = 1; k < out.size(); ++k) EXPECT_LT(out[k], out[k - 1]) << k;
    EXPECT_EQ(out.back(), 0);
}

void TheTabBringsThePanelBack() {
    EXPECT_EQ(At("tab.MenuHidden"), 0);
    const std::vector<double>& in = VisitOnce().slideIn;
    ASSERT_GE(in.size(), 3u);
    for (size_t k = 1; k < in.size(); ++k) EXPECT_GT(in[k], in[k - 1]) << k;
    EXPECT_EQ(in.back(), 210);
}

void PauseFrostsTheViewAndThaws() {
    const Visit& v = VisitOnce();
    ASSERT_GE(v.frostIn.size(), 40u);
    EXPECT_NEAR(v.frostIn[0].first, 0.03, 1e-9);
    for (const auto& [frost, main] : v.frostIn) {
        EXPECT_LT(frost, 1.03);
        EXPECT_LT(main, 1.03);
    }
    EXPECT_GE(v.frostIn.back().first, 1);
    EXPECT_GE(v.frostIn.back().second, 1);  // time stands still while no key is held
    ASSERT_GE(v.frostOut.size(), 24u);
    EXPECT_LE(v.frostOut[23].first, 0);
    EXPECT_LE(v.frostOut[23].second, 0);

    const Picture paused = Shot("hud_pause"), floor1 = Shot("hud_floor1");
    ASSERT_GT(paused.width, 0);
    ASSERT_GT(floor1.width, 0);
    // Ice along the play area's left edge, and "Paused" in pale cyan near its bottom.
    EXPECT_GT(paused.Brightness(4, 100, 30, 260), floor1.Brightness(4, 100, 30, 260) + 60);
    const double cx = (640 - 210) / 2.0;
    EXPECT_TRUE(paused.Any(cx - 50, 360 * 0.91, cx + 50, 360 * 0.91 + 20,
                           [](std::array<int, 3> p) { return p[1] > 200 && p[2] > 200 && p[0] < p[1] - 8; }));
}

void AnAreaTitleGrowsHoldsDriftsAndClears() {
    const std::vector<TitleState>& t = VisitOnce().title;
    ASSERT_GE(t.size(), 200u);
    EXPECT_NEAR(t[0].size, 0.06, 1e-9);
    int held = 0, fading = 0;
    for (size_t k = 1; k < t.size(); ++k) {
        if (!t[k].shown) continue;
        if (t[k].timer > t[k - 1].timer) {
            EXPECT_GE(t[k - 1].size, 1 - 1e-9) << k;
            ++held;
        }
        if (t[k].alpha < t[k - 1].alpha) {
            EXPECT_NEAR(t[k - 1].alpha - t[k].alpha, 0.1, 1e-9) << k;
            EXPECT_GT(t[k].x, 1.5) << k;
            ++fading;
        }
        EXPECT_LE(t[k].size, 1.2 + 1e-9);
    }
    EXPECT_EQ(held, 180);
    EXPECT_GE(fading, 9);
    EXPECT_FALSE(t.back().shown);
    EXPECT_EQ(t.back().size, 0);
    EXPECT_EQ(t.back().alpha, 1);

    const Picture pic = Shot("hud_area_title");
    ASSERT_GT(pic.width, 0);
    const double cx = (640 - 210) / 2.0;
    EXPECT_TRUE(pic.Any(cx - 60, 34, cx + 60, 66, White));
    EXPECT_TRUE(pic.Any(cx - 60, 34, cx + 60, 66, NearBlack));
}

// One visit per process: every check reads the same run.
TEST(Hud, ARunShowsItsInterface) {
    {
        SCOPED_TRACE("TheRunIsPlayedToItsEnd");
        TheRunIsPlayedToItsEnd();
    }
    {
        SCOPED_TRACE("SectionsRunInTheStatedOrderWithTheirLines");
        SectionsRunInTheStatedOrderWithTheirLines();
    }
    {
        SCOPED_TRACE("EachGateOpensItsSectionsAndNoOthers");
        EachGateOpensItsSectionsAndNoOthers();
    }
    {
        SCOPED_TRACE("EachSectionLeavesTheDrawingStateItsDrawingLeaves");
        EachSectionLeavesTheDrawingStateItsDrawingLeaves();
    }
    {
        SCOPED_TRACE("MirrorsThePlayerAndAnchorsThePanel");
        MirrorsThePlayerAndAnchorsThePanel();
    }
    {
        SCOPED_TRACE("TheLoadingScreenCoversTheBuildingFloorWithItsStage");
        TheLoadingScreenCoversTheBuildingFloorWithItsStage();
    }
    {
        SCOPED_TRACE("ARunFadesInOverAHundredFrames");
        ARunFadesInOverAHundredFrames();
    }
    {
        SCOPED_TRACE("ThePanelFrameStandsAtTheViewsRightEdge");
        ThePanelFrameStandsAtTheViewsRightEdge();
    }
    {
        SCOPED_TRACE("EscapeClosesTheItemWindowsThenHidesThePanelThenPauses");
        EscapeClosesTheItemWindowsThenHidesThePanelThenPauses();
    }
    {
        SCOPED_TRACE("TheTabBringsThePanelBack");
        TheTabBringsThePanelBack();
    }
    {
        SCOPED_TRACE("PauseFrostsTheViewAndThaws");
        PauseFrostsTheViewAndThaws();
    }
    {
        SCOPED_TRACE("AnAreaTitleGrowsHoldsDriftsAndClears");
        AnAreaTitleGrowsHoldsDriftsAndClears();
    }
}
}  // namespace
