#include "engine/time/Routine.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Blocks of ended routines by size class (64 bytes apart), per thread, a few
// of each kept. What has no class or no room goes to the heap as before.
// Under AddressSanitizer every frame goes to the heap, so that a routine
// resumed after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16;
constexpr int kKeepPerClass = 16;
struct FreeBlock {
    FreeBlock* next;
};
struct Recycler {
    FreeBlock* head[kClasses];
    int count[kClasses];
    bool closed;  // the thread is ending: give everything back
};
thread_local Recycler t_recycler{};  // trivial: usable until the thread ends
struct RecyclerCloser {
    ~RecyclerCloser() {
        t_recycler.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = t_recycler.head[c]) {
                t_recycler.head[c] = b->next;
                ::operator delete(b);
            }
    }
};
thread_local RecyclerCloser t_closer;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kClassBytes;
}

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses) return ::operator new(size);
    (void)&t_closer;  // registers the closer for this thread
    if (FreeBlock* b = t_recycler.head[c]) {
        t_recycler.head[c] = b->next;
        --t_recycler.count[c];
        return b;
    }
    return ::operator new((c + 1) * kClassBytes);
}

void Give(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses || t_recycler.closed || t_recycler.count[c] >= kKeepPerClass) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_recycler.head[c];
    t_recycler.head[c] = b;
    ++t_recycler.count[c];
}

// The states' shared blocks (control block and state together) share the bins.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Take(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Give(p, size);
}

Routine Routine::promise_type::get_return_object() {
    auto s = std::allocate_shared<State>(RecycledAllocator<State>{});
    s->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
    state = s.get();
    return Routine(std::move(s));
}

RoutineHost::~RoutineHost() {
    StopEverything();
}

RoutineHandle RoutineHost::Start(Routine routine, Component* owner, std::string name,
                                 RoutineUse use) {
    auto s = routine.state_;
    if (!s || s->done || s->running) return {};
    s->running = true;
    Entry e{nextId_++, s, Handle<Component>(owner), owner != nullptr, std::move(name), use};
    const std::uint64_t id = e.id;
    // Run to the first wait before anyone else sees the entry.
    if (!Advance(e)) {
        s->running = false;
        if (s->exception) std::rethrow_exception(s->exception);
        return {id};
    }
    entries_.push_back(std::move(e));
    return {id};
}

void RoutineHost::Arm(Entry& e) {
    auto& s = *e.state;
    switch (s.wait) {
        case Routine::Wait::Seconds:
            s.until = time_.time + s.waitFor;
            break;
        case Routine::Wait::RealSeconds:
            s.until = time_.realtimeSinceStartup() + s.waitFor;
            break;
        case Routine::Wait::Child:
            if (s.child && !s.child->done && !s.child->running)
                Start(Routine(s.child), e.owner.Get(), {}, e.use);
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

int RoutineHost::FramesBeforeDue(std::span<const float> upcoming, bool presenting) const {
    int frames = static_cast<int>(upcoming.size());
    for (const Entry& e : entries_) {
        if (e.stopped || (!presenting && e.use == RoutineUse::Presentation)) continue;
        const Routine::State& s = *e.state;
        if (s.wait == Routine::Wait::Child) continue;  // the child's own wait bounds it
        if (s.wait != Routine::Wait::Seconds && s.wait != Routine::Wait::RealSeconds) return 1;
        // Summed as the frames would; real time a little early rather than late.
        double t = s.wait == Routine::Wait::Seconds ? time_.time : time_.realtimeSinceStartup();
        for (int i = 0; i < frames; ++i) {
            t += s.wait == Routine::Wait::Seconds ? double(upcoming[i] * time_.timeScale)
                                                  : double(upcoming[i]) + 1e-6;
            if (t >= s.until) {
                frames = i + 1;
                break;
            }
        }
    }
    return frames;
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
