// The software mixer: turns the playing sources of the current context into
// interleaved output frames in the device's format.
//
// Per block: every source that plays, has a current buffer and shares a
// listener bit with the device is resampled by linear interpolation in
// 14-bit fixed point into the source scratch buffer, then added into the
// float mix buffer with its per-channel gains, ramped linearly from the
// gains of its previous block to this block's. The gains come from the
// source's position in listener space (distance attenuation by the
// source's own model, the cone, min/max gain, the listener gain) and a
// 512-direction panning table built once per device. The float mix is
// clipped to 16 bits at the end. The mixing functions work on copies of the
// play position; UpdateSources advances the sources afterwards, so a block
// can be mixed and the sources moved on as two steps.
//
// The arithmetic is kept in single precision where the result is stored in
// single precision, so that mixed samples can be compared bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/al/ALCDevice.h"
#include "audio/al/ALInternal.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"

#pragma clang fp contract(off)

namespace {
constexpr double PI_F = 3.1415927410125732;       // pi as a float, widened
constexpr double HALF_PI_F = 1.5707963705062866;  // pi / 2 as a float, widened
constexpr double TWO_PI_F = 6.2831854820251465;   // 2 pi as a float, widened
constexpr int32_t FRACTION_BITS = 14;
constexpr uint32_t FRACTION_ONE = 1u << FRACTION_BITS;
constexpr uint32_t FRACTION_MASK = FRACTION_ONE - 1;
// The largest resampling step in fixed point: a step of 2^16 source frames
// per output frame is far beyond any useful pitch and keeps every sum of
// steps inside 32 bits per frame.
constexpr uint64_t MAX_INCREMENT = uint64_t(1) << 30;
// Sources mixed in one block at the most (the engine's pool has 128, each
// legacy sound 4, each sync group 1); later ones in the list are not heard.
constexpr int32_t MAX_MIXED_SOURCES = 1024;

enum ChannelId : int32_t {
    FRONT_LEFT,
    FRONT_RIGHT,
    FRONT_CENTRE,
    LOW_FREQUENCY,
    BACK_LEFT,
    BACK_RIGHT,
    BACK_CENTRE,
    SIDE_LEFT,
    SIDE_RIGHT
};

// Process-wide scratch and clock, used only under a context's critical
// section.
float* s_MixBuffer = nullptr;
uint32_t s_MixCapacity = 0;  // bytes
float* s_SourceBuffer = nullptr;
uint32_t s_SourceCapacity = 0;
uint64_t s_LastMixTime = 0;
std::atomic<uint64_t> s_FrameTime{0};

ALConfigSource s_Config = nullptr;

const char* ConfigGetString(const char* section, const char* key, const char* fallback) {
    const char* v = s_Config ? s_Config(section, key) : nullptr;
    return v ? v : fallback;
}

void Grow(float*& buffer, uint32_t& capacity, uint32_t bytes) {
    if (capacity >= bytes) return;
    Memory_Free(buffer);
    buffer = static_cast<float*>(Memory_Alloc(bytes, "ALu", __LINE__, true));
    capacity = bytes;
}

struct Vec3 {
    float x, y, z;
};
float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}
Vec3 Normalised(Vec3 v) {
    const float n = Length(v);
    if (n > 0.0f) v = {v.x / n, v.y / n, v.z / n};
    return v;
}
Vec3 FromArray(const float* a) {
    return {a[0], a[1], a[2]};
}

float Attenuation(const ALsource* s, float dist) {
    const float ref = s->referenceDistance, max = s->maxDistance, roll = s->rolloffFactor;
    auto clamped = [&](float d) { return std::min(std::max(d, ref), max); };
    auto inverse = [&](float d) {
        const float denominator = ref + roll * (d - ref);
        return ref > 0.0f && denominator > 0.0f ? ref / denominator : 1.0f;
    };
    auto linear = [&](float d) { return max == ref ? 1.0f : 1.0f - roll * (d - ref) / (max - ref); };
    auto exponent = [&](float d) {
        return d > 0.0f && ref > 0.0f ? static_cast<float>(std::pow(d / ref, -roll)) : 1.0f;
    };
    switch (s->distanceModel) {
        case AL_INVERSE_DISTANCE:
            return inverse(dist);
        case AL_INVERSE_DISTANCE_CLAMPED:
            return max < ref ? 1.0f : inverse(clamped(dist));
        case AL_LINEAR_DISTANCE:
            return linear(std::min(dist, max));
        case AL_LINEAR_DISTANCE_CLAMPED:
            return max < ref ? 1.0f : linear(clamped(dist));
        case AL_EXPONENT_DISTANCE:
            return exponent(dist);
        case AL_EXPONENT_DISTANCE_CLAMPED:
            return max < ref ? 1.0f : exponent(clamped(dist));
        default:
            return 1.0f;
    }
}

float PanIndexToAngle(int32_t a) {
    auto at = [](double num, double den) { return static_cast<float>(std::atan(num / den)); };
    if (a < 128) return at(a, 128 - a);
    if (a < 256) return static_cast<float>(at(a - 128, 256 - a) + HALF_PI_F);
    if (a < 384) return static_cast<float>(at(a - 256, 384 - a) - PI_F);
    return static_cast<float>(at(a - 384, 512 - a) - HALF_PI_F);
}

// Share of source channel `i` (0 left, 1 right) of a stereo source in device
// channel `j`, channels in the output format's interleaved order.
float ChannelSpreadFactor(int32_t devch, int32_t i, int32_t j) {
    switch (devch) {
        case 1:
            return 0.5f;
        case 2:
            return j == i ? 1.0f : 0.0f;
        case 4:
            return (j == i || j == i + 2) ? 1.0f : 0.0f;
        case 6:
        case 8:
            if (j == 2 || j == 3) return 0.5f;
            if (j == i || j == i + 4) return 1.0f;
            return devch == 8 && j == i + 6 ? 1.0f : 0.0f;
        default:
            return 0.0f;
    }
}

bool Finite(float v) {
    return std::isfinite(v);
}

SourceGains CalcSourceGains(const ALsource* s, const ALCcontext* c, const ALCdevice* d, float g) {
    Vec3 p = FromArray(s->position), dir = FromArray(s->direction);
    if (!s->relative) {
        const Vec3 n = Normalised(FromArray(c->listenerAt)), u = Normalised(FromArray(c->listenerUp));
        const Vec3 r = Normalised({n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x});
        const Vec3 w = {p.x - c->listenerPosition[0], p.y - c->listenerPosition[1],
                        p.z - c->listenerPosition[2]};
        p = {Dot(w, r), Dot(w, u), -Dot(w, n)};
        dir = {Dot(dir, r), Dot(dir, u), -Dot(dir, n)};
    }
    const Vec3 v = Normalised({-p.x, -p.y, -p.z});
    dir = Normalised(dir);
    const float dist = Length(p);

    const float attenuation = Attenuation(s, dist);
    const float angle = static_cast<float>(std::acos(static_cast<double>(Dot(dir, v))) * 180.0 / PI_F);
    const float inner = s->coneInnerAngle, outer = s->coneOuterAngle;
    float cone = 1.0f;
    if (angle > outer)
        cone = s->coneOuterGain;
    else if (inner <= angle && outer > inner)  // equal angles would divide by 0
        cone = (angle - inner) / (outer - inner) * (s->coneOuterGain - 1.0f) + 1.0f;

    float gain = attenuation * g;
    gain = cone * gain;
    gain = std::min(gain, s->maxGain);
    gain = std::max(gain, s->minGain);
    gain = gain * c->listenerGain;
    // A position or gain out of range must not become noise: no gain.
    if (!Finite(gain)) gain = 0.0f;

    SourceGains out{};
    const int32_t speakers = std::min(d->speakerCount, 9);
    if (s->direct) {
        for (int32_t i = 0; i < speakers; ++i) out.gain[i] = gain;
        return out;
    }
    const float len = std::max(dist, s->referenceDistance);
    float px = p.x, pz = p.z;
    if (len > 0.0f) {
        px = p.x / len;
        pz = p.z / len;
    }
    const float a = std::fabs(px), b = std::fabs(pz);
    int32_t index = 0;
    if (a + b > 0.0f && Finite(a + b)) index = static_cast<int32_t>(std::floor(a * 128.0f / (a + b) + 0.5f));
    if (pz > 0.0f) index = 256 - index;
    if (px < 0.0f) index = 512 - index;
    index = ((index % 512) + 512) % 512;
    float directional = std::sqrt(px * px + pz * pz);
    if (!Finite(directional)) directional = 0.0f;
    const float ambient = (1.0f / std::sqrt(static_cast<float>(speakers))) * (1.0f - directional);
    for (int32_t i = 0; i < speakers; ++i)
        out.gain[i] = (d->panning[index][d->speakerMap[i]] * directional + ambient) * gain;
    return out;
}

// One sample of a buffer as a float.
template <int Bytes>
float Sample(const uint8_t* p);
template <>
float Sample<1>(const uint8_t* p) {
    return static_cast<float>(static_cast<int32_t>(*p) - 128) * 0.0078125f;
}
template <>
float Sample<2>(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return static_cast<float>(v) * 0.000030517578125f;
}
template <>
float Sample<4>(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// Moves a frame index that ran past the end of a looping buffer back into
// it (loop start plus the overshoot, however many times it passed the end).
uint32_t Wrap(uint64_t index, const ALbuffer* b) {
    const uint64_t span = b->frames - b->loopStart;
    return static_cast<uint32_t>(b->loopStart + (index - b->loopStart) % span);
}

uint32_t Increment(const ALbuffer* b, const ALsource* s, const ALCdevice* d) {
    const float step = static_cast<float>(static_cast<double>(b->frequency) * s->pitch / d->frequency);
    const float inc = step * static_cast<float>(FRACTION_ONE);
    return inc >= static_cast<float>(MAX_INCREMENT) ? static_cast<uint32_t>(MAX_INCREMENT)
                                                    : static_cast<uint32_t>(inc);
}

// Resamples up to n frames of the source into dest (the buffer's channel
// count per frame), following its queue; returns the frames produced.
template <int Channels, int Bytes>
int32_t MixFunction(float* dest, int32_t n, const ALbuffer* b, const ALsource* s, const ALCdevice* d) {
    constexpr uint32_t frameSize = Channels * Bytes;
    if (b->frames == 0 || s->playPosition >= b->frames) return 0;  // UpdateSources moves it on
    const uint32_t inc = Increment(b, s, d);
    uint64_t p0 = s->playPosition;
    uint64_t p1 = p0 + 1 < b->frames ? p0 + 1 : p0;
    uint32_t frac = s->playFraction & FRACTION_MASK;
    for (int32_t k = 0; k < n; ++k) {
        const float x = static_cast<float>(frac) / static_cast<float>(FRACTION_ONE);
        const uint8_t* a = b->data + p0 * frameSize;
        const uint8_t* c = b->data + p1 * frameSize;
        for (int ch = 0; ch < Channels; ++ch) {
            const float s0 = Sample<Bytes>(a + ch * Bytes), s1 = Sample<Bytes>(c + ch * Bytes);
            dest[k * Channels + ch] = static_cast<float>(s0 * (1.0f - x)) + s1 * x;
        }
        frac += inc;
        p0 += frac >> FRACTION_BITS;
        frac &= FRACTION_MASK;
        while (p0 >= b->frames) {
            if (s->looping && b->frames > b->loopStart) {
                p0 = Wrap(p0, b);
                break;
            }
            const uint32_t oldFrames = b->frames;
            b = b->queueNext;
            if (!b) return k;
            p0 = p0 - oldFrames + b->loopStart;
        }
        p1 = p0 + 1;
        if (p1 >= b->frames) p1 = s->looping && b->frames > b->loopStart ? Wrap(p1, b) : p0;
    }
    return n;
}

using MixFn = int32_t (*)(float*, int32_t, const ALbuffer*, const ALsource*, const ALCdevice*);
MixFn MixFunctionFor(int32_t channels, int32_t bytes, ALenum format) {
    const bool isFloat = format == AL_FORMAT_MONO_FLOAT32 || format == AL_FORMAT_STEREO_FLOAT32;
    if (channels == 1 && bytes == 1) return MixFunction<1, 1>;
    if (channels == 1 && bytes == 2) return MixFunction<1, 2>;
    if (channels == 1 && bytes == 4 && isFloat) return MixFunction<1, 4>;
    if (channels == 2 && bytes == 1) return MixFunction<2, 1>;
    if (channels == 2 && bytes == 2) return MixFunction<2, 2>;
    if (channels == 2 && bytes == 4 && isFloat) return MixFunction<2, 4>;
    return nullptr;
}

void MixToDevice(int32_t sc, const float* src, int32_t devch, float* dest, const SourceGains& previous,
                 const SourceGains& next, int32_t rampLength, int32_t count) {
    const float inv = rampLength > 0 ? 1.0f / static_cast<float>(rampLength) : 0.0f;
    for (int32_t i = 0; i < sc; ++i) {
        for (int32_t j = 0; j < devch; ++j) {
            const float f = sc == 1 ? 1.0f : sc == 2 ? ChannelSpreadFactor(devch, i, j) : 0.0f;
            float g = previous.gain[j] * f;
            const float step = (next.gain[j] * f - g) * inv;
            int32_t k = 0;
            if (std::fabs(step) > 1.1920929e-7f) {
                const int32_t w = std::min(count, rampLength);
                for (; k < w; ++k) {
                    dest[k * devch + j] += g * src[k * sc + i];
                    g = g + step;
                }
                if (w == rampLength) g = next.gain[j] * f;
            }
            if (std::fabs(g) <= 0.001f) continue;
            for (; k < count; ++k) dest[k * devch + j] += src[k * sc + i] * g;
        }
    }
}

// The speaker slots of a device format: channel ids with their angles in
// degrees, and how many of them take part in panning.
struct Arrangement {
    int32_t count, panned;
    int32_t channel[9];
    int32_t degrees[9];
};
bool ArrangementOf(ALenum format, Arrangement& out) {
    switch (format) {
        case AL_FORMAT_MONO8:
        case AL_FORMAT_MONO16:
        case AL_FORMAT_MONO_FLOAT32:
            out = {1, 1, {FRONT_CENTRE}, {0}};
            return true;
        case AL_FORMAT_STEREO8:
        case AL_FORMAT_STEREO16:
        case AL_FORMAT_STEREO_FLOAT32:
            out = {2, 2, {FRONT_LEFT, FRONT_RIGHT}, {-90, 90}};
            return true;
        case AL_FORMAT_QUAD8:
        case AL_FORMAT_QUAD16:
        case AL_FORMAT_QUAD32:
            out = {4, 4, {BACK_LEFT, FRONT_LEFT, FRONT_RIGHT, BACK_RIGHT}, {-135, -45, 45, 135}};
            return true;
        case AL_FORMAT_51CHN8:
        case AL_FORMAT_51CHN16:
        case AL_FORMAT_51CHN32:
            out = {5,
                   5,
                   {BACK_LEFT, FRONT_LEFT, FRONT_CENTRE, FRONT_RIGHT, BACK_RIGHT},
                   {-110, -30, 0, 30, 110}};
            return true;
        case AL_FORMAT_61CHN8:
        case AL_FORMAT_61CHN16:
        case AL_FORMAT_61CHN32:
            out = {6,
                   6,
                   {SIDE_LEFT, FRONT_LEFT, FRONT_CENTRE, FRONT_RIGHT, SIDE_RIGHT, BACK_CENTRE},
                   {-90, -30, 0, 30, 90, 180}};
            return true;
        case AL_FORMAT_71CHN8:
        case AL_FORMAT_71CHN16:
        case AL_FORMAT_71CHN32:
            out = {8,
                   7,
                   {BACK_LEFT, SIDE_LEFT, FRONT_LEFT, FRONT_CENTRE, FRONT_RIGHT, SIDE_RIGHT, BACK_RIGHT,
                    LOW_FREQUENCY},
                   {-150, -90, -30, 0, 30, 90, 150, 0}};
            return true;
        default:
            return false;
    }
}

// Speaker names of the "layout" setting.
int32_t SpeakerChannel(const std::string& name) {
    static const std::pair<const char*, int32_t> names[] = {
        {"fl", FRONT_LEFT},   {"front-left", FRONT_LEFT},
        {"fr", FRONT_RIGHT},  {"front-right", FRONT_RIGHT},
        {"fc", FRONT_CENTRE}, {"front-center", FRONT_CENTRE},
        {"bl", BACK_LEFT},    {"back-left", BACK_LEFT},
        {"br", BACK_RIGHT},   {"back-right", BACK_RIGHT},
        {"bc", BACK_CENTRE},  {"back-center", BACK_CENTRE},
        {"sl", SIDE_LEFT},    {"side-left", SIDE_LEFT},
        {"sr", SIDE_RIGHT},   {"side-right", SIDE_RIGHT}};
    for (const auto& [text, id] : names)
        if (name == text) return id;
    return -1;
}

// The "layout" setting: "name=angle" entries separated by commas, each
// moving the first slot of that speaker to the angle (degrees).
void ApplyLayout(const char* text, float* angles, const int32_t* channels, int32_t count) {
    std::string layout(text);
    size_t at = 0;
    while (at <= layout.size()) {
        size_t end = layout.find(',', at);
        if (end == std::string::npos) end = layout.size();
        std::string entry = layout.substr(at, end - at);
        at = end + 1;
        const size_t first = entry.find_first_not_of(" \t");
        entry = first == std::string::npos ? "" : entry.substr(first);
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string name = entry.substr(0, eq);
        name.erase(name.find_last_not_of(" \t") + 1);
        const int32_t channel = SpeakerChannel(name);
        if (channel < 0) {
            g_DebugConsole->Output("Unknown speaker for %s: \"%s\"\n", "layout", name.c_str());
            continue;
        }
        const long degrees = std::strtol(entry.c_str() + eq + 1, nullptr, 10);
        if (degrees < -180 || degrees > 180) {
            g_DebugConsole->Output("Invalid angle for speaker \"%s\": %ld\n", name.c_str(), degrees);
            continue;
        }
        for (int32_t i = 0; i < count; ++i)
            if (channels[i] == channel) {
                angles[i] = static_cast<float>(degrees * PI_F / 180.0);
                break;
            }
    }
}

void MixDataLocked(ALCcontext* c, ALCdevice* d, void* out, int32_t frames) {
    ALsource* gathered[MAX_MIXED_SOURCES];
    int32_t count = 0;
    int32_t maxch = 1;
    for (ALsource* s = c->activeHead; s && count < MAX_MIXED_SOURCES; s = s->next) {
        if (s->state != AL_PLAYING || !s->current || !(s->listenerMask & d->listenerMask)) continue;
        gathered[count++] = s;
        maxch = std::max(maxch, Format_ChannelCount(s->current->format));
    }
    const int32_t devch = Format_ChannelCount(d->format), devbytes = Format_BytesPerSample(d->format);
    const uint32_t samples = static_cast<uint32_t>(devch * frames);
    Grow(s_MixBuffer, s_MixCapacity, samples * sizeof(float));
    Grow(s_SourceBuffer, s_SourceCapacity, static_cast<uint32_t>(maxch * frames) * sizeof(float));
    std::memset(s_MixBuffer, 0, samples * sizeof(float));

    for (int32_t i = 0; i < count; ++i) {
        ALsource* s = gathered[i];
        const ALbuffer* b = s->current;
        float* dest = s_MixBuffer;
        int32_t n = frames;
        s->startFrames = 0;
        if (s->playPosition == 0 && s_LastMixTime > 0) {
            // A sound started during a game frame begins at the matching
            // frame of the block instead of at its start.
            const int64_t late = static_cast<int64_t>(s->startTime - s_LastMixTime) * b->frequency / 1000000;
            if (late > 0 && late < frames) {
                dest += late * devch;
                n = frames - static_cast<int32_t>(late);
                s->startFrames = n;
            }
        }
        const bool first = s->firstMix != 0;
        if (first) {
            s->appliedGain = s->gain;
            s->previousGains = CalcSourceGains(s, c, d, s->gain);
            s->firstMix = 0;
        }
        const SourceGains next = CalcSourceGains(s, c, d, s->gain);
        const int32_t channels = Format_ChannelCount(b->format), bytes = Format_BytesPerSample(b->format);
        const MixFn mix = channels <= 2 && bytes <= 4 ? MixFunctionFor(channels, bytes, b->format) : nullptr;
        if (!mix) {
            g_DebugConsole->Output("no mixing function for %d source channels %d source bytes\n", channels,
                                   bytes);
            continue;
        }
        const int32_t produced = mix(s_SourceBuffer, n, b, s, d);
        MixToDevice(channels, s_SourceBuffer, devch, dest, s->previousGains, next, first ? 0 : n,
                    std::min(produced, n));
        s->appliedGain = s->gain;
        s->previousGains = next;
    }

    if (devbytes == 2) {
        auto* o = static_cast<int16_t*>(out);
        for (uint32_t i = 0; i < samples; ++i) {
            float t = s_MixBuffer[i] * 32768.0f;
            if (t > 32767.0f) t = 32767.0f;
            if (t < -32768.0f) t = -32768.0f;
            o[i] = t == t ? static_cast<int16_t>(t) : 0;
        }
    } else if (devbytes == 4) {
        std::memcpy(out, s_MixBuffer, samples * sizeof(float));
    }
    s_LastMixTime = static_cast<uint64_t>(Time_GetMicroseconds());
}

void UpdateSourcesLocked(ALCcontext* c, ALCdevice* d, int32_t frames) {
    for (ALsource* s = c->activeHead; s; s = s->next) {
        ALbuffer* b = s->current;
        if (s->state != AL_PLAYING || !b) continue;
        const int32_t n = s->startFrames > 0 ? s->startFrames : frames;
        const uint64_t total =
            s->playFraction + static_cast<uint64_t>(Increment(b, s, d)) * static_cast<uint64_t>(n);
        uint64_t position = s->playPosition + (total >> FRACTION_BITS);
        s->playFraction = static_cast<uint32_t>(total & FRACTION_MASK);
        while (position >= b->frames) {
            if (b->frames == 0) {  // no data yet: nothing to play
                position = 0;
                s->state = AL_STOPPED;
                break;
            }
            if (s->looping && b->frames > b->loopStart) {
                position = Wrap(position, b);
                break;
            }
            if (!s->queueHead) {
                position = 0;
                s->state = AL_STOPPED;
                break;
            }
            position -= b->frames;
            b = b->queueNext;
            ++s->buffersProcessed;
            s->current = b;
            if (!b) {
                position = 0;
                s->state = AL_STOPPED;
                break;
            }
        }
        s->playPosition = static_cast<uint32_t>(position);
    }
}
}  // namespace

uint64_t AL_FrameTime() {
    return s_FrameTime.load(std::memory_order_relaxed);
}

void alSetFrameTime(uint64_t microseconds) {
    s_FrameTime.store(microseconds, std::memory_order_relaxed);
    ALContextLock hold;
    if (hold.context && s_LastMixTime == 0) s_LastMixTime = microseconds;
}

void ALC_SetConfigSource(ALConfigSource source) {
    s_Config = source;
}

void MixData(ALCdevice* device, void* out, int32_t frames) {
    ALOutputLock hold;
    if (hold.context && frames > 0) MixDataLocked(hold.context, device, out, frames);
}

void UpdateSources(ALCdevice* device, int32_t frames) {
    ALOutputLock hold;
    if (hold.context && frames > 0) UpdateSourcesLocked(hold.context, device, frames);
}

void ALC_MixAndUpdate(ALCdevice* device, void* out, int32_t frames) {
    ALOutputLock hold;
    if (!hold.context || frames <= 0) return;
    MixDataLocked(hold.context, device, out, frames);
    UpdateSourcesLocked(hold.context, device, frames);
}

void InitPanning(ALCdevice* d) {
    Arrangement a;
    if (!ArrangementOf(d->format, a)) return;
    d->speakerCount = a.count;
    float angles[9];
    int32_t channels[9];
    for (int32_t i = 0; i < a.count; ++i) {
        d->speakerMap[i] = a.channel[i];
        channels[i] = a.channel[i];
        angles[i] = static_cast<float>(a.degrees[i] * PI_F / 180.0);
    }
    if (a.count > 1) {
        char layout[256];
        std::snprintf(layout, sizeof layout, "%s", ConfigGetString(nullptr, "layout", ""));
        if (layout[0]) {
            ApplyLayout(layout, angles, channels, a.panned);
            // Selection sort by angle; the first smallest wins ties.
            for (int32_t i = 0; i < a.panned; ++i) {
                int32_t min = i;
                for (int32_t j = i + 1; j < a.panned; ++j)
                    if (angles[j] < angles[min]) min = j;
                std::swap(angles[i], angles[min]);
                std::swap(channels[i], channels[min]);
            }
        }
    }
    const int32_t panned = a.panned;
    for (int32_t p = 0; p < 512; ++p) {
        float* g = d->panning[p];
        std::fill(g, g + 9, 0.0f);
        if (panned == 1) {
            g[channels[0]] = 1.0f;
            continue;
        }
        float theta = PanIndexToAngle(p);
        int32_t i = 0;
        while (i < panned - 1 && !(angles[i] <= theta && theta < angles[i + 1])) ++i;
        float f;
        int32_t first, second;
        if (i < panned - 1) {
            f = static_cast<float>((theta - angles[i]) * HALF_PI_F / (angles[i + 1] - angles[i]));
            first = i;
            second = i + 1;
        } else {
            const int32_t last = panned - 1;
            if (theta < angles[0]) theta = static_cast<float>(theta + TWO_PI_F);
            f = static_cast<float>((theta - angles[last]) * HALF_PI_F /
                                   (angles[0] + TWO_PI_F - angles[last]));
            first = last;
            second = 0;
        }
        g[channels[first]] = static_cast<float>(std::cos(f));
        g[channels[second]] = static_cast<float>(std::sin(f));
    }
}
