#include "data/SoundMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "data/SettingsMgr.h"
#include "engine/assets/Content.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

namespace {

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        testwav::WriteSilence(dir_ / "Sound/click.wav", 800);
        testwav::WriteSilence(dir_ / "Sound/theme.wav", 16000);
        eng::SetContentRoot(dir_.path());
        clock_ = std::make_shared<eng::ManualClock>();
        engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{clock_, nullptr});
        root_ = engine_->scenes().active().CreateRoot("Launch");
        sound_ = root_->AddComponent<SoundMgr>();
    }
    void TearDown() override {
        engine_.reset();
        eng::SetContentRoot("");
    }
    void Frame(double dt) {
        clock_->Advance(dt);
        engine_->Frame();
    }
    std::vector<eng::NullAudioBackend::Played>& played() {
        return eng::Audio::Get().null()->played;
    }

    TempDir dir_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
    eng::Node* root_ = nullptr;
    SoundMgr* sound_ = nullptr;
};

// Adding the component is not enough: the child nodes and their sources exist once a frame has
// run.
TEST_F(Sound, SourcesAreMadeOnTheFirstFrame) {
    Frame(1.0 / 60);
    ASSERT_TRUE(root_->Find("musicBg"));
    ASSERT_TRUE(root_->Find("soundGo"));
    EXPECT_TRUE(sound_->bgSource->loop);
    EXPECT_FALSE(sound_->soundSource->loop);
    EXPECT_EQ(root_->Find("musicBg")->GetComponent<eng::AudioSource>(), sound_->bgSource.Get());
}

TEST_F(Sound, SameSoundWithinTheCoolDownPlaysOnce) {
    sound_->PlaySound("click");  // game clock 0
    Frame(0.05);
    sound_->PlaySound("click");
    EXPECT_EQ(played().size(), 1u);
    Frame(0.05);
    sound_->PlaySound("click");  // 0.1 s after the first start
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].clip, "click");
    EXPECT_FALSE(played()[1].loop);
    // Kept once loaded: a purchase's sound is not read from disk again.
    std::filesystem::remove(dir_ / "Sound/click.wav");
    Frame(0.1);
    sound_->PlaySound("click");
    EXPECT_EQ(played().size(), 3u);
}

TEST_F(Sound, MissingSoundIsLoggedAndStillCoolsDown) {
    eng::ScopedLogCapture log;
    sound_->PlaySound("moo");
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Failed Load_Music from Sound/moo"));
    EXPECT_EQ(sound_->playRecord.count("moo"), 1u);
    // Removes the first failure's line, which would otherwise spoil the check that no second
    // lookup took place.
    log->Clear();
    sound_->PlaySound("moo");  // within the cool-down: not even looked up
    EXPECT_FALSE(log->Contains("Failed Load_Music from Sound/moo"));
    EXPECT_TRUE(played().empty());
}

TEST_F(Sound, MusicLoopsAndVolumes) {
    // Creates the audio sources that the checks below read directly.
    Frame(1.0 / 60);
    sound_->PlayMusic("theme");
    ASSERT_EQ(played().size(), 1u);
    EXPECT_TRUE(played()[0].loop);
    EXPECT_TRUE(sound_->bgSource->isPlaying());
    EXPECT_FLOAT_EQ(sound_->GetMusicLength(), 2.0f);
    // The flag mutes: with true the source goes to 0 whatever volume is passed, and with false the
    // volume is applied.
    sound_->SetMusicVol(0.8f, true);
    EXPECT_FLOAT_EQ(sound_->bgSource->volume(), 0.0f);
    sound_->SetMusicVol(0.8f, false);
    EXPECT_FLOAT_EQ(sound_->bgSource->volume(), 0.8f);
    sound_->SetSoundVo(0.5f, false);
    EXPECT_FLOAT_EQ(sound_->soundSource->volume(), 0.5f);
    sound_->PlayMusic("none");  // a missing clip keeps the current music
    EXPECT_TRUE(sound_->bgSource->isPlaying());
    EXPECT_EQ(sound_->bgSource->clip->name(), "theme");
}

TEST(Settings, SwitchesDefaultOnAndPersist) {
    eng::Engine engine;
    SettingsMgr& s = SettingsMgr::Instance();
    EXPECT_TRUE(s.OpenMusic());
    EXPECT_TRUE(s.OpenVirate());
    s.SetOpenMusic(false);
    EXPECT_FALSE(s.OpenMusic());
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::MUSIC_KEY, -1), 0);
    s.SetOpenVirate(false);
    EXPECT_FALSE(s.OpenVirate());
}

}  // namespace
