// WAV images turned into mixer buffers over their own bytes, and the
// images refused.
#include <gtest/gtest.h>

#include <functional>

#include "ManualDevice.h"
#include "audio/al/AL.h"
#include "audio/al/ALCDevice.h"
#include "audio/al/WaveBuffer.h"
#include "support/WaveImage.h"

namespace {
class WaveBuffers : public ManualDevice {
protected:
    static ALint Get(ALuint b, ALenum parameter) {
        ALint v = -1;
        alGetBufferi(b, parameter, &v);
        return v;
    }
    // Inserts `bytes` after the "WAVE" word (before the format chunk).
    static std::vector<uint8_t> WithChunkFirst(std::vector<uint8_t> image,
                                               const std::vector<uint8_t>& bytes) {
        image.insert(image.begin() + 12, bytes.begin(), bytes.end());
        return image;
    }
};

TEST_F(WaveBuffers, ACanonicalImageBecomesABufferOverItsSamples) {
    const std::vector<int16_t> samples = {1, -1, 2, -2, 3, -3};
    const auto image = Wave_Image16(samples, 2, 44100);
    const ALuint b = CreateBufferFromWave(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_NE(b, 0u);
    EXPECT_EQ(Get(b, AL_FREQUENCY), 44100);
    EXPECT_EQ(Get(b, AL_CHANNELS), 2);
    EXPECT_EQ(Get(b, AL_BITS), 16);
    EXPECT_EQ(Get(b, AL_SIZE), 12);
}

TEST_F(WaveBuffers, OtherChunksArePassedOverAndShortOrOddImagesRefused) {
    const auto good = Wave_Image16({1, 2, 3, 4}, 1, 8000);
    auto fmt18 = good;
    fmt18[16] = 18;
    fmt18.insert(fmt18.begin() + 36, {0, 0});
    auto dataFirst = good;
    std::memcpy(dataFirst.data() + 12, "data", 4);
    auto adpcm = good;
    adpcm[20] = 2;
    auto longData = good;
    longData[40] = 100;
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool buffer;
    } cases[] = {
        {"a list chunk of odd size before the format", WithChunkFirst(good, {list, list + sizeof list}),
         true},
        {"a format chunk of 18 bytes", fmt18, true},
        {"data before any format", dataFirst, false},
        {"not PCM", adpcm, false},
        {"data longer than the image", longData, false},
        {"shorter than 12 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 11), false},
        {"cut inside the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 30), false},
        {"not RIFF", std::vector<uint8_t>(40, 'x'), false},
    };
    for (const Case& c : cases) {
        const ALuint b = CreateBufferFromWave(c.image.data(), static_cast<uint32_t>(c.image.size()));
        EXPECT_EQ(b != 0, c.buffer) << c.what;
        if (b) EXPECT_EQ(Get(b, AL_SIZE), 8) << c.what;
    }
    // 24-bit samples: no buffer, one empty buffer left behind.
    auto deep = Wave_Image(std::vector<uint8_t>(6).data(), 6, 1, 24, 8000);
    EXPECT_EQ(CreateBufferFromWave(deep.data(), static_cast<uint32_t>(deep.size())), 0u);
    ALuint next = 0;
    alGenBuffers(1, &next);
    EXPECT_TRUE(alIsBuffer(next - 1));
    EXPECT_EQ(Get(next - 1, AL_SIZE), 0);
}
}  // namespace
