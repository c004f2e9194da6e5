#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace eng {

void ParticleSystem::Play() {
    Clear();
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    ++plays_;
    static std::uint32_t shared = 0x9e3779b9u;  // unseeded systems each get their own run
    shared = shared * 1664525u + 1013904223u;
    time_ = 0.0f;
    owed_ = 0.0f;
    playing_ = emitting_ = true;
    // While no frame is shown the particles would never move or be seen:
    // the seeding and the burst wait for the first step that draws them.
    seedOfPlay_ = seed != 0 ? seed : shared;
    unstarted_ = true;
    Engine* engine = Engine::TryGet();
    if (!engine || engine->scenes().presenting()) BeginPlay();
}

void ParticleSystem::BeginPlay() {
    rng_.seed(seedOfPlay_);
    unstarted_ = false;
    Emit(burst);
}

// Without clear, remaining particles still age out, because Simulate does not test playing_.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    unstarted_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
    if (!node() || count <= 0) return;
    const glm::vec3 dirLocal =
        glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // World-space particles start from the node's pose; local ones start at the origin, unrotated.
    const glm::quat rot = worldSpace ? node()->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 origin = worldSpace ? node()->position() : glm::vec3(0.0f);
    const glm::vec3 dir = rot * dirLocal;
    // Two axes across the cone's centre line.
    const glm::vec3 helper = std::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches axis when dir is nearly vertical, as the cross product would otherwise
    // approach zero length.
    const glm::vec3 u = glm::normalize(glm::cross(dir, helper));
    const glm::vec3 v = glm::cross(dir, u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cone's cap.
        const float cosA = 1.0f - unit(rng_) * (1.0f - std::cos(maxAngle));
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const float phi = unit(rng_) * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 d = dir * cosA + (u * std::cos(phi) + v * std::sin(phi)) * sinA;
        Particle p;
        p.position = origin;
        p.velocity = d * startSpeed;
        p.color = startColor;
        p.size = startSize;
        // The floor keeps the age ratio in Simulate from dividing by zero.
        p.lifetime = std::max(1e-3f, startLifetime);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (unstarted_) BeginPlay();
    const glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
    const bool fadeColor = endColor.r >= 0 && endColor.g >= 0 && endColor.b >= 0 && endColor.a >= 0;
    const float finalSize = endSize >= 0.0f ? endSize : startSize;
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float f = p.age / p.lifetime;
        p.color = fadeColor ? startColor + (endColor - startColor) * f : startColor;
        p.size = startSize + (finalSize - startSize) * f;
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (emitting_) {
        time_ += dt;
        float span = dt;
        if (!loop && time_ >= duration) {
            span = std::max(0.0f, dt - (time_ - duration));
            emitting_ = false;
        }
        owed_ += rateOverTime * span;
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n);
        if (loop && duration > 0.0f && time_ >= duration) {
            time_ = std::fmod(time_, duration);
            Emit(burst);
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace eng
