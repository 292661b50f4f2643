// The step's scrolling and animation of a room's layers: layer offsets move
// by their speeds, background and sprite elements advance their frames, and
// tile maps advance their animation clocks by their tile sets' frame times.
#include <cmath>

#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/GameTimer.h"
#include "runner/Layer.h"
#include "vm/Room.h"

namespace {
void Advance(float& index, float speed, int32_t speedType, int32_t sprite, double fps) {
    if (speedType == 1)
        index += speed;
    else if (fps != 0)
        index = static_cast<float>(index + speed / fps);
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_GetByIndex(sprite) : nullptr;
    const int32_t n = !s ? 0 : s->kind == SPRITE_SKELETON ? 1 : s->frameCount;
    if (index >= static_cast<float>(n))
        index -= static_cast<float>(n);
    else if (index < 0)
        index += static_cast<float>(n);
}
}  // namespace

void Layer_AnimateRoom(CRoom* room) {
    const double fps = Time_GetGameSpeed(&g_GameTimer);
    for (CLayer* l = room->layerFirst; l; l = l->next) {
        l->x += l->hspeed;
        l->y += l->vspeed;
        for (LayerElement* e = l->elements.first; e; e = e->next) {
            switch (e->kind) {
                case LAYER_ELEMENT_BACKGROUND: {
                    LayerBackground* b = static_cast<LayerBackgroundElement*>(e)->background;
                    if (b) Advance(b->imageIndex, b->imageSpeed, b->speedType, b->sprite, fps);
                    break;
                }
                case LAYER_ELEMENT_SPRITE: {
                    auto* s = static_cast<LayerSpriteElement*>(e);
                    Advance(s->imageIndex, s->imageSpeed, s->speedType, s->sprite, fps);
                    break;
                }
                case LAYER_ELEMENT_TILEMAP: {
                    auto* m = static_cast<LayerTileMapElement*>(e);
                    const CBackground* set = Background_GetByIndex(m->tileSet);
                    if (!set || set->tileFrameTime == 0 || fps == 0) break;
                    const double step = 1000000.0 / static_cast<double>(set->tileFrameTime) / fps;
                    double frame = m->frame + step;
                    if (set->framesPerTile > 0) frame = std::fmod(frame, static_cast<double>(set->framesPerTile));
                    m->frame = static_cast<float>(frame);
                    break;
                }
                default: break;
            }
        }
    }
}
