#pragma once
// Music and one-shot sounds from "Sound/". A sound name started again within
// playCD seconds of game clock is not restarted, so a burst of triggers in
// the same few frames plays once.

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Singleton.h"
#include "engine/audio/Audio.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
    ENG_COMPONENT(SoundMgr)

    SoundMgr() = default;
    // Copies start without sources; they make their own on their first frame.
    SoundMgr(const SoundMgr& o) : SingletonMonoBehavior<SoundMgr>(o), playCD(o.playCD) {}

    eng::Handle<eng::AudioSource> soundSource;
    eng::Handle<eng::AudioSource> bgSource;
    std::unordered_map<std::string, float> playRecord;
    std::unordered_map<std::string, std::shared_ptr<eng::AudioClip>> sounds;
    float playCD = 0.1f;

    void PlayMusic(std::string_view _name);
    void PlaySound(std::string_view _name);
    float GetMusicLength() const;
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

  protected:
    void Start() override { EnsureSources(); }

  private:
    // The sources are made on the first frame, or at the first call before it.
    void EnsureSources();
};
