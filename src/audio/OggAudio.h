// Streaming of Ogg Vorbis sounds: a sound's file of its own, or the
// compressed bytes held in memory, decoded a chunk at a time on worker
// threads and fed to a mixer source through two alternating buffers.
//
// Four stream threads share the stream channels, one channel per mixer
// source: channel c belongs to thread c mod 4, slot c div 4. The game
// thread only posts requests (play, stop, seek, the paused mark) to a
// channel under its thread's lock, "OggMutex"; the thread takes them over at
// the start of each pass (every 16 ms) and clears a channel's active flag
// when its stream has ended, failed or was stopped. The per-frame update on
// the game thread then releases the voice. Sync groups (OggSyncGroup.h)
// decode several streams in lock-step into one buffer pair of their own.
//
// Messages of the workers are never printed on their threads: each thread
// and group collects them in a 2048-character log that the game thread
// prints, preceded by "(%d): ", in its update.
#pragma once

#include <tremor/ivorbisfile.h>

#include <atomic>
#include <cstdint>

#include "audio/al/AL.h"
#include "core/Mutex.h"
#include "core/Thread.h"

struct AudioSound;
struct AudioVoice;
struct SOggSyncGroup;

constexpr int32_t OGG_STREAM_THREADS = 4;
constexpr int32_t OGG_CHUNK_BYTES = 16384;
constexpr int32_t OGG_SERVICE_MS = 16;

// A worker's messages, printed by the game thread.
struct OggLog {
    char text[2048];
    int32_t length;
    uint8_t pending;
    // Appends at most 255 formatted characters while there is room; the
    // owner's lock is held.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Prints "(%d): " and the text on the debug console and empties it.
    void Flush(int32_t number);
};

// Channel commands (bits), and the stop that replaces any of them.
constexpr uint8_t OGG_PLAY = 0x01, OGG_LOOP = 0x02, OGG_PAUSED = 0x04, OGG_POSITION = 0x10, OGG_STOP = 8;

struct SOggChannel {
    OggVorbis_File decoder;
    bool decoderOpen = false;
    vorbis_info* info = nullptr;
    uint8_t* pcmBlock = nullptr;  // both chunks
    uint8_t* chunks[2] = {nullptr, nullptr};
    int32_t currentChunk = 0;
    ALuint buffers[2] = {0, 0};
    ALuint source = 0;
    int32_t channelId = -1;
    AudioSound* sound = nullptr;
    uint32_t readPosition = 0;  // memory streams
    int32_t state = 0;          // 0 idle, 1 once, 2 looping, 3 ended
    uint8_t buffersMade = 0;
    // Guarded by the owner's lock.
    uint8_t active = 0;
    uint8_t command = 0;
    AudioSound* requestedSound = nullptr;
    uint32_t listenerMask = 0;
    float positionSeconds = 0.0f;
    // The worker's.
    std::atomic<int32_t> refillCount{0};  // read by the track position
    int32_t positionMs = 0;
    float lastGain = 1.0f;
    std::atomic<int64_t> totalSamples{INT64_MAX};  // the worker writes, the debug view reads
    OggLog* log = nullptr;                         // where messages go; null: nowhere
    Mutex* logLock = nullptr;                      // the owner's lock, which guards the log

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The two mixer buffers and the PCM block; `source` 0 for a channel
    // without a source of its own.
    void MakeBuffers(ALuint forSource);
    void FreeBuffers();
    // Opens the channel's sound from its file or from memory: 0 or the
    // decoder's error.
    int32_t Open();
    void CloseDecoder();
    // Decodes up to one chunk into the current chunk and hands it to
    // `buffer` (0: to none); the bytes decoded.
    int32_t DecodeChunk(ALuint buffer, bool loop);
    int32_t FillChunk(bool loop);
    // Posts a play request (the owner's lock held): the channel is active
    // from here until its thread lets it go.
    void RequestPlay(AudioSound* sound, bool loop, float seconds, uint32_t mask);
};

struct SOggThread {
    OggLog log;
    uint8_t quit = 0;
    uint8_t running = 0;
    SOggChannel* channels = nullptr;
    int32_t channelCount = 0;
    int32_t threadNumber = -1;
    uint8_t* snapshot = nullptr;
    Mutex lock{};
    Thread thread{};

    bool Create(int32_t t, int32_t stride, int32_t count);
    void Stop();
    void FreeChannels();  // the channels, snapshot and lock; not running
    void RequestPlay(int32_t slot, AudioSound* sound, bool loop, float seconds, uint32_t mask);
    void RequestStop(int32_t slot);
    void MarkPaused(int32_t slot, bool on);
    void RequestPosition(int32_t slot, float seconds);
};

class COggAudio {
public:
    void Init(int32_t threads, int32_t sources);
    void Shutdown();
    int32_t PlaySound(int32_t channelId, AudioSound* sound, bool loop, float seconds, uint32_t mask,
                      int32_t group);
    void StopChannel(int32_t c);
    void PauseChannel(int32_t c) { PauseOrResume(c, true); }
    void ResumeChannel(int32_t c) { PauseOrResume(c, false); }
    int32_t SetChannelPosition(int32_t c, float seconds);
    SOggChannel* FindChannel(int32_t id, int32_t group);
    void EnsureStreamInfo(AudioSound* sound);
    // Whether the channel plays (its active flag, under its thread's lock).
    bool ChannelActive(SOggChannel* channel, int32_t id);
    // The start or seek position last asked of channel `id`, seconds.
    float ChannelPositionSeconds(SOggChannel* channel, int32_t id);
    void Update(AudioVoice** voices, int32_t voiceCount);

    int32_t CreateSyncGroup(bool loop);
    void DestroySyncGroup(int32_t id);
    void StartSyncGroup(int32_t id);
    void StopSyncGroup(int32_t id);
    void PauseSyncGroup(int32_t id);
    void ResumeSyncGroup(int32_t id);
    bool IsSyncGroupPlaying(int32_t id);
    float GetSyncGroupTrackPos(int32_t id);
    void SetSyncDebug(int32_t id) { debugGroup = id; }
    void DrawSyncDebug();
    SOggSyncGroup* SyncGroup(int32_t id);

    int32_t ThreadCount() const { return threadCount; }
    int32_t TotalChannels() const { return totalChannels; }
    SOggThread* ThreadOf(int32_t c);  // created when needed; null when it cannot be

private:
    // A playing (paused) source is paused (resumed); a channel whose play
    // is still pending gets (loses) the paused mark.
    void PauseOrResume(int32_t c, bool pause);

    SOggThread* threads = nullptr;
    SOggSyncGroup** groups = nullptr;  // capacity 8, grows by 8; the slot is the group id
    int32_t groupCapacity = 0;
    int32_t groupCount = 0;
    int32_t threadCount = 0;
    int32_t totalChannels = 0;
    int32_t debugGroup = 0;
};

extern COggAudio g_OggAudio;

// A source's integer parameter (0 when it has none); every buffer of its
// queue taken off (after a stop, all of them count as processed).
ALint Ogg_SourceInt(ALuint source, ALenum parameter);
void Ogg_UnqueueAll(ALuint source);

// The sound's length, rate, channel count and total samples, from its
// stream (a temporary channel; nothing printed).
void Ogg_ReadStreamInfo(AudioSound* sound);
// Decodes a whole compressed sound into a new mixer buffer, which owns the
// decoded block; 0 when it cannot.
ALuint DecompressOgg(AudioSound* sound);
