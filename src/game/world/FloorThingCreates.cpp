// The things a floor's build scatters whose own creates are not written yet
// (debris, moss, song auras, a tossed skull, the phylactery lying as an
// item): their parents' set-up, which the time control and the inherited
// events read.
#include "game/GameCode.h"
#include "game/InheritedCreate.h"

INHERITED_CREATE(Debris)
INHERITED_CREATE(MossPatch)
INHERITED_CREATE(SongAura)
INHERITED_CREATE(SkullTossed)
INHERITED_CREATE(ItemPhylactery)
