// The HUD's draw-end event: the frame before the first section, then the
// sections in order, each behind its gate, until the last or until one ends
// the event early.
#include <cmath>

#include "game/GameCode.h"
#include "game/hud/HudDraw.h"
#include "vm/DirectCalls.h"

namespace HudDraw {
namespace {
constexpr int32_t KEY_ALT = 18;
SectionWatch g_watch = nullptr;

bool Always(const Pen&) { return true; }
bool TargetAndAlt(const Pen& pen) {
    return TargetExists(pen) && CallBuiltin(pen.self, pen.other, Fn::keyboard_check, KEY_ALT).On();
}
bool Crafting(const Pen& pen) { return std::trunc(pen.Var(GameVar::Crafting)) > 0 && TargetExists(pen); }
bool SpellCopies(const Pen& pen) { return Above(pen.Var(GameVar::SpellCopies), 0) && TargetExists(pen); }
bool Learning(const Pen& pen) {
    return std::trunc(pen.Var(GameVar::LearningClass)) > 0 || std::trunc(pen.Var(GameVar::TransformingRace)) > 0;
}
bool Shopping(const Pen& pen) { return pen.Var(GameVar::Shopping) > 0.5; }
bool ShowKeybinds(const Pen&) { return GlobalReal(GameVar::ShowKeybinds) > 0.5; }
bool DebugMode(const Pen&) { return GlobalReal(GameVar::DebugMode) > 0.5; }

// God rays hang over every way out of the dungeon.
void GodRays(const Pen& pen) {
    CInstance *s = pen.self, *o = pen.other;
    const double viewY = pen.ViewY();
    for (WithLoop with(s, o, GameObject::EscapeStairs); with.Next();) {
        const LocalValue top = CallBuiltin(s, o, Fn::clamp, viewY - 32, 0, double(s->y) - 280);
        CallBuiltin(s, o, Fn::draw_sprite_ext, GameSprite::god_ray_spr, 0, double(s->x) + 8, top, 1, 1, 0, WHITE, 0.5);
    }
}

void Anchors(const Pen& pen) {
    using namespace GameVar;
    pen.Set(DrawX, pen.ViewX() + pen.ViewW() - pen.Var(MenuSlideIn));
    pen.Set(DrawY, pen.ViewY());
    pen.Set(InventoryY, pen.Var(DrawY) + 125 + pen.Var(InvDropdown));
}

// The vignette reddens the view from two thirds of the character's life down.
void Vignette(const Pen& pen, Locals& locals) {
    using namespace GameVar;
    locals.bloodLevel = LocalValue(1 - pen.Var(Health) / pen.Var(HealthMax) * 1.5);
    if (pen.Var(EnergyAsHealth) > 0.5) locals.bloodLevel = LocalValue(1 - pen.Var(Energy) / pen.Var(EnergyMax) * 1.5);
    locals.bloodLevel = CallBuiltin(pen.self, pen.other, Fn::clamp, locals.bloodLevel, 0, 1);
    const double w = pen.ViewW();
    pen.SpriteExt(GameSprite::hud_blood_spr, 0, pen.ViewX(), pen.ViewY(), (w - pen.Var(MenuSlideIn)) / w * 0.5, 0.5,
                  WHITE, pen.Var(BloodFlash) * 0.5 + locals.bloodLevel.Real() * 0.5);
}
}  // namespace

const Section SECTIONS[35] = {
    {1, 22, TargetAndAlt, GroundLabels},
    {2, 128, Crafting, CraftingWindow},
    {3, 256, SpellCopies, SpellCopiesWindow},
    {4, 319, Learning, ClassLearningList},
    {5, 414, Always, StatusBarLayout},
    {6, 432, Always, PauseFrost},
    {7, 482, Always, AreaTitle},
    {8, 510, Always, PanelFrame},
    {9, 531, Learning, ClassLearningButtons},
    {10, 568, Always, StatusBars},
    {11, 786, Always, HungerBar},
    {12, 819, Always, BarFrameAndShields},
    {13, 848, Always, StatisticPanel},
    {14, 1054, Always, FloorLevelAndExperience},
    {15, 1126, Always, ClassPanel},
    {16, 1461, Always, SkillPoints},
    {17, 1524, Always, BodySlots},
    {18, 1671, TargetExists, CurrencyTally},
    {19, 1703, Always, ShopPanel},
    {20, 1846, Shopping, ShopSaleBox},
    {21, 1947, Always, CoinExchange},
    {22, 2009, TargetExists, Inventory},
    {23, 2187, TargetExists, HeldItemAndPins},
    {24, 2269, Always, ItemPanelLayout},
    {25, 2314, TargetExists, ItemPanels},
    {26, 3112, Always, ItemPanelsClosing},
    {27, 3130, Always, BuffIcons},
    {28, 3183, Always, CooldownCounters},
    {29, 3225, Always, FadeIn},
    {30, 3236, ShowKeybinds, KeyBindingHelp},
    {31, 3334, DebugMode, DebugOverlay},
    {32, 3411, Always, BossBar},
    {33, 3524, Always, Speech},
    {34, 3566, Always, LoadingScreen},
    {35, 3654, Always, BuildProgressCopy},
};

void SetSectionWatch(SectionWatch watch) { g_watch = watch; }

bool TargetExists(const Pen& pen) {
    return Instance_Exists(pen.self, pen.other, SlotInt(pen.self, GameVar::Target));
}
}  // namespace HudDraw

void tsl_Object_HUD_Draw_73(CInstance* self, CInstance* other) {
    using namespace HudDraw;
    StackTraceScope trace("tsl_Object_HUD_Draw_73", 1);
    Locals locals;
    const Pen pen{self, other};
    trace.SetLine(3);
    GodRays(pen);
    trace.SetLine(8);
    Anchors(pen);
    trace.SetLine(12);
    Vignette(pen, locals);
    for (const Section& section : SECTIONS) {
        trace.SetLine(section.line);
        if (!section.gate(pen)) continue;
        if (g_watch) g_watch(section.number);
        if (!section.run(pen, locals)) break;
    }
}
