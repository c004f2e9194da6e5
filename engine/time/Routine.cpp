/*
 * Drives coroutines from a list of entries. Start resumes a routine at once and lists it only if
 * it is still waiting; Step later resumes the listed ones whose wait is over. Both go through
 * Advance, and Arm turns the wait that co_await left in the shared State into a deadline or a
 * started child. The Stop calls by handle, routine, name or owner just mark entries, which Step
 * takes off the list at its end.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace eng {

Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<State>();
    s->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
    // A raw pointer, because the State owns the coroutine frame that holds this promise; a
    // shared_ptr here would be a cycle that never frees either.
    state = s.get();
    return Routine(std::move(s));
}

RoutineHost::~RoutineHost() {
    StopEverything();
}

RoutineHandle RoutineHost::Start(Routine routine, Component* owner, std::string name) {
    auto s = routine.state_;
    if (!s || s->done || s->running) return {};
    s->running = true;
    Entry e{nextId_++, s, Handle<Component>(owner), owner != nullptr, std::move(name)};
    const std::uint64_t id = e.id;
    // Run to the first wait before anyone else sees the entry.
    if (!Advance(e)) {
        s->running = false;
        // An exception thrown before the first wait reaches the caller of Start, while later ones
        // come out of Step.
        if (s->exception) std::rethrow_exception(s->exception);
        return {id};
    }
    // A child started by the first stretch is already listed, so it runs ahead of its parent,
    // which can resume in the same Step the child ends in.
    entries_.push_back(std::move(e));
    return {id};
}

void RoutineHost::Arm(Entry& e) {
    auto& s = *e.state;
    switch (s.wait) {
        case Routine::Wait::Seconds:
            // The relative wait becomes a point in game time: 0.5 s asked for at 10.0 is ready in
            // the first Step where time is at least 10.5.
            s.until = time_.time + s.waitFor;
            break;
        case Routine::Wait::RealSeconds:
            s.until = time_.realtimeSinceStartup() + s.waitFor;
            break;
        case Routine::Wait::Child:
            if (s.child && !s.child->done && !s.child->running)
                Start(Routine(s.child), e.owner.Get(), {});
            break;
        default:
            break;
    }
}

bool RoutineHost::Advance(Entry& e) {
    auto keep = e.state;  // the frame must outlive its own resumption
    keep->wait = Routine::Wait::None;
    keep->handle.resume();
    // The final suspend keeps a finished frame in place, so done() can be asked here; the State
    // destroys the frame later.
    if (keep->handle.done()) {
        keep->done = true;
        return false;
    }
    Arm(e);
    return true;
}

bool RoutineHost::OwnerGone(const Entry& e) const {
    // The flag tells a routine that never had an owner from one whose owner is gone, which an
    // empty handle alone could not.
    if (!e.hasOwner) return false;
    Component* c = e.owner.Get();
    return !c || !c->node() || !c->node()->activeInHierarchy();
}

void RoutineHost::Step() {
    const size_t n = entries_.size();  // routines started during the step wait for the next
    std::exception_ptr failure;
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].stopped) continue;
        if (OwnerGone(entries_[i])) {
            entries_[i].stopped = true;
            continue;
        }
        auto& s = *entries_[i].state;
        bool ready = false;
        switch (s.wait) {
            case Routine::Wait::None:
            case Routine::Wait::Frame:
                ready = true;
                break;
            case Routine::Wait::Seconds:
                ready = time_.time >= s.until;
                break;
            case Routine::Wait::RealSeconds:
                ready = time_.realtimeSinceStartup() >= s.until;
                break;
            case Routine::Wait::Child:
                ready = !s.child || s.child->done;
                break;
        }
        if (!ready) continue;
        if (s.wait == Routine::Wait::Child) s.child.reset();
        // The State is shared, so the new wait reaches the listed entry too, and a routine
        // stopping itself marks that entry, not this copy.
        Entry copy = entries_[i];  // Advance may start children and grow the vector
        const bool alive = Advance(copy);
        if (!alive) {
            entries_[i].stopped = true;
            if (copy.state->exception && !failure) failure = copy.state->exception;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) {
                                      // Clearing this lets a routine that was stopped before its
                                      // end be started again, going on from where it was
                                      // suspended.
                                      if (e.stopped) e.state->running = false;
                                      return e.stopped;
                                  }),
                   entries_.end());
    // Held back until the other routines have run and the list is cleaned; of several failures the
    // first is thrown.
    if (failure) std::rethrow_exception(failure);
}

void RoutineHost::Stop(RoutineHandle handle) {
    // The State still counts as running until the entry is removed, so Start refuses the routine
    // until then.
    for (auto& e : entries_)
        if (e.id == handle.id) e.stopped = true;
}

void RoutineHost::Stop(const Routine& routine) {
    for (auto& e : entries_)
        if (e.state == routine.state_) e.stopped = true;
}

void RoutineHost::StopByName(std::string_view name, const Component* owner) {
    for (auto& e : entries_)
        if (e.name == name && (!owner || e.owner.Address() == owner)) e.stopped = true;
}

void RoutineHost::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner.Address() == owner) e.stopped = true;
}

void RoutineHost::StopEverything() {
    // Destroying frames can run destructors of captured objects; take the list first.
    auto all = std::move(entries_);
    entries_.clear();
    for (auto& e : all) e.state->running = false;
}

bool RoutineHost::IsRunning(RoutineHandle handle) const {
    // Ids start at 1, so an empty handle with id 0 matches nothing.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

size_t RoutineHost::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace eng
