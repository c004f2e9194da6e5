#include "data/SoundMgr.h"

#include "data/LocalAssetMgr.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

void SoundMgr::EnsureSources() {
    if (!bgSource) {
        eng::Node* n = node()->AddChild("musicBg");
        eng::AudioSource* s = n->AddComponent<eng::AudioSource>();
        s->loop = true;
        bgSource = eng::Handle<eng::AudioSource>(s);
    }
    if (!soundSource) {
        eng::Node* n = node()->AddChild("soundGo");
        soundSource = eng::Handle<eng::AudioSource>(n->AddComponent<eng::AudioSource>());
    }
}

void SoundMgr::PlayMusic(std::string_view _name) {
    std::shared_ptr<eng::AudioClip> clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip) return;
    EnsureSources();
    bgSource->clip = std::move(clip);
    bgSource->Play();
}

void SoundMgr::PlaySound(std::string_view _name) {
    const float now = eng::Time::time();
    const std::string name(_name);
    auto it = playRecord.find(name);
    if (it != playRecord.end()) {
        if (now - it->second < playCD) return;
        it->second = now;
    } else {
        playRecord.emplace(name, now);
    }
    // Kept once loaded: a few short effects, played on every purchase.
    std::shared_ptr<eng::AudioClip>& clip = sounds[name];
    if (!clip) clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip) return;
    EnsureSources();
    soundSource->PlayOneShot(clip);
}

float SoundMgr::GetMusicLength() const {
    if (!bgSource || !bgSource->clip) return 0.0f;
    return bgSource->clip->length();
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    EnsureSources();
    bgSource->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    EnsureSources();
    soundSource->SetVolume(close ? 0.0f : vol);
}
