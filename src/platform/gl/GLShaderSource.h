// The game's shaders as the OpenGL device compiles them. The data file's
// sources are written in the 1.20 dialect of the shading language; each is
// wrapped into a 3.30 core shader that declares the runtime's standard
// uniforms (ts_Matrices, ts_Lights_*, ts_AmbientColour, ts_LightingEnabled
// and, for the pixel stage, the sampler ts_BaseTexture), maps the old
// keywords onto the new ones, and runs the game's own main from a main of its
// own: the vertex stage's moves the position into the device's clip space,
// the pixel stage's applies the alpha test, which the core profile no longer
// does in fixed function.
#pragma once

#include <string>

// Names of the wrapper's own uniforms begin with this; they are not the
// game's and never appear among a shader's constants.
constexpr const char* GL_SHADER_INTERNAL_PREFIX = "_mw_";

std::string GLShader_WrapVertex(const char* source, bool flipY);
std::string GLShader_WrapPixel(const char* source);
