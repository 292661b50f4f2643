// The HUD's draw-end event: its frame (god rays, panel anchors, the
// low-health vignette) and its 35 sections, run in a fixed order each frame
// with their gates. The sections share the event's locals and the drawing
// state (font, colour, alpha, alignment): the event never resets it, so each
// section draws with what the one before it left.
#pragma once

#include <cstdint>

#include "game/DrawPen.h"

namespace HudDraw {

using namespace GameDraw;

// The event's locals: undefined on entry to each frame, kept from one
// section to the next, released when the event ends.
struct Locals {
    LocalValue bloodLevel;
    LocalValue i, j, k, n;
    LocalValue item, itemID, limb;
    LocalValue text, nameText;
    LocalValue xx, yPos, canClick;
    LocalValue shopX, shopY;  // set by the shop, read by the coin exchange
    LocalValue outlineX, outlineY, outlineText;
};

// One section of the event. `pen` draws on the HUD; a section that returns
// false ends the event for this frame (an item action taken from a pinned
// item panel).
using SectionRun = bool (*)(const Pen& pen, Locals& locals);
using SectionGate = bool (*)(const Pen& pen);

struct Section {
    int32_t number;  // 1 to 35, the event's order
    int32_t line;    // the error report's line at the section's first statement
    SectionGate gate;
    SectionRun run;
};

// The sections in the event's order.
extern const Section SECTIONS[35];

// Told the number of each section as it starts, when set.
using SectionWatch = void (*)(int32_t number);
void SetSectionWatch(SectionWatch watch);

// The loading map's tile of a room from which of its four neighbours exist.
int32_t MapTile(bool c0, bool c1, bool c2, bool c3);

// Whether the HUD's Target names a live instance.
bool TargetExists(const Pen& pen);

// The sections (their numbers in the event's order).
bool GroundLabels(const Pen&, Locals&);            // 1
bool CraftingWindow(const Pen&, Locals&);          // 2
bool SpellCopiesWindow(const Pen&, Locals&);       // 3
bool ClassLearningList(const Pen&, Locals&);       // 4
bool StatusBarLayout(const Pen&, Locals&);         // 5
bool PauseFrost(const Pen&, Locals&);              // 6
bool AreaTitle(const Pen&, Locals&);               // 7
bool PanelFrame(const Pen&, Locals&);              // 8
bool ClassLearningButtons(const Pen&, Locals&);    // 9
bool StatusBars(const Pen&, Locals&);              // 10
bool HungerBar(const Pen&, Locals&);               // 11
bool BarFrameAndShields(const Pen&, Locals&);      // 12
bool StatisticPanel(const Pen&, Locals&);          // 13
bool FloorLevelAndExperience(const Pen&, Locals&); // 14
bool ClassPanel(const Pen&, Locals&);              // 15
bool SkillPoints(const Pen&, Locals&);             // 16
bool BodySlots(const Pen&, Locals&);               // 17
bool CurrencyTally(const Pen&, Locals&);           // 18
bool ShopPanel(const Pen&, Locals&);               // 19
bool ShopSaleBox(const Pen&, Locals&);             // 20
bool CoinExchange(const Pen&, Locals&);            // 21
bool Inventory(const Pen&, Locals&);               // 22
bool HeldItemAndPins(const Pen&, Locals&);         // 23
bool ItemPanelLayout(const Pen&, Locals&);         // 24
bool ItemPanels(const Pen&, Locals&);              // 25
bool ItemPanelsClosing(const Pen&, Locals&);       // 26
bool BuffIcons(const Pen&, Locals&);               // 27
bool CooldownCounters(const Pen&, Locals&);        // 28
bool FadeIn(const Pen&, Locals&);                  // 29
bool KeyBindingHelp(const Pen&, Locals&);          // 30
bool DebugOverlay(const Pen&, Locals&);            // 31
bool BossBar(const Pen&, Locals&);                 // 32
bool Speech(const Pen&, Locals&);                  // 33
bool LoadingScreen(const Pen&, Locals&);           // 34
bool BuildProgressCopy(const Pen&, Locals&);       // 35

}  // namespace HudDraw
