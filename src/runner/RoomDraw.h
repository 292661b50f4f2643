// Drawing a frame of the current room, in a fixed order: the application
// surface's bookkeeping, Pre-Draw, each visible view (or the whole room)
// with its Draw Begin, depth-ordered content and Draw End, Post-Draw, the
// surface stack's balance check, the application surface to the window,
// the GUI passes and the cursor sprite. Views follow their targets before
// they are drawn, and their placement on screen is kept for the mouse.
#pragma once

#include <cstdint>

#include "gfx/ViewArea.h"

class CInstance;
struct CRoom;

// Draw sub-kinds of the draw event.
enum DrawEventKind : int32_t {
    DRAW_NORMAL = 0,
    DRAW_GUI = 64,
    DRAW_BEGIN = 72,
    DRAW_END = 73,
    DRAW_GUI_BEGIN = 74,
    DRAW_GUI_END = 75,
    DRAW_PRE = 76,
    DRAW_POST = 77,
};

// What the frame asks of areas drawn in it that other parts of the runtime
// own; a null routine means that area is not running (no room has layers,
// no particle system is drawn).
struct RoomDrawServices {
    bool (*roomHasLayers)(CRoom* room);
    void (*drawLayers)(CRoom* room, const IntRect& rect);
    // One draw event over the instances of a room with layers, wrapped in
    // their layers' shaders and scripts.
    void (*performLayeredEvent)(CRoom* room, int32_t type, int32_t subtype);
    // The largest depth of an automatically drawn particle system below
    // `below` (-1e9 when none), and drawing every one within 0.01 of a depth.
    float (*particleDepthBelow)(float below);
    void (*particlesDraw)(float depth);
};
extern RoomDrawServices g_RoomDrawServices;

// The instance whose default sprite is being drawn; null otherwise.
extern CInstance* Room_DrawingInstance;

void Room_DrawAll();
void Room_DrawView(const IntRect& rect);
void Room_PerformDrawEvent(const IntRect& rect, int32_t type, int32_t subtype);
// As Room_PerformDrawEvent; with clearFirst the target is cleared with the
// window colour just before the first instance that has the event. Answers
// whether that clear happened.
bool Room_PerformPreDrawEvent(const IntRect& rect, int32_t type, int32_t subtype, bool clearFirst);
void Room_DrawDepthMerged(const IntRect& rect);
void Room_DrawInstancesAndParticles(const IntRect& rect);
void Room_DrawInstances();
// One instance at the depth already set: its Draw event, or its sprite.
void Room_DrawInstance(CInstance* inst);
void Room_UpdateViews();
// The display size the current room asks for: the far edges of its visible
// views' ports (at least 8), or the room's size without views.
void Room_UpdateDisplaySize();

// Makes the frame tick draw through Room_DrawAll and connects the
// application surface and the GUI layer to their users.
void RoomDraw_Install();
