#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace eng {
namespace {

// 8-bit mono PCM at 8 kHz: `samples` / 8000 seconds.
void WriteWav(const std::string& path, std::uint32_t samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    u32(36 + samples);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    f << "data";
    u32(samples);
    f << std::string(samples, '\x80');
}

class DeferredAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteWav(dir / "click.wav", 800);
        WriteWav(dir / "theme.wav", 16000);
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
