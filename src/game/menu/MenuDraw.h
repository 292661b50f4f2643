// What the sections of the menu's draw-end event share: the drawing calls
// they make on the Menu instance, the view and the pointer, and the sections
// themselves, run in the event's order by tsl_Object_Menu_Draw_73.
#pragma once

#include <cstdint>
#include <string>

#include "game/DrawPen.h"

namespace MenuDraw {

using GameDraw::Above;
using GameDraw::Below;
using GameDraw::Pen;
using GameDraw::Rgb;
using GameDraw::MB_LEFT, GameDraw::FA_LEFT, GameDraw::FA_CENTER, GameDraw::FA_RIGHT, GameDraw::FA_TOP,
    GameDraw::FA_MIDDLE;
using GameDraw::WHITE, GameDraw::SILVER, GameDraw::GRAY, GameDraw::BLACK, GameDraw::RED, GameDraw::MAROON,
    GameDraw::OVERLAY;
constexpr double PANEL_WIDTH = 210;  // the menu column at the view's right edge

// The sections, in the event's order.
void Frame(const Pen& pen);              // layout, overlay and fade-in decay
void Pickers(const Pen& pen);            // race and class pickers, Random block, screen border
void PanelBackground(const Pen& pen);    // the menu column's background
void MainButtons(const Pen& pen);        // logo, Play and Options, the panels' slides
void CreationInput(const Pen& pen);      // race scrolling, Start or Unlock
void BottomButton(const Pen& pen);       // Back, Quit or hold-to-give-up
void LoadingAndRunStart(const Pen& pen); // status text, loading cover, run-start fade
void DeathScreen(const Pen& pen);
void EndScreenFadeOut(const Pen& pen);
void VictoryScreen(const Pen& pen);

// The run time "h:mm:ss" of a number of seconds.
std::string RunTimeText(double seconds);

}  // namespace MenuDraw
