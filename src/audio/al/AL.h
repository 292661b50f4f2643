// The runtime's own implementation of the OpenAL 1.1 programming interface:
// contexts with their listener, sources with their buffer queues, buffers,
// and a software mixer that feeds an output device. The audio engine reaches
// the sound hardware only through these operations.
//
// Names and numeric values are those of the published interface. Where this
// library differs from it, the difference is said at the declaration: no
// operation reports a failure through alGetError (a failing call changes
// nothing), sources carry their own distance model, and a few operations of
// the runtime's own are added at the end.
#pragma once

#include <cstdint>

using ALboolean = bool;
using ALint = int32_t;
using ALuint = uint32_t;
using ALenum = int32_t;
using ALsizei = int32_t;
using ALfloat = float;
using ALCboolean = bool;
using ALCint = int32_t;
using ALCuint = uint32_t;
using ALCenum = int32_t;
using ALCsizei = int32_t;

struct ALCcontext;
struct ALCdevice_struct;
using ALCdevice = ALCdevice_struct;

constexpr ALenum AL_NONE = 0;
constexpr ALenum AL_SOURCE_RELATIVE = 0x202;
constexpr ALenum AL_CONE_INNER_ANGLE = 0x1001;
constexpr ALenum AL_CONE_OUTER_ANGLE = 0x1002;
constexpr ALenum AL_PITCH = 0x1003;
constexpr ALenum AL_POSITION = 0x1004;
constexpr ALenum AL_DIRECTION = 0x1005;
constexpr ALenum AL_VELOCITY = 0x1006;
constexpr ALenum AL_LOOPING = 0x1007;
constexpr ALenum AL_BUFFER = 0x1009;
constexpr ALenum AL_GAIN = 0x100A;
constexpr ALenum AL_MIN_GAIN = 0x100D;
constexpr ALenum AL_MAX_GAIN = 0x100E;
constexpr ALenum AL_ORIENTATION = 0x100F;
constexpr ALenum AL_SOURCE_STATE = 0x1010;
constexpr ALenum AL_INITIAL = 0x1011;
constexpr ALenum AL_PLAYING = 0x1012;
constexpr ALenum AL_PAUSED = 0x1013;
constexpr ALenum AL_STOPPED = 0x1014;
constexpr ALenum AL_BUFFERS_QUEUED = 0x1015;
constexpr ALenum AL_BUFFERS_PROCESSED = 0x1016;
constexpr ALenum AL_REFERENCE_DISTANCE = 0x1020;
constexpr ALenum AL_ROLLOFF_FACTOR = 0x1021;
constexpr ALenum AL_CONE_OUTER_GAIN = 0x1022;
constexpr ALenum AL_MAX_DISTANCE = 0x1023;
constexpr ALenum AL_SEC_OFFSET = 0x1024;
constexpr ALenum AL_SAMPLE_OFFSET = 0x1025;
constexpr ALenum AL_BYTE_OFFSET = 0x1026;
constexpr ALenum AL_SOURCE_TYPE = 0x1027;
constexpr ALenum AL_UNDETERMINED = 0x1030;
constexpr ALenum AL_FREQUENCY = 0x2001;
constexpr ALenum AL_BITS = 0x2002;
constexpr ALenum AL_CHANNELS = 0x2003;
constexpr ALenum AL_SIZE = 0x2004;
constexpr ALenum AL_NO_ERROR = 0;
constexpr ALenum AL_INVALID_VALUE = 0xA003;
constexpr ALenum AL_DISTANCE_MODEL = 0xD000;
constexpr ALenum AL_INVERSE_DISTANCE = 0xD001;
constexpr ALenum AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr ALenum AL_LINEAR_DISTANCE = 0xD003;
constexpr ALenum AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr ALenum AL_EXPONENT_DISTANCE = 0xD005;
constexpr ALenum AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;
// A source's own Doppler factor; accepted and kept, never heard.
constexpr ALenum AL_SOURCE_DOPPLER_FACTOR = 0xC000;
// A source that is not panned: every output channel gets the same gain.
constexpr ALenum AL_SOURCE_DIRECT = 0xE000;

constexpr ALenum AL_FORMAT_MONO8 = 0x1100;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO8 = 0x1102;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;
constexpr ALenum AL_FORMAT_QUAD8 = 0x1204;
constexpr ALenum AL_FORMAT_QUAD16 = 0x1205;
constexpr ALenum AL_FORMAT_QUAD32 = 0x1206;
constexpr ALenum AL_FORMAT_51CHN8 = 0x120A;
constexpr ALenum AL_FORMAT_51CHN16 = 0x120B;
constexpr ALenum AL_FORMAT_51CHN32 = 0x120C;
constexpr ALenum AL_FORMAT_61CHN8 = 0x120D;
constexpr ALenum AL_FORMAT_61CHN16 = 0x120E;
constexpr ALenum AL_FORMAT_61CHN32 = 0x120F;
constexpr ALenum AL_FORMAT_71CHN8 = 0x1210;
constexpr ALenum AL_FORMAT_71CHN16 = 0x1211;
constexpr ALenum AL_FORMAT_71CHN32 = 0x1212;
constexpr ALenum AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr ALenum AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr ALenum AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr ALenum AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;

constexpr ALCenum ALC_DEVICE_SPECIFIER = 0x1005;
constexpr ALCenum ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr ALCenum ALC_CAPTURE_SAMPLES = 0x312;

// Channels and bytes per sample of a format; 0 for a format not known here.
int32_t Format_ChannelCount(ALenum format);
int32_t Format_BytesPerSample(ALenum format);

// Devices and contexts. alcOpenDevice ignores the name and returns a running
// device: the system's output (SDL), or the silent device when that cannot
// be had (see ALCDevice.h for the choice tests make).
ALCdevice* alcOpenDevice(const char* name);
ALCboolean alcCloseDevice(ALCdevice* device);
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes);
ALCboolean alcMakeContextCurrent(ALCcontext* context);
ALCcontext* alcGetCurrentContext();
ALCdevice* alcGetContextsDevice(ALCcontext* context);
// Frees the context record with its sources, buffers (and their owned data)
// and critical section; it must not be current.
void alcDestroyContext(ALCcontext* context);
const char* alcGetString(ALCdevice* device, ALCenum parameter);
void alcGetIntegerv(ALCdevice* device, ALCenum parameter, ALCsizei count, ALCint* out);
// Recording is not available: the open always gives null.
ALCdevice* alcCaptureOpenDevice(const char* name, ALCuint frequency, ALCenum format, ALCsizei bufferSize);
ALCboolean alcCaptureCloseDevice(ALCdevice* device);
void alcCaptureStart(ALCdevice* device);
void alcCaptureStop(ALCdevice* device);
void alcCaptureSamples(ALCdevice* device, void* buffer, ALCsizei samples);
// Users of a device that keep it from closing; nothing here raises it.
int32_t ALCdevice_GetOpenCount(ALCdevice* device);
// The entry points the legacy back end calls at its start-up and shut-down;
// they do nothing.
void alInitLegacy();
void alQuitLegacy();

// Resets the library-wide error word and returns what it held. Only a
// device that cannot be opened sets it (AL_INVALID_VALUE).
ALenum alGetError();

void alListenerf(ALenum parameter, ALfloat value);
void alListener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z);
void alListenerfv(ALenum parameter, const ALfloat* values);
// Stored in the context; each source carries the model that attenuates it.
void alDistanceModel(ALenum model);

void alGenSources(ALsizei n, ALuint* ids);
void alDeleteSources(ALsizei n, const ALuint* ids);
void alSourcePlay(ALuint source);
void alSourcePause(ALuint source);
void alSourceStop(ALuint source);
void alSourcei(ALuint source, ALenum parameter, ALint value);
void alSourcef(ALuint source, ALenum parameter, ALfloat value);
void alSource3f(ALuint source, ALenum parameter, ALfloat x, ALfloat y, ALfloat z);
void alGetSourcei(ALuint source, ALenum parameter, ALint* out);
void alGetSourcef(ALuint source, ALenum parameter, ALfloat* out);
void alSourceQueueBuffers(ALuint source, ALsizei n, const ALuint* ids);
void alSourceUnqueueBuffers(ALuint source, ALsizei n, ALuint* ids);

void alGenBuffers(ALsizei n, ALuint* ids);
// Also takes the buffer out of every source that holds it (as its current
// buffer or in its queue), so that no source is left pointing at it.
void alDeleteBuffers(ALsizei n, const ALuint* ids);
ALboolean alIsBuffer(ALuint id);
// Keeps the caller's pointer, not a copy: the data must live as long as the
// buffer uses it, unless ownership is handed over with alBufferOwnData.
void alBufferData(ALuint id, ALenum format, const void* data, ALsizei size, ALsizei frequency);
void alGetBufferi(ALuint id, ALenum parameter, ALint* out);

// The runtime's own operations.
void alBufferOwnData(ALuint id);                 // the buffer frees its data (Memory_Free) when deleted
void alBufferName(ALuint id, const char* name);  // the name the audio debug overlay shows
void alSourceListenerMask(ALuint source, ALuint mask);  // listeners that hear the source
void alSetPlayListenerMask(ALuint mask);                // the mask alSourcePlay gives the sources it starts
// The audio engine's frame time (microseconds), stamped on the sources that
// alSourcePlay starts so that the mixer can start them at the matching frame
// of its block; the first call also starts the mixer's clock.
void alSetFrameTime(uint64_t microseconds);
