// Sounds made at run time: buffer sounds from script buffers, play queues
// with their playback events, streams of files found at run time, and
// recording, which has no capture device here.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioFixture.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "files/FileLocations.h"

using namespace AudioTest;

namespace {
class RuntimeSounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<AudioTest::Engine>(WithSounds({Sound("a", Wave_Image16({1}, 1, 8000))}));
        g_AudioServices.showError = [](const char* message) { Shown().push_back(message); };
        Shown().clear();
    }
    void TearDown() override {
        engine.reset();
        Buffer_DeleteAll();
        g_AudioServices.showError = nullptr;
    }
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> shown;
        return shown;
    }
    // A script buffer of `bytes` bytes, all written.
    int32_t Buffer(int32_t bytes, uint8_t fill = 0x40) {
        const int32_t id = Buffer_Create(bytes, 0, 1);
        IBuffer* b = Buffer_Get(id);
        std::memset(b->GetData(), fill, static_cast<size_t>(bytes));
        b->usedSize = bytes;
        return id;
    }
    ALint BufferSize(int32_t soundId) {
        ALint size = -1;
        alGetBufferi(Audio_GetSound(soundId)->alBuffer, AL_SIZE, &size);
        return size;
    }

    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(RuntimeSounds, BufferSoundsTakeTheirSamplesAndLength) {
    const int32_t buffer = Buffer(44100);
    struct Case {
        int32_t type, channels;
        double length;
    } cases[] = {{1, 0, 1.0}, {4, 0, 0.5}, {4, 1, 1.0}, {1, 2, 1.0}};
    for (const Case& c : cases) {
        const int32_t id = Audio_CreateBufferSound(buffer, c.type, 44100, 0, 0, c.channels);
        EXPECT_NEAR(Audio_GetLength(id), c.length, 1e-6) << c.type << "/" << c.channels;
    }
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 4);

    const int32_t small = Buffer(1000);
    const int32_t rest = Audio_CreateBufferSound(small, 1, 96000, 100, 0, 0);
    EXPECT_EQ(BufferSize(rest), 900);
    EXPECT_EQ(Audio_GetSound(rest)->length, 1000.0f / 48000);
    EXPECT_EQ(Audio_GetSound(Audio_CreateBufferSound(small, 1, 500, 0, 0, 0))->length, 1.0f);
    EXPECT_EQ(Audio_FreeBufferSound(rest), 1);
    EXPECT_EQ(Audio_FreeBufferSound(rest), 0);

    // The table grows by 16: the 17th sound of a fresh run is 100016.
    for (int i = 5; i < 16; ++i) Audio_CreateBufferSound(small, 1, 8000, 0, 0, 0);
    EXPECT_EQ(Audio_CreateBufferSound(small, 1, 8000, 0, 0, 0), 100016);

    // Samples are the buffer's at creation: rewriting it later changes
    // nothing of the sound.
    const int32_t tone = Audio_CreateBufferSound(small, 4, 48000, 0, 0, 0);
    std::memset(Buffer_Get(small)->GetData(), 0, 1000);
    Audio_PlaySimple(tone, 1, 0);
    Audio_Tick();
    EXPECT_NE(engine->Render(4)[0], 0);
}

TEST_F(RuntimeSounds, BufferSoundsRefuseWhatTheyCannotPlay) {
    const int32_t buffer = Buffer(100);
    const int32_t empty = Buffer_Create(100, 0, 1);
    Buffer_Get(empty)->usedSize = 0;
    struct Case {
        int32_t buffer, type, channels, offset, length;
        const char* message;
    } cases[] = {
        {buffer, 2, 0, 0, 0, "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)"},
        {77, 1, 0, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 77\n"},
        {empty, 1, 0, 0, 0, "audio_create_buffer_sound: not queueing data, buffer 1 is empty\n"},
        {buffer, 1, 3, 0, 0,
         "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
        {buffer, 1, 0, 50, 51,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 50 "
         "length 51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        console.Clear();
        Shown().clear();
        EXPECT_EQ(Audio_CreateBufferSound(c.buffer, c.type, 8000, c.offset, c.length, c.channels), -1)
            << c.message;
        const std::string said = console.Debug() + (Shown().empty() ? "" : Shown()[0]);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
}

// A queue plays its buffers one after another on one voice; every finished
// buffer comes back as a playback event, and freeing the queue flushes the
// rest with "queue_shutdown" set.
TEST_F(RuntimeSounds, PlayQueuesReportEveryFinishedBuffer) {
    const int32_t first = Buffer(200, 0x10), second = Buffer(200, 0x20), third = Buffer(200, 0x30);
    EXPECT_EQ(Audio_CreatePlayQueue(1, 96000, 0), AUDIO_QUEUE_BASE);
    EXPECT_NE(console.Debug().find("create queue 200000\n"), std::string::npos);
    EXPECT_EQ(Audio_GetSound(AUDIO_QUEUE_BASE)->sampleRate, 48000);
    const int32_t voice = Audio_QueueBufferSound(AUDIO_QUEUE_BASE, first, 0, 0);
    EXPECT_GE(voice, AUDIO_FIRST_VOICE_ID);
    EXPECT_EQ(Audio_QueueBufferSound(AUDIO_QUEUE_BASE, second, 0, 0), voice);
    EXPECT_EQ(Audio_QueueBufferSound(AUDIO_QUEUE_BASE + 5, second, 0, 0), -1);

    const int32_t playing = Audio_PlaySimple(AUDIO_QUEUE_BASE, 1, 0);
    EXPECT_GT(playing, voice);
    EXPECT_EQ(Audio_PlaySimple(AUDIO_QUEUE_BASE, 1, 0), -1);  // already playing
    Audio_QueueBufferSound(AUDIO_QUEUE_BASE, third, 0, 0);
    engine->Render(300);
    Events().clear();
    Audio_Tick();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].kind, 74);
    EXPECT_EQ(Events()[0].entries["queue_id"], std::to_string(200000.0));
    EXPECT_EQ(Events()[0].entries["buffer_id"], std::to_string(static_cast<double>(first)));
    EXPECT_EQ(Events()[0].entries["queue_shutdown"], std::to_string(0.0));
    EXPECT_EQ(Buffer_Get(first)->useCount, 0);

    Events().clear();
    EXPECT_EQ(Audio_FreePlayQueue(AUDIO_QUEUE_BASE), 1);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].entries["buffer_id"], std::to_string(static_cast<double>(third)));
    EXPECT_EQ(Events()[1].entries["queue_shutdown"], std::to_string(1.0));
    EXPECT_EQ(Audio_FreePlayQueue(AUDIO_QUEUE_BASE), 0);
}

TEST_F(RuntimeSounds, StreamsAreFoundDestroyedOnceAndNeverReused) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("marrowen-stream-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetGameDirectory(dir.c_str());
    const auto ogg = OggFixture("short_mono22k");
    WriteFile(dir + "/music.ogg", ogg);

    EXPECT_EQ(Audio_CreateStream("nothing.ogg"), -1);
    EXPECT_NE(console.Debug().find("audio_create_stream : could not file file 'nothing.ogg'\n"),
              std::string::npos);
    const int32_t id = Audio_CreateStream("music.ogg");
    EXPECT_EQ(id, AUDIO_STREAM_BASE);
    EXPECT_EQ(Audio_GetType(id), 1);
    EXPECT_NEAR(Audio_GetLength(id), 2000.0 / 22050, 1e-6);
    EXPECT_EQ(Audio_DestroyStream(id), 1);
    EXPECT_EQ(Audio_DestroyStream(id), -1);
    EXPECT_EQ(Audio_GetSound(id), nullptr);
    EXPECT_EQ(Audio_CreateStream("music.ogg"), AUDIO_STREAM_BASE + 1);
    EXPECT_EQ(Audio_DestroyStream(5), -1);
    EXPECT_NE(console.Debug().find("audio_destroy_stream : Invalid stream id: 5\n"), std::string::npos);
    engine.reset();
    File_SetGameDirectory(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(RuntimeSounds, RecordingHasNoDeviceHere) {
    EXPECT_EQ(Audio_GetRecorderCount(), 0);
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_NE(console.Debug().find("audio_start_recording: device 0 not available\n"), std::string::npos);
    EXPECT_EQ(Audio_StartRecording(1), -1);
    EXPECT_NE(console.Debug().find("audio_start_recording: device 1 out of range\n"), std::string::npos);
    EXPECT_EQ(Audio_GetRecorderInfo(0), -1);
    EXPECT_NE(console.Debug().find("audio_get_recorder_info: device 0 no longer attached\n"),
              std::string::npos);
    EXPECT_EQ(Audio_StopRecording(0), -1);
    EXPECT_NE(console.Debug().find("audio_stop_recording : recorder 0 is not currently recording\n"),
              std::string::npos);
}
}  // namespace
