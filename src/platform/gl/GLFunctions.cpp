#include "platform/gl/GLFunctions.h"

#include "core/Console.h"

bool GLFunctions_Load(GLFunctions* gl, void* (*lookup)(const char*)) {
    bool ok = true;
#define MARROWEN_GL_LOAD(type, name)                                         \
    gl->name = reinterpret_cast<type>(lookup(#name));                       \
    if (!gl->name) {                                                         \
        g_OutputConsole->Output("OpenGL entry point %s is missing\n", #name); \
        ok = false;                                                          \
    }
    MARROWEN_GL_FUNCTIONS(MARROWEN_GL_LOAD)
#undef MARROWEN_GL_LOAD
    gl->glClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(lookup("glClipControl"));
    gl->glGetProgramResourceiv =
        reinterpret_cast<PFNGLGETPROGRAMRESOURCEIVPROC>(lookup("glGetProgramResourceiv"));
    return ok;
}
