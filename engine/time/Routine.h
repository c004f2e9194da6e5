#pragma once
// Routines: C++20 coroutines run once per frame by a RoutineHost.
//
//   eng::Routine Blink(Node* n) {
//       co_await eng::WaitSeconds{0.5f};          // scaled game time
//       co_await eng::WaitSeconds{1.0f, true};    // real time
//       co_await eng::NextFrame{};
//       co_await OtherRoutine();                  // runs it and waits for its end
//   }
//
// A routine runs at once up to its first wait when started, then resumes in
// the routine phase of later frames. A routine whose owner component is
// destroyed or deactivated stops.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Coroutine.h"

namespace eng {

class Component;
class TimeState;

struct WaitSeconds {
    float seconds = 0.0f;
    bool realtime = false;
};
struct NextFrame {};

class Routine {
  public:
    struct promise_type;
    enum class Wait { None, Frame, Seconds, RealSeconds, Child };

    struct State {
        coro::coroutine_handle<promise_type> handle;
        Wait wait = Wait::None;
        double waitFor = 0.0;  // relative seconds, made absolute by the host
        double until = 0.0;
        std::shared_ptr<State> child;
        std::exception_ptr exception;
        bool done = false;
        bool running = false;  // owned by a host entry
        ~State() {
            if (handle) handle.destroy();
        }
    };

    struct promise_type {
        // Frames come from blocks of ended routines: a routine started every
        // few seconds does not reach the heap once the first has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        State* state = nullptr;
        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state->exception = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitSeconds w) {
            state->wait = w.realtime ? Wait::RealSeconds : Wait::Seconds;
            state->waitFor = w.seconds;
            return {};
        }
        Suspend await_transform(NextFrame) {
            state->wait = Wait::Frame;
            return {};
        }
        Suspend await_transform(Routine child) {
            state->wait = Wait::Child;
            state->child = child.state_;
            return {};
        }
    };

    Routine() = default;
    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    bool operator==(const Routine& o) const { return state_ == o.state_; }

  private:
    friend class RoutineHost;
    explicit Routine(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A presentation routine only changes what is drawn (a blink): while no
// frame is shown it does not end a skipped stretch, and it resumes at the
// end of the stretch instead.
enum class RoutineUse : std::uint8_t { Game, Presentation };

class RoutineHost {
  public:
    explicit RoutineHost(TimeState& time) : time_(time) {}
    ~RoutineHost();

    // Runs `routine` now up to its first wait. `owner` (optional) ends it when
    // destroyed or deactivated; `name` lets it be stopped by name.
    RoutineHandle Start(Routine routine, Component* owner = nullptr, std::string name = {},
                        RoutineUse use = RoutineUse::Game);
    void Stop(RoutineHandle handle);
    void Stop(const Routine& routine);
    void StopByName(std::string_view name, const Component* owner = nullptr);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t count() const;

    // The routine phase of a frame.
    void Step();
    // Of the frames with these unscaled deltas, how many can pass as one
    // before a routine resumes (in the last of them, or earlier: never later).
    // Not `presenting`: presentation routines are left out.
    int FramesBeforeDue(std::span<const float> upcoming, bool presenting = true) const;

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Routine::State> state;
        Handle<Component> owner;
        bool hasOwner;
        std::string name;
        RoutineUse use = RoutineUse::Game;
        bool stopped = false;
    };
    bool OwnerGone(const Entry& e) const;
    // Resumes and records the new wait; false when the routine has ended.
    bool Advance(Entry& e);
    void Arm(Entry& e);

    TimeState& time_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace eng
