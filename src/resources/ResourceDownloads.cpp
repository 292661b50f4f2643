#include "resources/ResourceDownloads.h"

#include "core/Console.h"
#include "core/DsMap.h"
#include "net/HttpClient.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"

namespace {
constexpr int32_t ASYNC_EVENT_IMAGE_LOADED = 60;

void FreeContext(HTTP_REQ_CONTEXT* request) {
    delete static_cast<DownloadContext*>(request->userData);
    request->userData = nullptr;
}

// The event's map; true when there is an image to decode.
bool Announce(HTTP_REQ_CONTEXT* r, const DownloadContext* c, int32_t* map) {
    const int32_t n = r->received.load();
    const DsNamedValue entries[] = {
        {"filename", 0, r->url ? r->url : ""},
        {"id", static_cast<double>(c->index), nullptr},
        {"http_status", static_cast<double>(r->httpStatus), nullptr},
        {"status", n > 0 ? 0.0 : -1.0, nullptr},
    };
    *map = DS_MapCreateWithEntries(4, entries);
    return r->httpStatus == 200 && n > 0 && r->data;
}
}  // namespace

void Resource_StartDownload(bool sprite, const char* url, DownloadContext context) {
    g_HttpUsed = true;
    Http_Get(url, sprite ? Sprite_OnDownloaded : Background_OnDownloaded, FreeContext, new DownloadContext(context));
}

int32_t Sprite_OnDownloaded(HTTP_REQ_CONTEXT* r, void* context, int32_t* map) {
    const auto* c = static_cast<DownloadContext*>(context);
    CSprite* s = Sprite_GetByIndex(c->index);
    if (!Announce(r, c, map) || !s) return ASYNC_EVENT_IMAGE_LOADED;
    if (!s->LoadFromMemory(r->data, r->received.load(), c->frames, c->flag1, c->flag2, c->flag3, c->xo, c->yo,
                           !c->flag2)) {
        g_DebugConsole->Output("Failed to decode data in Sprite_Add %s\n", r->url ? r->url : "");
        return ASYNC_EVENT_IMAGE_LOADED;
    }
    s->index = c->index;
    s->name = Sprite_GetName(c->index);
    Sprite_InvalidateInstances(c->index);
    return ASYNC_EVENT_IMAGE_LOADED;
}

int32_t Background_OnDownloaded(HTTP_REQ_CONTEXT* r, void* context, int32_t* map) {
    const auto* c = static_cast<DownloadContext*>(context);
    CBackground* b = Background_GetByIndex(c->index);
    if (!Announce(r, c, map) || !b) return ASYNC_EVENT_IMAGE_LOADED;
    if (!b->LoadFromMemory(r->data, r->received.load(), c->flag1, c->flag2, c->flag3, !c->flag1))
        g_DebugConsole->Output("Failed to decode data in Sprite_Add %s\n", r->url ? r->url : "");
    return ASYNC_EVENT_IMAGE_LOADED;
}
