#include "engine/audio/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Content.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

namespace {

using testwav::Wav;
using testwav::Write;

float HeaderLength(const std::string& file) {
    eng::NullAudioBackend silent;
    auto clip = silent.Load(file);
    return clip ? clip->length() : -1.0f;
}

// What SDL's loader decodes, as the mixer measured its chunks.
float DecodedLength(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) return 0.0f;
    SDL_FreeWAV(buf);
    const int frameBytes = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    return static_cast<float>(len) / static_cast<float>(frameBytes * spec.freq);
}

TEST(SilentAudio, ShippedSoundsLastAsLongAsSdlDecodesThem) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(eng::ContentRoot() + "/Sound")) {
        if (e.path().extension() != ".wav") continue;
        ++seen;
        EXPECT_EQ(HeaderLength(e.path().string()), DecodedLength(e.path().string())) << e.path();
    }
    EXPECT_GT(seen, 0);
}

TEST(SilentAudio, SampleKindsAndOddFilesLastAsLongAsSdlDecodesThem) {
    auto wav = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::uint32_t frames, std::string chunkBefore = "", std::int64_t cutData = 0) {
        return Wav{tag, channels, rate, bits, frames, std::move(chunkBefore), cutData};
    };
    struct Case {
        const char* name;
        Wav wav;
    };
    const Case cases[] = {
        {"mono 16-bit", Wav{}},
        {"stereo 8-bit at 8 kHz", wav(1, 2, 8000, 8, 4001)},
        {"24-bit samples, which SDL widens", wav(1, 2, 44100, 24, 777)},
        {"float samples", wav(3, 1, 48000, 32, 1234)},
        {"a padded chunk ahead of the data", wav(1, 1, 22050, 16, 500, "odd")},
        {"data cut short inside a frame", wav(1, 2, 22050, 16, 900, "", 301)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string file = dir / "clip.wav";
        Write(file, c.wav);
        const float decoded = DecodedLength(file);
        EXPECT_GT(decoded, 0.0f) << c.name;
        EXPECT_EQ(HeaderLength(file), decoded) << c.name;
    }
}

TEST(SilentAudio, DamagedOrCompressedSoundsHaveNoLength) {
    TempDir dir;
    const std::string file = dir / "clip.wav";
    Wav adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    Write(file, adpcm);
    EXPECT_EQ(HeaderLength(file), 0.0f) << "compressed";

    for (const std::string& bytes :
         {std::string("RIFF\x04\0\0\0WAVE", 12), std::string("not a wav"), std::string()}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(HeaderLength(file), 0.0f) << bytes.size() << " bytes";
    }
    EXPECT_EQ(HeaderLength(dir / "missing.wav"), -1.0f);
}

}  // namespace

namespace eng {
namespace {

class DeferredAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        testwav::WriteSilence(dir / "click.wav", 800);
        testwav::WriteSilence(dir / "theme.wav", 16000);
        backend = Audio::OpenDeviceOnFirstSound([this] {
            ++opened;
            auto d = std::make_unique<NullAudioBackend>();
            device = d.get();
            return d;
        });
    }
    TempDir dir;
    int opened = 0;
    NullAudioBackend* device = nullptr;
    std::unique_ptr<AudioBackend> backend;
};

// Start-up loads clips and asks about voices; none of it opens the device.
TEST_F(DeferredAudio, NothingOpensTheDeviceBeforeTheFirstSound) {
    auto click = backend->Load(dir / "click.wav");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    EXPECT_EQ(backend->Load(dir / "missing.wav"), nullptr);
    EXPECT_FALSE(backend->IsPlaying(1));
    backend->Stop(1);
    backend->SetVolume(1, 0.5f);
    EXPECT_EQ(backend->Play(nullptr, false, 1.0f), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(backend->name(), "deferred");
}

// The first sound opens the device once and plays what was loaded before;
// voices and clips loaded later go to the device as they are.
TEST_F(DeferredAudio, TheFirstSoundOpensTheDeviceOnceAndPlaysThroughIt) {
    auto click = backend->Load(dir / "click.wav");
    auto theme = backend->Load(dir / "theme.wav");
    ASSERT_TRUE(click && theme);
    EXPECT_NE(backend->Play(click, false, 0.5f), 0);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(backend->name(), "null");
    const int music = backend->Play(theme, true, 1.0f);
    EXPECT_NE(backend->Play(click, false, 1.0f), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(backend->IsPlaying(music));
    backend->SetVolume(music, 0.25f);
    backend->Stop(music);
    EXPECT_FALSE(backend->IsPlaying(music));
    auto later = backend->Load(dir / "click.wav");
    ASSERT_TRUE(later);
    EXPECT_NE(backend->Play(later, false, 1.0f), 0);
    ASSERT_EQ(device->played.size(), 4u);
    EXPECT_EQ(device->played[0].clip, "click");
    EXPECT_FLOAT_EQ(device->played[0].volume, 0.5f);
    EXPECT_EQ(device->played[1].clip, "theme");
    EXPECT_TRUE(device->played[1].loop);
    EXPECT_EQ(device->played[3].clip, "click");
}

}  // namespace
}  // namespace eng
