// Generated pictures of the in-game interface: the side panel's pieces and
// its tab, the pause frost, the low-health vignette, the god ray over a way
// out and the room tiles of the floor loading map.
#pragma once

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

// Whether `look` is one of the interface's looks, and frame `frame` of a
// sprite of that look.
bool HudArt_Has(const std::string& look);
AssetImage HudArt_Frame(const SpriteRow& s, int32_t frame);
