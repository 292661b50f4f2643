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
