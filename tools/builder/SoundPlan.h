// The sounds' side of a build: the AUDO chunks and the files written beside
// the data file (see SoundPlan.cpp for the layout).
#pragma once

#include <cstddef>
#include <vector>

#include "builder/BuildContext.h"
#include "builder/FormImage.h"

struct BuildResult;

// An AUDO chunk of the data of the given sounds (indices into the
// description's sounds), in that order: u32 count, count u32 offsets, then
// the entries {u32 length, bytes}, each on a 4-byte boundary.
void AudioChunk_Write(FormImage& f, const GameDescription& d, const std::vector<size_t>& entries);

// Adds the audio group files and the streamed sounds' files to the result.
void AudioFiles_Add(const BuildContext& c, BuildResult& result);
