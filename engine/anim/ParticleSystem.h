#pragma once
// Billboard particles: emitted in a cone around `direction`, moved by their
// speed and gravity, coloured and sized over their life. The particles are
// plain data (particles()) for the renderer to draw as coloured quads or as
// `sprite`. Storage is reserved once, so pooled effects replay without
// allocating; enabling a node with playOnAwake replays from the start.

#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

struct Particle {
    glm::vec3 position{0.0f};  // world space, or local with worldSpace off
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
    ENG_COMPONENT(ParticleSystem)

    bool PresentationOnly() const override { return true; }

    // ---- stored settings
    float duration = 1.0f;  // emission time of one play
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.1f;
    float endSize = -1.0f;  // < 0: keep startSize
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{-1.0f};   // any component < 0: keep startColor
    float rateOverTime = 10.0f;  // particles per second while emitting
    int burst = 0;               // emitted at once when play starts
    int maxParticles = 100;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local
    float spread = 25.0f;                   // cone half-angle, degrees
    float gravity = 0.0f;                   // multiples of 9.81 m/s² downwards
    bool worldSpace = true;
    std::string sprite;      // "Atlas/<pack>/<name>"; empty: coloured quads
    std::uint32_t seed = 0;  // 0: a different sequence each play

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

    void Simulate(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void BeginPlay();
    void Emit(int count);

    std::vector<Particle> particles_;
    std::mt19937 rng_{1u};
    float time_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried between frames
    bool playing_ = false;
    bool emitting_ = false;
    std::uint32_t plays_ = 0;
    std::uint32_t seedOfPlay_ = 0;
    bool unstarted_ = false;  // played while no frame was shown: seeded and burst on first step
};

}  // namespace eng
