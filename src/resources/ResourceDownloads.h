// Sprites and backgrounds added from an http:// or https:// address: the
// resource's slot exists at once and stays empty until the download has
// arrived; then the image is decoded into it and the asynchronous event 60
// tells the game, with {"filename", "id", "http_status", "status"}.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

struct DownloadContext {
    int32_t index;
    int32_t frames;
    int32_t xo, yo;
    bool flag1, flag2, flag3, flag4;
};

void Resource_StartDownload(bool sprite, const char* url, DownloadContext context);

// The completion handlers: the event's map, the image decoded into the slot.
int32_t Sprite_OnDownloaded(HTTP_REQ_CONTEXT* request, void* context, int32_t* map);
int32_t Background_OnDownloaded(HTTP_REQ_CONTEXT* request, void* context, int32_t* map);
