#pragma once
// The engine context: time, scenes, routines, services and the fixed frame
// order. One Engine is current at a time (tests make a fresh one each).
//
// Frame order (fixed):
//   1. Input systems        (pointer events to the event system)
//   2. Update               (every active component, hierarchy order; the
//                            persistent scene first, so the start-up object leads)
//   3. Routines             (after scene loads across frames advance)
//   4. Tween systems
//   5. LateUpdate
//   6. Commit systems       (the store writes the frame's changes)
//   7. Render systems
//   8. Deferred destruction

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace eng {

class TimerWatch;

enum class Phase { Input, Tweens, Commit, Render };

struct EngineConfig {
    std::shared_ptr<Clock> clock;     // default: steady clock
    std::shared_ptr<WallClock> wall;  // default: system clock
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    TimeState& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    RoutineHost& routines() { return routines_; }

    // Runs one whole frame in the fixed order above.
    void Frame();
    // One frame standing for several, for headless runs that skip ahead:
    // `marks` are the clock readings those frames would start at, the last
    // one now (see TimeState::BeginFrames). Exact only for as many frames as
    // FramesBeforeDue allows.
    void Frame(std::span<const double> marks);
    // Of the frames with these unscaled deltas, how many can pass as one
    // frame with nothing due inside: no timer ticked in the last frame
    // completes, no routine resumes and no scene loads before the last of
    // them. Tweens are asked apart (Tweens::FramesBeforeDue). While the
    // scenes are not presenting, presentation-only timers and routines are
    // not asked. `skippable`: see TimerWatch::FramesBeforeDue.
    int FramesBeforeDue(std::span<const float> upcoming,
                        const TimerWatch* skippable = nullptr) const;

    int AddSystem(Phase phase, std::function<void()> step);
    void RemoveSystem(int id);

    // Application notifications to every active component.
    void SendFocus(bool focus);
    void SendQuit();

    // Services: one instance per type, destroyed in reverse order of creation.
    template <class S, class... Args>
    S& Emplace(Args&&... args) {
        auto svc = std::make_shared<S>(std::forward<Args>(args)...);
        S& ref = *svc;
        services_[std::type_index(typeid(S))] = svc;
        serviceOrder_.push_back(svc);
        return ref;
    }
    // Registers an object made elsewhere (factories with private constructors).
    template <class S>
    S& Adopt(std::shared_ptr<S> svc) {
        S& ref = *svc;
        services_[std::type_index(typeid(S))] = svc;
        serviceOrder_.push_back(svc);
        return ref;
    }
    template <class S>
    S* Find() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

  private:
    struct System {
        int id;
        Phase phase;
        std::function<void()> step;
        bool removed = false;
    };
    void RunPhase(Phase phase);

    Engine* previous_ = nullptr;
    TimeState time_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    RoutineHost routines_;
    SceneManager scenes_;
    std::deque<System> systems_;  // stable while a step adds systems
    int nextSystem_ = 1;
    int running_ = 0;
};

}  // namespace eng
