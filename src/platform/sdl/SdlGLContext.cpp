#include "platform/sdl/SdlGLContext.h"

#include <SDL2/SDL.h>

#include "core/Console.h"
#include "platform/PlatformWindow.h"

namespace {
SDL_Window* WindowOf(IPlatformWindow* w) { return static_cast<SDL_Window*>(w->NativeHandle()); }
}  // namespace

void* SdlGL_CreateContext(IPlatformWindow* window) {
    SDL_GLContext c = SDL_GL_CreateContext(WindowOf(window));
    if (!c) {
        g_OutputConsole->Output("Failed to create an OpenGL 3.3 context: %s\n", SDL_GetError());
        return nullptr;
    }
    // Pacing is the frame tick's own sleep: never wait for the display here.
    SDL_GL_SetSwapInterval(0);
    return c;
}

void SdlGL_DeleteContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* SdlGL_GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlGL_Swap(IPlatformWindow* window) { SDL_GL_SwapWindow(WindowOf(window)); }

void SdlGL_GetDrawableSize(IPlatformWindow* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(WindowOf(window), width, height);
}
