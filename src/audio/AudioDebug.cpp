// The audio debug views: a table of every mixer source with its state,
// buffers and queue (`audio_debug`), or the stream channels' view of one
// sync group (`audio_sync_group_debug`). The runtime's debug overlay draws
// them at the end of a frame by bits 0x10 and 0x20 of its flag word.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "audio/Audio.h"
#include "audio/AudioServices.h"
#include "audio/OggAudio.h"
#include "audio/al/ALCDevice.h"
#include "audio/al/ALInternal.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t OUTLINE = 0x0FF00000u;

int32_t Width(const char* text) {
    return g_AudioServices.textWidth ? g_AudioServices.textWidth(text) : 0;
}

void Text(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void Text(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_AudioServices.drawTextOutlined(x, y, outline, colour, line);
}

void SetFlags(uint32_t flags) {
    if (g_AudioServices.debugFlags) *g_AudioServices.debugFlags = flags;
}
}  // namespace

void Audio_SetDebug(bool on) {
    SetFlags(on ? 0x10 : 0);
}

void Audio_SetSyncGroupDebug(int32_t group) {
    SetFlags(group == -1 ? 0 : 0x20);
    g_OggAudio.SetSyncDebug(group);
}

void Audio_DrawSyncGroupDebug() {
    g_OggAudio.DrawSyncDebug();
}

void Audio_DrawDebugOverlay() {
    const AudioServices& d = g_AudioServices;
    if (!d.drawTextOutlined || !d.fillRect || !d.lineHeight) return;
    // The mixer's thread must not change the sources while they are read.
    ALContextLock hold;
    if (!hold.context) return;
    const float h = static_cast<float>(d.lineHeight());
    const float w3 = static_cast<float>(Width("MMM")), w5 = static_cast<float>(Width("MMMMM")),
                w8 = static_cast<float>(Width("MMMMMMMM"));
    Text(10, 100, OUTLINE, WHITE, "Audio Debug!");
    Text(10, 100 + h, OUTLINE, WHITE, "Active Sources");
    float y = 100 + 2 * h;
    for (const ALsource* s = hold.context->activeHead; s; s = s->next) {
        uint32_t colour;
        if (s->state == AL_PLAYING)
            colour = WHITE;
        else if (s->state == AL_PAUSED)
            colour = 0xFF00FFFFu;
        else if (s->state == AL_STOPPED)
            colour = 0xFF0000FFu;
        else
            continue;
        const ALbuffer* current = s->current;
        const float step = current && hold.context->device
                               ? static_cast<float>(current->frequency) * s->pitch /
                                     static_cast<float>(hold.context->device->frequency)
                               : 0.0f;
        Text(10, y, OUTLINE, colour, "%d", static_cast<int>(s->id));
        Text(10 + w3, y, OUTLINE, colour, "%d", current ? static_cast<int>(current->id) : -1);
        Text(10 + 2 * w3, y, OUTLINE, colour, "%d", s->buffersProcessed);
        Text(10 + 3 * w3, y, OUTLINE, colour, "%d", s->buffersQueued);
        Text(10 + 4 * w3, y, OUTLINE, colour, "%d", static_cast<int>(std::min(step * 65536.0f, 2.0e9f)));
        Text(10 + 4 * w3 + w5, y, OUTLINE, colour, "%-10s",
             current && current->name ? current->name : "none");
        Text(10 + 4 * w3 + w5 + 2 * w8, y, OUTLINE, colour, "%08x", s->playPosition);
        float x = 10 + 4 * w3 + w5 + 3 * w8;
        for (const ALbuffer* b = s->queueHead; b; b = b->queueNext) {
            d.fillRect(x, y, 100, h, colour);
            Text(x + 40, y, 0, 0xFFFF0000u, "%d", static_cast<int>(b->id));
            if (b == current && b->frames > 0)
                d.fillRect(x + static_cast<float>(s->playPosition) * 100 / static_cast<float>(b->frames), y,
                           1, h, 0xFFFF0000u);
            x += 105;
        }
        y += h;
    }
}
