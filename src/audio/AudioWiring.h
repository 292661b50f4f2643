// Connects the sound systems to the runtime at process start: the chunk
// readers, the frame's audio steps, the services the engine asks for, the
// resource lookups by name and the built-in family.
#pragma once

#include "audio/AudioChunks.h"

void Audio_Install(AudioChunkSetReaderFn setReader);
