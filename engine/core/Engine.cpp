#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/time/PeriodicTimer.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : previous_(g_current),
      time_(std::move(config.clock), std::move(config.wall)),
      routines_(time_) {
    // Set once the members are built; until here Get() still answers with the previous engine.
    g_current = this;
}

Engine::~Engine() {
    // Scenes first: components may still call into services while being destroyed.
    scenes_.active().Clear();
    scenes_.persistent().Clear();
    FlushDestroyed();
    routines_.StopEverything();
    systems_.clear();
    while (!serviceOrder_.empty()) {
        auto svc = serviceOrder_.back();
        serviceOrder_.pop_back();
        for (auto it = services_.begin(); it != services_.end(); ++it)
            if (it->second == svc) {
                // The map holds a second reference. Dropping it first means Find() no longer
                // returns this service while reset() runs, yet services created earlier can still
                // be found.
                services_.erase(it);
                break;
            }
        svc.reset();
    }
    g_current = previous_;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fputs("the engine was used before it was created\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryGet() {
    return g_current;
}

int Engine::AddSystem(Phase phase, std::function<void()> step) {
    systems_.push_back({nextSystem_, phase, std::move(step)});
    return nextSystem_++;
}

void Engine::RemoveSystem(int id) {
    // Only marked here: a system may remove one while the phase runs.
    for (auto& s : systems_)
        if (s.id == id) s.removed = true;
    if (running_ == 0)
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                      [](const System& s) { return s.removed; }),
                       systems_.end());
}

void Engine::RunPhase(Phase phase) {
    // By index and without a copy: systems added now run from the next phase
    // on, and the frame allocates nothing here.
    ++running_;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (systems_[i].phase != phase || systems_[i].removed) continue;
        // This reference survives an AddSystem inside the step because push_back on a deque moves
        // no elements. Erasing waits until running_ is back to zero, so the indices hold too.
        auto& step = systems_[i].step;
        step();
    }
    if (--running_ == 0)
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                      [](const System& s) { return s.removed; }),
                       systems_.end());
}

void Engine::Frame() {
    const double now = time_.clock().Now();
    Frame(std::span<const double>(&now, 1));
}

int Engine::FramesBeforeDue(std::span<const float> upcoming, const TimerWatch* skippable) const {
    if (upcoming.empty()) return 0;
    if (scenes_.LoadsPending()) return 1;
    const bool presenting = scenes_.presenting();
    const int frames = std::min(TimerWatch::FramesBeforeDue(time_.frameCount, upcoming,
                                                            time_.timeScale, skippable, presenting),
                                routines_.FramesBeforeDue(upcoming, presenting));
    return std::max(1, frames);
}

void Engine::Frame(std::span<const double> marks) {
    time_.BeginFrames(marks);
    RunPhase(Phase::Input);
    scenes_.RunUpdate();
    scenes_.StepAsyncLoads();
    routines_.Step();
    RunPhase(Phase::Tweens);
    scenes_.RunLateUpdate();
    RunPhase(Phase::Commit);
    RunPhase(Phase::Render);
    FlushDestroyed();
}

void Engine::SendFocus(bool focus) {
    scenes_.Broadcast([focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Engine::SendQuit() {
    scenes_.Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace eng
