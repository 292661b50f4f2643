// The application surface and the GUI layer. The room's views draw into the
// application surface, an ordinary surface that the frame then stretches
// over the window (letterboxed to its own aspect ratio when the keep-aspect
// option is on); the GUI passes follow in window pixels through a transform
// that maps GUI coordinates (by default the application surface's size)
// onto the part of the window where the application surface was shown.
//
// The switches and sizes live where their built-ins keep them: the enabled
// flags and sizes in `g_AppSurface` (gfx/ViewArea.h), the id and a pending
// resize in `g_AppSurfaceIds` (gfx/Surface.h), the GUI size and maximise
// settings in `g_GuiLayer` (files/PlatformBuiltins.h).
#pragma once

#include <cstdint>

#include "gfx/Matrix.h"

// The size the surface had when it was last disabled; taken again when it
// is enabled. -1 until it has been disabled once.
extern int32_t AppSurface_SavedWidth, AppSurface_SavedHeight;
// Set only while the frame drawing creates the application surface.
extern bool AppSurface_Creating;
// Window pixels to GUI coordinates, kept for the mouse conversions.
extern Matrix44 Graphics_InverseGuiMatrix;

// Frees, creates or resizes the application surface as its switches say
// (the first step of every frame).
void AppSurface_Update();

// When the frame offers the application surface to be drawn in the back
// buffer itself (the device gives it its own pixels back whenever anything
// needs them, so this decides cost, never pixels): by default when it is
// shown whole and one to one and no drawing is expected after it (no
// Post-Draw or GUI event, no cursor sprite); tests force either way.
enum AppSurfaceLend { APP_SURFACE_LEND_WHEN_LAST, APP_SURFACE_LEND_ALWAYS, APP_SURFACE_LEND_NEVER };
extern AppSurfaceLend AppSurface_Lend;
// Frames whose application surface was drawn in the back buffer itself.
extern int64_t AppSurface_FramesInBackBuffer;
void AppSurface_OfferToBackBuffer();
// Presents a surface over a window rectangle, letterboxed when asked; with
// reset states the drawing ignores the requested culling, depth, lighting,
// fog, blending, alpha test and stencil, which are sent again afterwards.
void Graphics_DrawAppSurface(int32_t id, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates);
void Graphics_GetGuiMatrices(Matrix44* gui, Matrix44* inverse, float* xscale, float* yscale, float* xoffset,
                             float* yoffset);
void Graphics_ComputeGuiBounds();
void Graphics_BeginGui();

// Connects the application surface and the GUI transform to the surfaces,
// the execution core's variables and the input layer.
void AppSurface_Install();
