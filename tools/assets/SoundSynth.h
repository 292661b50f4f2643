// Sounds synthesised at build time, the same bytes on every run: short
// effects as 16-bit mono WAV images at 22050 Hz, looping music as Ogg Vorbis
// (mono, 22050 Hz) for streaming.
//
// A recipe is a list of key=value words (sounds.tsv):
//   wave=sine|square|saw|noise  the voice of an effect
//   f0=, f1=      start and end pitch in Hz (a glide, or the arpeggio's ends)
//   steps=        notes of an arpeggio between f0 and f1 (1: a glide)
//   attack=       seconds of the rise; decay= how fast it fades (per second)
//   tone=         0..1, how much of the noise's highs are kept
//   gain=         0..1, the peak level
// Music is wave=music with root= (Hz of the key's root), tempo= (beats a
// minute), mode=major|minor|dorian and seed=: a bass line and a melody over
// the mode, bar after bar, whose last bar leads back into the first so that
// the loop joins without a click (every note ends at zero level).
#pragma once

#include <cstdint>
#include <vector>

#include "assets/AssetTables.h"

constexpr int32_t SOUND_RATE = 22050;

// The WAV image of an effect or the Ogg Vorbis file of a music track;
// throws AssetError for a recipe it cannot read.
std::vector<uint8_t> Sound_Synthesise(const SoundRow& sound);
