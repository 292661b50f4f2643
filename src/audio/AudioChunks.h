// The readers of the sound chunks (SOND, AGRP, AUDO), installed into the
// data-file loader's chunk dispatcher.
#pragma once

#include "runner/ChunkDispatch.h"

using AudioChunkSetReaderFn = bool (*)(const char* tag, ChunkReader reader, ChunkReset reset);
void AudioChunks_Install(AudioChunkSetReaderFn setReader);
