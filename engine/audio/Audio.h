#pragma once
// Audio: clips, a backend that plays them, and AudioSource components.
// The SDL2_mixer backend needs an audio device; headless runs, tests and
// machines without sound use the null backend, which plays nothing but
// keeps a record of what would have played.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class AudioClip {
  public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
    virtual ~AudioClip() = default;
    const std::string& name() const { return name_; }
    // Seconds; 0 when the backend cannot tell.
    float length() const { return length_; }

  private:
    std::string name_;
    float length_;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Decodes a sound file; null when it cannot.
    virtual std::shared_ptr<AudioClip> Load(const std::string& file) = 0;
    // Starts a voice; returns its id (0 when nothing could play).
    virtual int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

class NullAudioBackend : public AudioBackend {
  public:
    struct Played {
        std::string clip;
        bool loop;
        float volume;
    };
    std::string_view name() const override { return "null"; }
    std::shared_ptr<AudioClip> Load(const std::string& file) override;
    int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    // Every Play, in order (tests read it).
    std::vector<Played> played;

  private:
    struct Voice {
        int id;
        bool loop;
        float volume;
    };
    std::vector<Voice> voices_;
    int next_ = 1;
};

// The engine service. Audio::Get() finds the current engine's, making one
// with the null backend when none was set up (headless runs and tests).
class Audio {
  public:
    explicit Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

    static Audio& Get();
    // SDL2_mixer on the default device, or the null backend (logged) when
    // there is no device.
    static std::unique_ptr<AudioBackend> OpenDevice();
    // A backend that opens one (OpenDevice, unless told otherwise) at the
    // first sound played; until then clips are only checked to exist.
    static std::unique_ptr<AudioBackend> OpenDeviceOnFirstSound(
        std::function<std::unique_ptr<AudioBackend>()> open = {});

    AudioBackend& backend() { return *backend_; }
    // The null backend's record, or null with a real device.
    NullAudioBackend* null() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

    // Loads `file` (an existing sound file); null when it cannot be decoded.
    std::shared_ptr<AudioClip> LoadClip(const std::string& file) { return backend_->Load(file); }

  private:
    std::unique_ptr<AudioBackend> backend_;
};

// A sound emitter on a node: one current clip (music: loop it) plus
// fire-and-forget one-shots that overlap.
class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Component(o),
          clip(o.clip),
          loop(o.loop),
          playOnAwake(o.playOnAwake),
          volume_(o.volume_) {}

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  protected:
    void Awake() override {
        if (playOnAwake && clip) Play();
    }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    float volume_ = 1.0f;
    int voice_ = 0;
};

}  // namespace eng
