// The peer mixer of the audio benchmark: OpenAL Soft's loopback device,
// given the same sources, positions and listener as the engine's mixer.
// Kept in a unit of its own: its header's names are the same as the
// runtime's mixer's.
#pragma once

#include <cstdint>

struct PeerScene;

// `voices` looping mono 16-bit sources of `frames` frames at `rate` Hz, at
// the positions (x, y, z triples), into 48000 Hz stereo; null when the
// loopback device cannot be opened.
PeerScene* Peer_Create(int32_t voices, const int16_t* samples, int32_t frames, int32_t rate,
                       const float* positions, float reference, float maximum);
void Peer_Render(PeerScene* scene, int16_t* out, int32_t frames);
void Peer_Destroy(PeerScene* scene);
const char* Peer_Version();
