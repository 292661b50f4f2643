// The output devices and the alc operations on devices and capture.
#include "audio/al/ALCDevice.h"

#include <atomic>
#include <cstring>

#include "audio/al/ALInternal.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "platform/AudioOutput.h"

namespace {
std::atomic<ALOutputChoice> s_Choice{AL_OUTPUT_SYSTEM};
std::atomic<ALCaptureHook> s_Hook{nullptr};
std::atomic<void*> s_HookUser{nullptr};

void Capture(const ALCdevice* d, const void* frames, int32_t count) {
    if (ALCaptureHook hook = s_Hook.load(std::memory_order_acquire))
        hook(s_HookUser.load(std::memory_order_acquire), static_cast<const int16_t*>(frames), count,
             Format_ChannelCount(d->format));
}

int32_t FrameBytes(const ALCdevice* d) {
    return Format_ChannelCount(d->format) * Format_BytesPerSample(d->format);
}

// The silent device: a thread that keeps time in whole updates and throws
// the mixed frames away (after the capture hook has seen them). A manual
// device has no thread; ALC_Render mixes its blocks.
class ALCdevice_null final : public ALCdevice_struct {
public:
    explicit ALCdevice_null(bool manual) : manual(manual) {}
    ~ALCdevice_null() override {
        StopPlayback();
        Memory_Free(scratch);
    }
    void StartPlayback() override {
        if (manual || running) return;
        Thread_Init(&thread);
        running = Thread_Start(&thread, Run, this, THREAD_PRIORITY_NORMAL);
        if (!running) Thread_Destroy(&thread);
    }
    void StopPlayback() override {
        if (!running) return;
        Thread_RequestStop(&thread);
        Thread_Join(&thread);
        Thread_Destroy(&thread);
        running = false;
    }

    const bool manual;

private:
    static int Run(Thread* t) {
        auto* d = static_cast<ALCdevice_null*>(t->userData);
        const int32_t update = d->updateSize;
        d->scratch =
            Memory_Alloc(static_cast<uint32_t>(update * FrameBytes(d)), "ALCdevice_null", __LINE__, true);
        int64_t start = Time_GetMicroseconds();
        while (!Thread_StopRequested(t)) {
            int64_t due = (Time_GetMicroseconds() - start) * d->frequency / 1000000;
            if (due < update) {
                Thread_Sleep(1);
                continue;
            }
            while (due >= update) {
                MixData(d, d->scratch, update);
                UpdateSources(d, update);
                Capture(d, d->scratch, update);
                due -= update;
                start += static_cast<int64_t>(update) * 1000000 / d->frequency;
            }
        }
        return 0;
    }

    Thread thread{};
    bool running = false;
    void* scratch = nullptr;
};

// The system's output: its own thread pulls each block, and the pull holds
// the context's critical section across the mix and the update.
class ALCdevice_output final : public ALCdevice_struct {
public:
    ALCdevice_output() { updateCount = 4; }
    ~ALCdevice_output() override { StopPlayback(); }
    void Open(const char*) override {
        if (PlatformAudio_OutputCount() == 0) {
            g_DebugConsole->Output("No audio output devices found.  Will fallback to use dummy output.\n");
            AL_SetError(AL_INVALID_VALUE);
        }
    }
    void Reset() override {
        char error[256] = "";
        output =
            PlatformAudio_Open(frequency, Format_ChannelCount(format), 1024, Pull, this, error, sizeof error);
        if (!output) {
            g_DebugConsole->Output("Unable to open the audio output: %s\n", error);
            AL_SetError(AL_INVALID_VALUE);
        }
    }
    void StartPlayback() override { PlatformAudio_Start(output); }
    void StopPlayback() override {
        PlatformAudio_Close(output);
        output = nullptr;
    }

private:
    static void Pull(void* user, int16_t* out, int32_t frames) {
        auto* d = static_cast<ALCdevice_output*>(user);
        // Between the context's release and the device's close there is
        // nothing to mix: silence.
        std::memset(out, 0, static_cast<size_t>(frames) * static_cast<size_t>(FrameBytes(d)));
        ALC_MixAndUpdate(d, out, frames);
        Capture(d, out, frames);
    }

    PlatformAudioOutput* output = nullptr;
};

ALCdevice* OpenSilent(bool manual) {
    auto* d = new ALCdevice_null(manual);
    d->Open("null");
    InitPanning(d);
    d->Reset();
    d->StartPlayback();
    return d;
}
}  // namespace

ALCdevice_struct::ALCdevice_struct() = default;
ALCdevice_struct::~ALCdevice_struct() = default;

void ALC_SetOutputChoice(ALOutputChoice choice) {
    s_Choice.store(choice);
}
ALOutputChoice ALC_GetOutputChoice() {
    return s_Choice.load();
}

void ALC_SetCaptureHook(ALCaptureHook hook, void* user) {
    s_HookUser.store(user, std::memory_order_release);
    s_Hook.store(hook, std::memory_order_release);
}

void ALC_Render(ALCdevice* device, int16_t* out, int32_t frames) {
    auto* d = dynamic_cast<ALCdevice_null*>(device);
    if (!d || !d->manual || frames <= 0) return;
    std::memset(out, 0, static_cast<size_t>(frames) * static_cast<size_t>(FrameBytes(d)));
    MixData(d, out, frames);
    UpdateSources(d, frames);
    Capture(d, out, frames);
}

ALCdevice* alcOpenDevice(const char*) {
    const ALOutputChoice choice = s_Choice.load();
    if (choice != AL_OUTPUT_SYSTEM) return OpenSilent(choice == AL_OUTPUT_MANUAL);
    alGetError();
    auto* d = new ALCdevice_output();
    d->Open("null");
    bool ok = alGetError() == AL_NO_ERROR;
    if (ok) {
        InitPanning(d);
        ok = alGetError() == AL_NO_ERROR;
    }
    if (ok) {
        d->Reset();
        ok = alGetError() == AL_NO_ERROR;
    }
    if (ok) {
        d->StartPlayback();
        ok = alGetError() == AL_NO_ERROR;
    }
    if (ok) return d;
    delete d;
    g_OutputConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    return OpenSilent(false);
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    if (!device) return false;
    device->StopPlayback();
    device->Close();
    delete device;
    return true;
}

int32_t ALCdevice_GetOpenCount(ALCdevice* device) {
    return device ? device->openCount : 0;
}

void alInitLegacy() {}
void alQuitLegacy() {}

const char* alcGetString(ALCdevice* device, ALCenum parameter) {
    if (parameter == ALC_DEVICE_SPECIFIER) return device ? "ZVOpenAL Device" : nullptr;
    if (parameter == ALC_CAPTURE_DEVICE_SPECIFIER) {
        if (!device) return "";
        g_DebugConsole->Output(
            "ZVOpenAl alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    g_DebugConsole->Output("ZVOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
    return nullptr;
}

void alcGetIntegerv(ALCdevice* device, ALCenum parameter, ALCsizei count, ALCint* out) {
    if (parameter != ALC_CAPTURE_SAMPLES) {
        g_DebugConsole->Output("ZVOpenAl alcGetIntegerv currently does not support parameter %d\n",
                               parameter);
        return;
    }
    if (out && count >= 1) *out = device ? device->CaptureAvailable() : 0;
}

ALCdevice* alcCaptureOpenDevice(const char*, ALCuint, ALCenum, ALCsizei) {
    return nullptr;
}

ALCboolean alcCaptureCloseDevice(ALCdevice* device) {
    if (device) {
        device->CaptureStop();
        device->CaptureClose();
    }
    return true;
}

void alcCaptureStart(ALCdevice* device) {
    if (device) device->CaptureStart();
}
void alcCaptureStop(ALCdevice* device) {
    if (device) device->CaptureStop();
}
void alcCaptureSamples(ALCdevice* device, void* buffer, ALCsizei samples) {
    if (device) device->CaptureSamples(buffer, samples);
}
