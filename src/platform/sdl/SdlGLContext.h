// The OpenGL context of an SDL window, for the GL back end: made, made
// current, swapped. Keeps SDL out of the GL code.
#pragma once

class IPlatformWindow;

void* SdlGL_CreateContext(IPlatformWindow* window);
void SdlGL_DeleteContext(void* context);
void* SdlGL_GetProcAddress(const char* name);
void SdlGL_Swap(IPlatformWindow* window);
// Drawable size of the window in pixels.
void SdlGL_GetDrawableSize(IPlatformWindow* window, int* width, int* height);
// How many presents old the window's back buffer contents are (1: the last
// frame's, as a swap by copy leaves them), from the window system's buffer
// age query; -1 where it cannot say, 0 where the contents are undefined.
int SdlGL_BackBufferAge(IPlatformWindow* window);
