#include "engine/tween/Tween.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Starts at 1 so that 0 can mean a handle without an owner. Each service takes the next number,
// which makes Resolve reject handles from an earlier engine's service.
std::atomic<std::uint32_t> g_serial{1};

// Capture fills the length table at this density and Apply turns a table index back into a spline
// parameter with it, so both must use the same number.
constexpr int kPathSamplesPerSegment = 16;
// Frame deltas are floats; a tween within a microsecond of its end has ended.
constexpr double kTimeEpsilon = 1e-6;

// Slots hold quaternions in x, y, z, w order while the glm::quat constructor takes w first, so
// ToValue and ToQuat must stay a matching pair.
glm::dvec4 ToValue(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(const glm::dvec4& v) {
    return glm::quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y),
                     static_cast<float>(v.z));
}

// At t = 0 this gives p1 and at t = 1 it gives p2; p0 and p3 only shape the tangents. Neighbouring
// segments therefore meet at their shared point.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Point at parameter u (0..segments) of the spline through pts; the ends are
// mirrored so the curve leaves the first point and reaches the last one.
glm::vec3 PathPoint(const std::vector<glm::vec3>& pts, float u) {
    const int n = static_cast<int>(pts.size());
    // A lone point has no segment: the clamp below would get an upper bound of -1, and pts[i + 1]
    // would lie past the end.
    if (n == 1) return pts[0];
    const int segments = n - 1;
    // The clamp lets u equal the segment count. With 4 points, u = 3 gives i = 2 and t = 1, which
    // is the last point.
    int i = std::clamp(static_cast<int>(u), 0, segments - 1);
    const float t = u - static_cast<float>(i);
    const glm::vec3& p1 = pts[i];
    const glm::vec3& p2 = pts[i + 1];
    const glm::vec3 p0 = i > 0 ? pts[i - 1] : 2.0f * p1 - p2;
    const glm::vec3 p3 = i + 2 < n ? pts[i + 2] : 2.0f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, t);
}

}  // namespace

// =================================================================== handle

namespace {
// Gives the current engine's service without creating one, or null if there is no engine, no
// service or the serial is 0. The serial is not compared here; Resolve does that, so callers must
// go through Resolve before touching a slot.
Tweens* Owner(std::uint32_t serial) {
    Engine* e = Engine::TryGet();
    Tweens* t = e ? e->Find<Tweens>() : nullptr;
    return t && serial != 0 ? t : nullptr;
}
}  // namespace

// True from creation until the slot is marked dead, so a paused tween or one still in its delay
// counts as active.
bool Tween::IsActive() const {
    Tweens* t = Owner(owner_);
    return t && t->Resolve(*this) != nullptr;
}

// A tween that has already ended no longer resolves, so killing it again does nothing.
void Tween::Kill(bool complete) {
    if (Tweens* t = Owner(owner_))
        if (auto* s = t->Resolve(*this)) t->Kill(*s, complete);
}

// The flag stops StepOne from advancing a top-level tween. A child is driven by its sequence's
// time, so pause the sequence to hold it.
void Tween::Pause() {
    if (Tweens* t = Owner(owner_))
        if (auto* s = t->Resolve(*this)) s->paused = true;
}

void Tween::Play() {
    if (Tweens* t = Owner(owner_))
        if (auto* s = t->Resolve(*this)) s->paused = false;
}

bool Tween::IsPlaying() const {
    Tweens* t = Owner(owner_);
    const auto* s = t ? t->Resolve(*this) : nullptr;
    return s && !s->paused;
}

// Shared body of the chained setters: find the service, resolve the slot, change it. If either
// lookup fails nothing is changed, and *this is still returned so that the chain goes on.
#define ENG_TWEEN_SET(body)                \
    if (Tweens* t = Owner(owner_))         \
        if (auto* s = t->Resolve(*this)) { \
            body;                          \
        }                                  \
    return *this

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    ENG_TWEEN_SET(s->ease = ease; s->amplitude = amplitude; s->period = period);
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    ENG_TWEEN_SET(s->unscaled = unscaledTime);
}
Tween& Tween::SetPresentationOnly(bool value) {
    ENG_TWEEN_SET(s->presentationOnly = value);
}
Tween& Tween::SetDelay(float seconds) {
    ENG_TWEEN_SET(if (!s->started) s->delay = s->delayLeft = std::max(0.0f, seconds));
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    ENG_TWEEN_SET(s->loops = loops == 0 ? 1 : loops; s->loopType = type);
}
Tween& Tween::SetRelative(bool relative) {
    ENG_TWEEN_SET(if (!s->started) s->relative = relative);
}
Tween& Tween::SetTarget(const Object* target) {
    ENG_TWEEN_SET(s->target = Handle<Object>(const_cast<Object*>(target));
                  s->hasTarget = target != nullptr);
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    ENG_TWEEN_SET(s->onComplete = std::move(fn));
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    ENG_TWEEN_SET(s->onUpdate = std::move(fn));
}
#undef ENG_TWEEN_SET

// Length of a single loop, without the delay; 0 if the handle no longer resolves.
float Tween::Duration() const {
    Tweens* t = Owner(owner_);
    const auto* s = t ? t->Resolve(*this) : nullptr;
    return s ? s->duration : 0.0f;
}

// The position runs on through the loops: a 1 s tween halfway through its third loop reports 2.5.
// Time spent in the delay is not included.
float Tween::Elapsed() const {
    Tweens* t = Owner(owner_);
    const auto* s = t ? t->Resolve(*this) : nullptr;
    return s ? static_cast<float>(s->position) : 0.0f;
}

// ================================================================= sequence

Sequence& Sequence::Append(Tween t) {
    // Passing true makes this child the one that a following Join lines up with.
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this)) ts->AddToSequence(*s, t, s->appendAt, true);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this)) ts->AddToSequence(*s, t, s->lastAt, false);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    // An insert leaves lastAt alone but can push appendAt out, so a later Append starts after the
    // inserted tween.
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this)) ts->AddToSequence(*s, t, std::max(0.0f, at), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this); s && !s->started) {
            // The gap also lengthens the duration, so an interval at the end holds back the
            // sequence's completion. Negative seconds count as 0.
            s->appendAt += std::max(0.0f, seconds);
            s->duration = std::max(s->duration, static_cast<float>(s->appendAt));
        }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this); s && !s->started) {
            // A Join that follows starts at the callback's time.
            s->lastAt = s->appendAt;
            s->items.push_back({s->appendAt, 0, 0, std::move(fn)});
        }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (Tweens* ts = Owner(owner_))
        if (auto* s = ts->Resolve(*this); s && !s->started) {
            const double when = std::max(0.0f, at);
            s->items.push_back({when, 0, 0, std::move(fn)});
            // The duration grows so that the timeline reaches the callback. appendAt stays where
            // it was, so a later Append can start before this callback.
            s->duration = std::max(s->duration, static_cast<float>(when));
        }
    return *this;
}

// Places a child on the timeline and hands its stepping over to the sequence. Appending tweens of
// 1 s and 2 s gives lastAt = 1 and appendAt = 3; joining one of 3 s then starts it at 1 and moves
// appendAt and the duration to 4. A refused child is left unchanged and keeps running by itself if
// it was alive.
bool Tweens::AddToSequence(Slot& seq, const Tween& child, double at, bool append) {
    Slot* c = Resolve(child);
    if (!c || c == &seq) return false;
    if (seq.started || c->parent != kNoParent || c->started) {
        // The timeline is fixed once either side has begun playing.
        Log::Warning(
            "Sequence: only tweens that have not started can join a sequence that has not started");
        return false;
    }
    // The parent must be set before Total is called: an endless tween is infinite while it has no
    // parent, but counts as a single loop inside a sequence. The span is read once, so the child's
    // delay and loops count as they stand now.
    c->parent = seq.self;
    const double span = double(c->delay) + Total(*c);
    // The generation is stored with the index so that, after a child is killed early, the item
    // does not pick up a new tween in the same slot.
    seq.items.push_back({at, c->self, c->generation, nullptr});
    seq.duration = std::max(seq.duration, static_cast<float>(at + span));
    if (append) {
        seq.lastAt = at;
        seq.appendAt = at + span;
    } else {
        seq.appendAt = std::max(seq.appendAt, at + span);
    }
    // The first child with a target lends it to the sequence. StepOne then ends the whole sequence
    // when that object goes, and KillTarget can find it.
    if (!seq.hasTarget && c->hasTarget) {
        seq.target = c->target;
        seq.hasTarget = true;
    }
    return true;
}

// ================================================================== service

Tweens::Tweens(Engine& engine)
    : engine_(engine), time_(engine.time()), serial_(g_serial.fetch_add(1)) {
    free_.reserve(64);
    pendingRelease_.reserve(64);
    // Sweep stops adding spare lists at kSpareLists, so with this room reserved the two outer
    // vectors do not have to grow later.
    sparePaths_.reserve(kSpareLists);
    spareItems_.reserve(kSpareLists);
    // The step captures a plain this, so the service must live for as long as the engine may run
    // its phases.
    engine.AddSystem(Phase::Tweens, [this] { Step(); });
}

Tweens::~Tweens() = default;

// Creates the service on first use, which the makers rely on. Find does not, so a DOKill with
// nothing running creates nothing.
Tweens& Tweens::Get() {
    Engine& e = Engine::Get();
    if (Tweens* t = e.Find<Tweens>()) return *t;
    return e.Emplace<Tweens>(e);
}

Tweens* Tweens::Find() {
    Engine* e = Engine::TryGet();
    return e ? e->Find<Tweens>() : nullptr;
}

// The one check behind every handle. Sweep raises the generation when it frees a slot, so old
// handles miss its next user; the state test covers the time between MarkDead and Sweep, when the
// generation still matches.
Tweens::Slot* Tweens::Resolve(const Tween& t) {
    if (t.owner_ != serial_ || t.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[t.index_];
    return s.generation == t.generation_ && s.state == State::Alive ? &s : nullptr;
}

const Tweens::Slot* Tweens::Resolve(const Tween& t) const {
    return const_cast<Tweens*>(this)->Resolve(t);
}

// Callback items have no tween, and a child that has completed or been killed no longer matches.
// Both give null, and callers skip the item.
Tweens::Slot* Tweens::ResolveItem(const Item& it) {
    if (it.callback || it.index >= slots_.size()) return nullptr;
    Slot& s = slots_[it.index];
    return s.generation == it.generation && s.state == State::Alive ? &s : nullptr;
}

Tween Tweens::HandleOf(std::uint32_t index) const {
    Tween t;
    t.owner_ = serial_;
    t.index_ = index;
    t.generation_ = slots_[index].generation;
    return t;
}

// Takes the most recently freed slot, or adds one if none is free. Apart from the fields set here,
// the slot is expected to hold the defaults that Sweep restores, so a new Slot field needs a reset
// there too. createdFrame lets StepOne give a new tween no time in the frame it was made.
std::uint32_t Tweens::Allocate() {
    if (free_.empty()) {
        const auto index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back().self = index;
        free_.push_back(index);
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = slots_[index];
    s.state = State::Alive;
    s.ease = defaultEase;
    s.createdFrame = time_.frameCount;
    ++alive_;
    return index;
}

// The cast is unchecked. It holds for Node and Path slots because their makers set the target from
// a Node*, so a target set on them later must be a node as well.
Node* Tweens::NodeOf(const Slot& s) const {
    return static_cast<Node*>(s.target.Get());
}

// ------------------------------------------------------------------ makers

Tween Tweens::MakeValue(Getter get, Setter set, const Value& end, float duration,
                        const Object* target, bool slerp, const Value* from) {
    const std::uint32_t i = Allocate();
    Slot& s = slots_[i];
    s.kind = Kind::Value;
    s.get = std::move(get);
    s.set = std::move(set);
    s.end = end;
    s.duration = std::max(0.0f, duration);
    s.slerp = slerp;
    // A given start is copied into the slot, so it may point at a local, and Capture then leaves
    // the getter alone, which may be null.
    if (from) {
        s.start = *from;
        s.fixedStart = true;
    }
    if (target) {
        s.target = Handle<Object>(const_cast<Object*>(target));
        s.hasTarget = true;
    }
    return HandleOf(i);
}

Tween Tweens::MakeNode(Node* node, Channel channel, const glm::vec4& end, float duration,
                       std::uint8_t axes) {
    // A null or dead node takes no slot and yields an empty handle.
    if (!node || !node->IsAlive()) return {};
    const std::uint32_t i = Allocate();
    Slot& s = slots_[i];
    s.kind = Kind::Node;
    s.channel = channel;
    s.end = Value(end);
    s.duration = std::max(0.0f, duration);
    s.axes = axes;
    s.target = Handle<Object>(node);
    s.hasTarget = true;
    return HandleOf(i);
}

Tween Tweens::MakePath(Node* node, std::span<const glm::vec3> points, float duration, bool local) {
    if (!node || !node->IsAlive()) return {};
    const std::uint32_t i = Allocate();
    Slot& s = slots_[i];
    // The lists of an ended path, whatever slot it had: steady drifts reuse them.
    if (!sparePaths_.empty()) {
        s.path.swap(sparePaths_.back().first);
        s.pathLengths.swap(sparePaths_.back().second);
        sparePaths_.pop_back();
    }
    s.kind = Kind::Path;
    s.local = local;
    s.duration = std::max(0.0f, duration);
    s.path.clear();
    s.path.reserve(points.size() + 1);
    // The start adds one point, so 3 given points make 3 segments and need 3 * 16 + 1 = 49
    // lengths.
    s.pathLengths.reserve(points.size() * kPathSamplesPerSegment + 1);  // filled at its start
    s.path.push_back(glm::vec3(0.0f));  // the start, read when the tween starts
    // With no points given the path is just the start; its length is 0 and Apply keeps the node
    // there.
    s.path.insert(s.path.end(), points.begin(), points.end());
    s.target = Handle<Object>(node);
    s.hasTarget = true;
    return HandleOf(i);
}

Sequence Tweens::MakeSequence() {
    const std::uint32_t i = Allocate();
    Slot& s = slots_[i];
    s.kind = Kind::Sequence;
    // Sweep has emptied the list but kept its capacity, so steady use of sequences can add items
    // without new allocations.
    if (!spareItems_.empty()) {
        s.items.swap(spareItems_.back());
        spareItems_.pop_back();
    }
    s.ease = Ease::Linear;  // the children carry their own eases
    Sequence seq;
    static_cast<Tween&>(seq) = HandleOf(i);
    return seq;
}

// ------------------------------------------------------------------ timing

double Tweens::Total(const Slot& s) const {
    // The duration already covers the children's delays and loops, which AddToSequence counted in.
    if (s.kind == Kind::Sequence) return s.duration;
    if (s.loops < 0 && s.parent == kNoParent) return std::numeric_limits<double>::infinity();
    // Inside a sequence an endless tween plays once.
    return double(s.duration) * std::max(1, s.loops);
}

void Tweens::Step() {
    // A frame standing for several plays each of them in turn.
    const std::span<const float> steps = time_.steps();
    const long last = time_.frameCount;
    if (steps.size() <= 1) {
        StepOne(time_.deltaTime, time_.unscaledDeltaTime, last);
        return;
    }
    // Each step gets the number of the frame it stands for, so that createdFrame can be compared:
    // with 3 steps and last = 10 they are frames 8, 9 and 10. timeScale is read anew for each
    // step, so a callback that changes it affects the steps after it.
    for (size_t k = 0; k < steps.size(); ++k)
        StepOne(steps[k] * time_.timeScale, steps[k],
                last - static_cast<long>(steps.size() - 1 - k));
}

int Tweens::FramesBeforeDue(std::span<const float> upcoming, float timeScale,
                            bool presenting) const {
    int frames = static_cast<int>(upcoming.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.state != State::Alive || s.parent != kNoParent || s.paused) continue;
        if (s.presentationOnly && !presenting) continue;
        // A sequence's callbacks fall anywhere inside it: no frame is skipped.
        if (s.kind == Kind::Sequence) return 1;
        const double total = Total(s);
        if (!std::isfinite(total)) continue;
        float delay = s.delayLeft;
        double position = s.position;
        for (int i = 0; i < frames; ++i) {
            float dt = s.unscaled ? upcoming[i] : upcoming[i] * timeScale;
            if (delay > 0.0f) {
                delay -= dt;
                if (delay > 0.0f) continue;
                dt = -delay;
                delay = 0.0f;
            }
            position += dt;
            if (position >= total - kTimeEpsilon) {
                frames = i + 1;
                break;
            }
        }
    }
    return frames;
}

// Advances the top-level tweens by one frame; children are moved by SeekSequence instead. While
// busy_ is raised, a Kill from a callback can only mark slots dead, so no slot is freed and reused
// under the loop.
void Tweens::StepOne(float scaled, float unscaled, long frame) {
    ++busy_;
    // The count is taken first, so slots added by callbacks wait for the next step.
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Alive || s.parent != kNoParent || s.paused) continue;
        // This comes before Seek so that a setter or callback tied to a gone object is not run.
        // The tween ends without its onComplete.
        if (s.hasTarget && !s.target.Get()) {
            MarkDead(s);
            continue;
        }
        // Made in a later frame of those this one stands for: not there yet.
        if (s.createdFrame > frame) continue;
        // Made during this frame: this frame's time passed before it existed.
        float dt = s.createdFrame == frame ? 0.0f : (s.unscaled ? unscaled : scaled);
        // Time left over from the delay goes into the tween: with 0.03 s of delay left and a step
        // of 0.05, the tween moves on by 0.02.
        if (s.delayLeft > 0.0f) {
            s.delayLeft -= dt;
            if (s.delayLeft > 0.0f) continue;
            dt = -s.delayLeft;
            s.delayLeft = 0.0f;
        }
        s.position += dt;
        Seek(s, s.position);
        // Seek runs user code that may have killed this tween, so the state is tested again;
        // otherwise onComplete would run after a kill.
        if (s.state == State::Alive && s.position >= Total(s) - kTimeEpsilon) Complete(s);
    }
    --busy_;
    Sweep();
}

// Puts a tween at an absolute position and shows it. The first call reads the start values through
// Capture, which can find the node gone and end the tween. toEnd forces the final value whatever
// the position, for Kill.
void Tweens::Seek(Slot& s, double position, bool toEnd) {
    if (!s.started) {
        s.started = true;
        Capture(s);
        if (s.state != State::Alive) return;
    }
    const double total = Total(s);
    double local;  // 0..1 within the current loop
    // A tween without length goes straight to its end, which also keeps the division below away
    // from zero.
    if (s.duration <= 0.0f) {
        local = 1.0;
    } else if (position >= total - kTimeEpsilon || toEnd) {
        // The end is handled apart because the formula below would wrap: at position = 2 with two
        // loops of 1 s it gives loop 2 and local 0. A yoyo with an even number of loops does
        // finish at its start, hence the 0.0.
        const int loops = s.kind == Kind::Sequence ? 1 : std::max(1, s.loops);
        local = (s.loopType == LoopType::Yoyo && loops % 2 == 0) ? 0.0 : 1.0;
    } else {
        // With a duration of 2 and a position of 3.5, loop is 1 and local is 0.75; a yoyo runs
        // that loop backwards and gets 0.25.
        const double loop = std::floor(position / s.duration);
        local = (position - loop * s.duration) / s.duration;
        if (s.kind != Kind::Sequence && s.loopType == LoopType::Yoyo &&
            static_cast<long long>(loop) % 2 == 1)
            local = 1.0 - local;
    }
    // Easing comes after the yoyo flip, so the way back retraces the same curve. For a sequence
    // the result is a moment on its timeline, for others a blend factor.
    const double eased = EaseValue(s.ease, static_cast<float>(local), s.amplitude, s.period);
    if (s.kind == Kind::Sequence)
        SeekSequence(s, eased * s.duration);
    else
        Apply(s, eased);
    if (s.state == State::Alive && s.onUpdate) s.onUpdate();
}

// Brings the children to time t in seconds and runs the callbacks passed since the last seek, in
// the order the items were added. Children are driven by this time alone; their own paused and
// unscaled flags are not read here.
void Tweens::SeekSequence(Slot& seq, double t) {
    // Callbacks, setters and onComplete handlers below may kill this sequence, so it is checked
    // after each of them and the pass stops there.
    const std::uint32_t seqGeneration = seq.generation;
    auto stillRunning = [&] {
        return seq.state == State::Alive && seq.generation == seqGeneration;
    };
    const double previous = seq.seqPrevious;
    for (size_t k = 0; k < seq.items.size(); ++k) {
        Item& it = seq.items[k];
        if (it.callback) {
            // The window leaves out the previous time and includes t, so a callback on a frame
            // boundary fires once. Sweep resets seqPrevious to -1, which lets a callback at 0 fire
            // on the first seek.
            if (it.at <= t && it.at > previous) {
                it.callback();
                if (!stillRunning()) return;
            }
            continue;
        }
        Slot* c = ResolveItem(it);
        if (!c) continue;
        if (c->hasTarget && !c->target.Get()) {
            MarkDead(*c);
            continue;
        }
        // Negative means the child's turn or its delay has not come yet. It is not even started,
        // so its start values are read only after earlier children have moved the node.
        const double local = t - it.at - c->delay;
        if (local < 0.0) continue;
        const double span = Total(*c);
        // The clamp makes a large step land on the child's end. Complete then marks it dead, so
        // later seeks skip it and its onComplete runs once.
        c->position = std::min(local, span);
        Seek(*c, c->position);
        if (c->state == State::Alive && local >= span - kTimeEpsilon) Complete(*c);
        if (!stillRunning()) return;
    }
    seq.seqPrevious = t;
}

// ---------------------------------------------------------- values by kind

void Tweens::Capture(Slot& s) {
    // Runs once per tween, at its first Seek, so a delayed or sequenced tween starts from the
    // value found at that moment.
    Node* n = nullptr;
    if (s.kind == Kind::Node || s.kind == Kind::Path) {
        n = NodeOf(s);
        if (!n) {
            MarkDead(s);
            return;
        }
    }
    switch (s.kind) {
        case Kind::Value:
            if (!s.fixedStart) s.start = s.get ? s.get() : Value(0.0);
            break;
        case Kind::Node:
            switch (s.channel) {
                case Channel::LocalPosition:
                    s.start = Value(glm::dvec3(n->localPosition()), 0.0);
                    break;
                case Channel::Position:
                    s.start = Value(glm::dvec3(n->position()), 0.0);
                    break;
                case Channel::LocalScale:
                    s.start = Value(glm::dvec3(n->localScale()), 0.0);
                    break;
                case Channel::LocalRotation:
                case Channel::LocalAxisAdd:
                    s.start = ToValue(n->localRotation());
                    break;
                case Channel::Rotation:
                    s.start = ToValue(n->rotation());
                    break;
                case Channel::LocalEuler:
                    s.start = Value(glm::dvec3(n->localEulerAngles()), 0.0);
                    break;
                case Channel::Euler:
                    s.start = Value(glm::dvec3(n->eulerAngles()), 0.0);
                    break;
            }
            break;
        case Kind::Path: {
            // Fills the placeholder from MakePath, in the space that Apply will write to.
            s.path[0] = s.local ? n->localPosition() : n->position();
            const int segments = static_cast<int>(s.path.size()) - 1;
            s.pathLengths.clear();
            s.pathLengths.reserve(size_t(segments) * kPathSamplesPerSegment + 1);
            s.pathLengths.push_back(0.0f);
            glm::vec3 prev = s.path[0];
            // Builds a running total of chord lengths, where entry k belongs to spline parameter k
            // / 16. Apply searches this table to move the node at an even speed, however far apart
            // the points lie.
            for (int k = 1; k <= segments * kPathSamplesPerSegment; ++k) {
                const glm::vec3 p = PathPoint(s.path, float(k) / kPathSamplesPerSegment);
                s.pathLengths.push_back(s.pathLengths.back() + glm::length(p - prev));
                prev = p;
            }
            break;
        }
        case Kind::Sequence:
            break;
    }
    // Adding quaternion components does not combine rotations, and LocalAxisAdd is relative to its
    // start anyway, so these are kept out of the sum below. Path points are also used as given.
    const bool orientation =
        s.slerp || (s.kind == Kind::Node &&
                    (s.channel == Channel::LocalRotation || s.channel == Channel::Rotation ||
                     s.channel == Channel::LocalAxisAdd));
    if (s.relative && !orientation && s.kind != Kind::Path) s.end += s.start;
}

// Writes the value for progress e. Back curves can take e outside 0..1, and the linear blends then
// run past the start or end.
void Tweens::Apply(Slot& s, double e) {
    switch (s.kind) {
        case Kind::Value: {
            // Without a setter there is nothing to show, as with DelayedCall, which only needs the
            // time to pass.
            if (!s.set) return;
            if (s.slerp) {
                const glm::quat q =
                    glm::slerp(ToQuat(s.start), ToQuat(s.end), static_cast<float>(e));
                s.set(ToValue(q));
            } else {
                s.set(s.start + (s.end - s.start) * e);
            }
            return;
        }
        case Kind::Node: {
            Node* n = NodeOf(s);
            if (!n) return;
            // Only the axes in the mask are replaced, and the rest come from the node's current
            // value. That lets DOMoveX and DOMoveY run on one node without undoing each other.
            auto mix = [&](glm::vec3 cur) {
                for (int k = 0; k < 3; ++k)
                    if (s.axes & (1u << k))
                        cur[k] = static_cast<float>(s.start[k] + (s.end[k] - s.start[k]) * e);
                return cur;
            };
            switch (s.channel) {
                case Channel::LocalPosition:
                    n->SetLocalPosition(mix(n->localPosition()));
                    return;
                case Channel::Position:
                    n->SetPosition(mix(n->position()));
                    return;
                case Channel::LocalScale:
                    n->SetLocalScale(mix(n->localScale()));
                    return;
                case Channel::LocalRotation:
                    n->SetLocalRotation(glm::slerp(ToQuat(s.start), ToQuat(s.end), float(e)));
                    return;
                case Channel::Rotation:
                    n->SetRotation(glm::slerp(ToQuat(s.start), ToQuat(s.end), float(e)));
                    return;
                case Channel::LocalEuler:
                    // Blends the captured angles and does not read them back from the node. From 0
                    // to 720 degrees, e = 0.25 gives 180, so whole turns are kept.
                    n->SetLocalEulerAngles(mix(glm::vec3(s.start)));
                    return;
                case Channel::Euler:
                    n->SetEulerAngles(mix(glm::vec3(s.start)));
                    return;
                case Channel::LocalAxisAdd: {
                    // The vector's direction is the axis and its length the angle in degrees: (0,
                    // 90, 0) at e = 0.5 is a turn of 45 degrees about y. A zero vector has no
                    // direction, so it returns before the division.
                    const glm::vec3 delta(s.end);
                    const float angle = glm::length(delta);
                    if (angle <= 0.0f) return;
                    // The turn is multiplied on the right of the start rotation, so it goes about
                    // the node's own axes.
                    n->SetLocalRotation(
                        ToQuat(s.start) *
                        glm::angleAxis(glm::radians(angle * float(e)), delta / angle));
                    return;
                }
            }
            return;
        }
        case Kind::Path: {
            Node* n = NodeOf(s);
            if (!n) return;
            const auto& L = s.pathLengths;
            const float want = L.back() * static_cast<float>(e);
            glm::vec3 p;
            // All points coincide, or there is only the start, so there is no length to divide up.
            if (L.back() <= 0.0f) {
                p = s.path.back();
            } else {
                // Finds the two samples around the wanted length. For lengths 0, 1, 3 and want =
                // 2, k is 2 and f is 0.5, which is parameter 1.5 / 16. k starts at 1 because entry
                // k - 1 is read too.
                const auto it = std::lower_bound(L.begin(), L.end(), want);
                const size_t k = std::clamp<size_t>(it - L.begin(), 1, L.size() - 1);
                const float span = L[k] - L[k - 1];
                const float f = span > 0.0f ? (want - L[k - 1]) / span : 0.0f;
                // Clamping f holds the node at the path's ends when a Back curve overshoots.
                p = PathPoint(s.path,
                              (float(k - 1) + std::clamp(f, 0.0f, 1.0f)) / kPathSamplesPerSegment);
            }
            if (s.local)
                n->SetLocalPosition(p);
            else
                n->SetPosition(p);
            return;
        }
        case Kind::Sequence:
            return;
    }
}

// ----------------------------------------------------------- ending tweens

void Tweens::Complete(Slot& s) {
    // Marked dead first, so the callback sees an inactive handle and a Kill from it does nothing.
    // Callers keep busy_ raised, as otherwise a Sweep from inside the callback could clear the
    // function while it runs.
    MarkDead(s);
    if (s.onComplete) s.onComplete();
}

// Ends a tween without callbacks and queues its slot for Sweep. The early return keeps a slot from
// being queued twice, which would put it on the free list twice. A sequence takes its remaining
// children with it, nested ones included.
void Tweens::MarkDead(Slot& s) {
    if (s.state != State::Alive) return;
    s.state = State::Dead;
    --alive_;
    pendingRelease_.push_back(s.self);
    if (s.kind == Kind::Sequence)
        for (auto& it : s.items)
            if (Slot* c = ResolveItem(it)) MarkDead(*c);
}

// With complete set, the tween jumps to its end and runs onUpdate and onComplete; a sequence also
// plays its outstanding callbacks and children. Otherwise it just stops where it is.
void Tweens::Kill(Slot& s, bool complete) {
    ++busy_;
    if (complete) {
        s.delayLeft = 0.0f;
        const double total = Total(s);
        // An endless tween has no last loop, so it finishes as if it had one. toEnd matters here:
        // a restarting tween at position = duration would otherwise wrap to its start value.
        const double end = std::isinf(total) ? double(s.duration) : total;
        s.position = end;
        Seek(s, end, true);
        if (s.state == State::Alive) Complete(s);
    } else {
        MarkDead(s);
    }
    --busy_;
    Sweep();
}

void Tweens::Sweep() {
    if (busy_ > 0) return;
    for (std::uint32_t index : pendingRelease_) {
        Slot& s = slots_[index];
        s.state = State::Free;
        ++s.generation;
        s.get = nullptr;
        s.set = nullptr;
        s.onComplete = nullptr;
        s.onUpdate = nullptr;
        s.target.Reset();
        s.path.clear();
        s.pathLengths.clear();
        s.items.clear();
        if (s.path.capacity() > 0 && sparePaths_.size() < kSpareLists) {
            sparePaths_.emplace_back();
            sparePaths_.back().first.swap(s.path);
            sparePaths_.back().second.swap(s.pathLengths);
        }
        if (s.items.capacity() > 0 && spareItems_.size() < kSpareLists) {
            spareItems_.emplace_back();
            spareItems_.back().swap(s.items);
        }
        s.unscaled = s.started = s.paused = s.relative = false;
        s.hasTarget = s.slerp = s.fixedStart = s.local = s.presentationOnly = false;
        s.amplitude = kEaseDefaultAmplitude;
        s.period = 0.0f;
        s.duration = s.delay = s.delayLeft = 0.0f;
        s.loops = 1;
        s.loopType = LoopType::Restart;
        s.axes = 0x7;
        s.position = 0.0;
        s.parent = kNoParent;
        s.start = s.end = Value(0.0);
        s.appendAt = s.lastAt = 0.0;
        s.seqPrevious = -1.0;
        free_.push_back(index);
    }
    pendingRelease_.clear();
}

// Ends the top-level tweens tied to an object and returns how many. Children are passed over: they
// go with their sequence, which is matched by its own target.
int Tweens::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Holds Sweep back for the whole loop, so that slots killed here are not reused before it
    // ends.
    ++busy_;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.state == State::Alive && s.parent == kNoParent && s.hasTarget &&
            s.target.Address() == target) {
            Kill(s, complete);
            ++n;
        }
    }
    --busy_;
    Sweep();
    return n;
}

// ================================================================== helpers

namespace {
// Packs a three-part end value into the four that MakeNode takes; w is unused by these channels.
Tween Node3(Node* n, Tweens::Channel c, const glm::vec3& to, float d, std::uint8_t axes = 0x7) {
    return Tweens::Get().MakeNode(n, c, glm::vec4(to, 0.0f), d, axes);
}
// Sets one mask bit so that Apply leaves the other two axes alone: axis 1 gives the mask 2, which
// is y. The zeros in v are therefore not written.
Tween Axis(Node* n, Tweens::Channel c, int axis, float to, float d) {
    glm::vec3 v(0.0f);
    v[axis] = to;
    return Node3(n, c, v, d, static_cast<std::uint8_t>(1u << axis));
}
using C = Tweens::Channel;
}  // namespace

Tween DOLocalMove(Node* n, const glm::vec3& to, float d) {
    return Node3(n, C::LocalPosition, to, d);
}
Tween DOMove(Node* n, const glm::vec3& to, float d) {
    return Node3(n, C::Position, to, d);
}
Tween DOLocalMoveX(Node* n, float to, float d) {
    return Axis(n, C::LocalPosition, 0, to, d);
}
Tween DOLocalMoveY(Node* n, float to, float d) {
    return Axis(n, C::LocalPosition, 1, to, d);
}
Tween DOLocalMoveZ(Node* n, float to, float d) {
    return Axis(n, C::LocalPosition, 2, to, d);
}
Tween DOMoveX(Node* n, float to, float d) {
    return Axis(n, C::Position, 0, to, d);
}
Tween DOMoveY(Node* n, float to, float d) {
    return Axis(n, C::Position, 1, to, d);
}
Tween DOMoveZ(Node* n, float to, float d) {
    return Axis(n, C::Position, 2, to, d);
}
Tween DOScale(Node* n, const glm::vec3& to, float d) {
    return Node3(n, C::LocalScale, to, d);
}
Tween DOScale(Node* n, float to, float d) {
    return Node3(n, C::LocalScale, glm::vec3(to), d);
}
Tween DOScaleX(Node* n, float to, float d) {
    return Axis(n, C::LocalScale, 0, to, d);
}
Tween DOScaleY(Node* n, float to, float d) {
    return Axis(n, C::LocalScale, 1, to, d);
}

// Fast blends rotations and takes the shorter way round, so 270 degrees from 0 turns back by 90.
// FastBeyond360 blends the angles themselves and makes the full turn, and LocalAxisAdd turns by
// the given amount from the start.
Tween DOLocalRotate(Node* n, const glm::vec3& euler, float d, RotateMode mode) {
    switch (mode) {
        case RotateMode::Fast:
            return DOLocalRotateQuaternion(n, EulerToQuat(euler), d);
        case RotateMode::FastBeyond360:
            return Node3(n, C::LocalEuler, euler, d);
        case RotateMode::LocalAxisAdd:
            return Node3(n, C::LocalAxisAdd, euler, d);
    }
    return {};
}

Tween DORotate(Node* n, const glm::vec3& euler, float d, RotateMode mode) {
    switch (mode) {
        case RotateMode::Fast: {
            const glm::quat q = EulerToQuat(euler);
            return Tweens::Get().MakeNode(n, C::Rotation, glm::vec4(q.x, q.y, q.z, q.w), d);
        }
        case RotateMode::FastBeyond360:
            return Node3(n, C::Euler, euler, d);
        case RotateMode::LocalAxisAdd:
            // Uses the same channel as DOLocalRotate, so the turn is about the node's own axes
            // here too.
            return Node3(n, C::LocalAxisAdd, euler, d);
    }
    return {};
}

// Components are passed as x, y, z, w, the order ToQuat expects when Apply reads them back.
Tween DOLocalRotateQuaternion(Node* n, const glm::quat& to, float d) {
    return Tweens::Get().MakeNode(n, C::LocalRotation, glm::vec4(to.x, to.y, to.z, to.w), d);
}

Tween DOPath(Node* n, std::span<const glm::vec3> points, float d) {
    return Tweens::Get().MakePath(n, points, d, false);
}
Tween DOLocalPath(Node* n, std::span<const glm::vec3> points, float d) {
    return Tweens::Get().MakePath(n, points, d, true);
}

// Wraps the typed getter and setter around the four-part Value, with the number in x. If no target
// is given, the tween does not end when an object goes, so whatever get and set refer to must
// outlive it.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float d,
         const Object* target) {
    return Tweens::Get().MakeValue(
        [get = std::move(get)] { return Tweens::Value(get(), 0, 0, 0); },
        [set = std::move(set)](const Tweens::Value& v) { set(static_cast<float>(v.x)); },
        Tweens::Value(end, 0, 0, 0), d, target);
}

Tween To(std::function<double()> get, std::function<void(double)> set, double end, float d,
         const Object* target) {
    return Tweens::Get().MakeValue([get = std::move(get)] { return Tweens::Value(get(), 0, 0, 0); },
                                   [set = std::move(set)](const Tweens::Value& v) { set(v.x); },
                                   Tweens::Value(end, 0, 0, 0), d, target);
}

Tween To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
         const glm::vec2& end, float d, const Object* target) {
    return Tweens::Get().MakeValue(
        [get = std::move(get)] { return Tweens::Value(glm::dvec2(get()), 0, 0); },
        [set = std::move(set)](const Tweens::Value& v) { set(glm::vec2(v)); },
        Tweens::Value(glm::dvec2(end), 0, 0), d, target);
}

Tween To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
         const glm::vec3& end, float d, const Object* target) {
    return Tweens::Get().MakeValue(
        [get = std::move(get)] { return Tweens::Value(glm::dvec3(get()), 0); },
        [set = std::move(set)](const Tweens::Value& v) { set(glm::vec3(v)); },
        Tweens::Value(glm::dvec3(end), 0), d, target);
}

Tween To(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
         const glm::vec4& end, float d, const Object* target) {
    return Tweens::Get().MakeValue(
        [get = std::move(get)] { return Tweens::Value(get()); },
        [set = std::move(set)](const Tweens::Value& v) { set(glm::vec4(v)); }, Tweens::Value(end),
        d, target);
}

// The final true selects slerp, so the value stays a rotation on the way instead of being blended
// part by part.
Tween To(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
         const glm::quat& end, float d, const Object* target) {
    return Tweens::Get().MakeValue(
        [get = std::move(get)] { return ToValue(get()); },
        [set = std::move(set)](const Tweens::Value& v) { set(ToQuat(v)); }, ToValue(end), d, target,
        true);
}

// The start is passed in, so no getter is needed and the first update begins at from. An empty
// onValue is allowed; time then passes without a call.
Tween VirtualFloat(float from, float to, float d, std::function<void(float)> onValue) {
    const Tweens::Value start(from, 0, 0, 0);
    return Tweens::Get().MakeValue(
        nullptr,
        [fn = std::move(onValue)](const Tweens::Value& v) {
            if (fn) fn(static_cast<float>(v.x));
        },
        Tweens::Value(to, 0, 0, 0), d, nullptr, false, &start);
}

// The values stay in double throughout; only the duration is narrowed to float.
Tween VirtualDouble(double from, double to, double d, std::function<void(double)> onValue) {
    const Tweens::Value start(from, 0, 0, 0);
    return Tweens::Get().MakeValue(
        nullptr,
        [fn = std::move(onValue)](const Tweens::Value& v) {
            if (fn) fn(v.x);
        },
        Tweens::Value(to, 0, 0, 0), static_cast<float>(d), nullptr, false, &start);
}

// A value tween without getter or setter whose length is the delay, so fn runs when it completes.
// Killing it plainly cancels the call, while killing it with complete makes the call at once.
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime) {
    const Tweens::Value zero(0.0);
    Tween t = Tweens::Get().MakeValue(nullptr, nullptr, zero, delay, nullptr, false, &zero);
    t.SetUpdate(unscaledTime).SetEase(Ease::Linear).OnComplete(std::move(fn));
    return t;
}

Sequence DOSequence() {
    return Tweens::Get().MakeSequence();
}

// The count covers top-level tweens only, so a sequence counts as one. It is 0 for a null target
// or when no service exists.
int DOKill(const Object* target, bool complete) {
    Tweens* t = Tweens::Find();
    return t ? t->KillTarget(target, complete) : 0;
}

}  // namespace eng
