// The interface's generated sprites, drawn so that a player can tell what
// each is: tooltip and speech-bubble tiles, the announcement box, the
// floating status bars, experience orbs and beads, the attack-warning
// pieces, the key caps, the item cursor and the small curse flame.
#pragma once

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

// Frame `frame` of an interface sprite (look "interface").
AssetImage InterfaceArt_Frame(const SpriteRow& s, int32_t frame);
