// Particle systems as elements of the layers of version-2 rooms: the
// particle area asks through its layer hooks, the layers draw a system's
// element through their particle-system service.
#include "resources/Particles.h"
#include "runner/Layer.h"
#include "vm/Room.h"

namespace {
// A new element bound to `system`: on the layer `layerId` when that layer
// is in the current room and layer functions act on that room, else on a
// dynamic layer of the current room at `depth`.
int32_t AddElement(int32_t layerId, float depth, int32_t system) {
    CRoom* room = g_CurrentRoom;
    if (!room) return -1;
    LayerParticleElement* e = Layer_NewParticleSystemElement();
    if (!e) return -1;
    e->system = system;
    CLayer* layer = layerId >= 0 && Layer_GetTargetRoom() == room ? Layer_FindById(room, layerId) : nullptr;
    const int32_t id = layer ? Layer_AddElement(room, layer, e, true)
                             : Layer_AddElementAtDepth(room, static_cast<int32_t>(depth), e, true, true);
    if (id < 0) Layer_FreeElement(e);
    return id;
}

void RemoveElement(int32_t element) { Layer_RemoveElement(g_CurrentRoom, element, true, false); }

bool LayerDepth(int32_t layerId, float* depth) {
    const CLayer* layer = Layer_FindById(Layer_GetTargetRoom(), layerId);
    if (!layer) return false;
    *depth = static_cast<float>(layer->depth);
    return true;
}

int32_t LayerFind(const char* name) {
    const CLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), name);
    return layer ? layer->id : -1;
}
}  // namespace

void ParticleLayers_Install() {
    g_ParticleLayerHooks = {AddElement, RemoveElement, LayerDepth, LayerFind};
    g_LayerServices.drawParticleSystem = Particle_DrawSystemIfAuto;
}
