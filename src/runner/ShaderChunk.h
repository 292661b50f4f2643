// The reader of the SHDR chunk: the game's shaders, each with its name, its
// kind, source texts in several shading languages, its vertex attribute
// names and optional precompiled blobs. Every record is added to the shader
// table and compiled.
#pragma once

#include "runner/ChunkDispatch.h"

bool Shader_LoadChunk(const ChunkBody& chunk);
// Installs the reader with the chunk dispatcher and the shaders' name
// look-up with the resource services.
void ShaderChunk_Install();
