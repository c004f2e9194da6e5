#pragma once
// Tweens: values that move from where they are to a target over time, stepped
// once per frame in the tween phase (after routines, before LateUpdate).
//
//   eng::DOLocalMove(node, {0, 1, 0}, 0.3f).SetEase(eng::Ease::InSine).OnComplete([] { ... });
//   auto seq = eng::DOSequence();
//   seq.Append(eng::DOScale(node, 1.2f, 0.1f)).AppendInterval(0.5f).Append(eng::DOScale(node, 1,
//   0.1f));
//
// Rules the game leans on:
// - the start value is read when the tween starts playing (after its delay,
//   in the first tween phase after creation), not when it is made;
// - a tween made during a frame does not consume that frame's time;
// - Kill(false) never calls OnComplete; Kill(true) jumps to the end and does;
// - a tween whose target is destroyed dies silently (no callbacks);
// - the default ease is OutQuad (Tweens::defaultEase);
// - no heap allocation per frame once tweens run: slots are reused and
//   callbacks are stored once, when the tween is made.
//
// Tween is a checked handle: it reads inactive once the tween has completed
// or been killed, and every call on an inactive handle does nothing.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class Engine;
class Node;
class TimeState;
class Tweens;

enum class LoopType : std::uint8_t { Restart, Yoyo };

enum class RotateMode : std::uint8_t {
    Fast,           // shortest way to the target orientation
    FastBeyond360,  // Euler angles interpolated as given (several turns are kept)
    LocalAxisAdd,   // adds the given Euler angles about the local axis they describe
};

class Tween {
  public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const = default;

    // complete = true: jump to the end values and call OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsPlaying() const;

    Tween& SetEase(Ease ease, float amplitude = kEaseDefaultAmplitude, float period = 0.0f);
    // true: runs on unscaled time (keeps playing while the game's time scale is 0).
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetDelay(float seconds);
    // loops < 0: forever (never completes). Ignored on sequences.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (not for quaternion tweens).
    Tween& SetRelative(bool relative = true);
    // Ties the tween's life to an object: destroyed object, dead tween.
    Tween& SetTarget(const Object* target);
    // Only what is drawn moves (a pop-up's growth): while no frame is shown
    // its end does not end a skipped stretch; every frame it stands for still
    // plays it. Its callbacks, if any, run at the end of the stretch.
    Tween& SetPresentationOnly(bool value = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    float Duration() const;  // one loop, without delay
    float Elapsed() const;   // played time after the delay

  protected:
    friend class Tweens;
    std::uint32_t owner_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// "Then" chains: tweens and callbacks placed on one timeline. The children
// belong to the sequence (their delays and finite loops count, endless loops
// play once); the
// sequence takes the target of its first child unless it has one.
class Sequence : public Tween {
  public:
    Sequence() = default;
    Sequence& Append(Tween t);
    Sequence& Join(Tween t);  // same start as the last appended item
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

  private:
    friend class Tweens;
};

// The engine service that owns and steps every tween. Get() makes it on first
// use in the current engine and adds its step to Phase::Tweens.
class Tweens {
  public:
    using Value = glm::dvec4;
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;

    explicit Tweens(Engine& engine);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    static Tweens& Get();
    static Tweens* Find();  // without creating

    // The tween phase of a frame.
    void Step();
    // Of the frames with these unscaled deltas, how many can pass as one
    // before a tween completes (it completes in the last of them). Not
    // `presenting`: presentation-only tweens are left out.
    int FramesBeforeDue(std::span<const float> upcoming, float timeScale,
                        bool presenting = true) const;

    int activeCount() const { return alive_; }
    // Kills every tween aimed at `target`; returns how many.
    int KillTarget(const Object* target, bool complete = false);

    Ease defaultEase = Ease::OutQuad;

    // ---- the cores every helper below is made of
    // Lerps (or, with slerp, interpolates as a quaternion x, y, z, w) from
    // get() to `end`; a null getter starts from `from`.
    Tween MakeValue(Getter get, Setter set, const Value& end, float duration, const Object* target,
                    bool slerp = false, const Value* from = nullptr);
    enum class Channel : std::uint8_t {
        LocalPosition,
        Position,
        LocalScale,
        LocalRotation,  // quaternion, shortest way
        Rotation,
        LocalEuler,  // Euler degrees, as given
        Euler,
        LocalAxisAdd,
    };
    // `axes`: bit i set = component i is tweened, the others are left alone.
    Tween MakeNode(Node* node, Channel channel, const glm::vec4& end, float duration,
                   std::uint8_t axes = 0x7);
    Tween MakePath(Node* node, std::span<const glm::vec3> points, float duration, bool local);
    Sequence MakeSequence();

  private:
    friend class Tween;
    friend class Sequence;
    enum class Kind : std::uint8_t { Value, Node, Path, Sequence };
    enum class State : std::uint8_t { Free, Alive, Dead };
    struct Item {
        double at = 0.0;
        std::uint32_t index = 0, generation = 0;  // child tween, or
        std::function<void()> callback;           // a callback
    };
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t self = 0;  // index in slots_
        State state = State::Free;
        Kind kind = Kind::Value;
        Channel channel = Channel::LocalPosition;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        std::uint8_t axes = 0x7;
        bool unscaled = false, started = false, paused = false, relative = false;
        bool hasTarget = false, slerp = false, fixedStart = false, local = false;
        bool presentationOnly = false;
        float amplitude = kEaseDefaultAmplitude, period = 0.0f;
        float duration = 0.0f, delay = 0.0f, delayLeft = 0.0f;
        int loops = 1;
        long createdFrame = 0;
        double position = 0.0;  // played seconds after the delay
        std::uint32_t parent = kNoParent;
        Handle<Object> target;
        Value start{0.0}, end{0.0};
        Getter get;
        Setter set;
        std::function<void()> onComplete, onUpdate;
        std::vector<glm::vec3> path;     // [0] is the start, filled when the tween starts
        std::vector<float> pathLengths;  // cumulative arc length per sample
        std::vector<Item> items;         // sequences
        double appendAt = 0.0, lastAt = 0.0, seqPrevious = -1.0;
    };
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    Slot* Resolve(const Tween& t);
    const Slot* Resolve(const Tween& t) const;
    Slot* ResolveItem(const Item& it);
    Tween HandleOf(std::uint32_t index) const;
    std::uint32_t Allocate();
    double Total(const Slot& s) const;
    void StepOne(float scaled, float unscaled, long frame);
    void Seek(Slot& s, double position, bool toEnd = false);
    void SeekSequence(Slot& s, double t);
    void Capture(Slot& s);
    void Apply(Slot& s, double eased);
    void Complete(Slot& s);
    void MarkDead(Slot& s);
    void Kill(Slot& s, bool complete);
    void Sweep();
    bool AddToSequence(Slot& seq, const Tween& child, double at, bool append);
    Node* NodeOf(const Slot& s) const;

    Engine& engine_;
    TimeState& time_;
    std::uint32_t serial_;
    // Slots keep their address while callbacks add tweens, and come sixteen
    // to a block: a new high of tweens alive reaches the heap once per block.
    class SlotBlocks {
      public:
        static constexpr size_t kPerBlock = 16;
        Slot& operator[](size_t i) { return blocks_[i / kPerBlock][i % kPerBlock]; }
        const Slot& operator[](size_t i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }
        size_t size() const { return size_; }
        Slot& emplace_back() {
            if (size_ == blocks_.size() * kPerBlock)
                blocks_.push_back(std::make_unique<Slot[]>(kPerBlock));
            return (*this)[size_++];
        }

      private:
        std::vector<std::unique_ptr<Slot[]>> blocks_;
        size_t size_ = 0;
    };
    SlotBlocks slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingRelease_;
    // Lists of ended paths and sequences, kept for the next ones.
    static constexpr size_t kSpareLists = 8;
    std::vector<std::pair<std::vector<glm::vec3>, std::vector<float>>> sparePaths_;
    std::vector<std::vector<Item>> spareItems_;
    int busy_ = 0;
    int alive_ = 0;
};

// ---------------------------------------------------------------- helpers
// Node transforms.
Tween DOLocalMove(Node* node, const glm::vec3& to, float duration);
Tween DOMove(Node* node, const glm::vec3& to, float duration);
Tween DOLocalMoveX(Node* node, float to, float duration);
Tween DOLocalMoveY(Node* node, float to, float duration);
Tween DOLocalMoveZ(Node* node, float to, float duration);
Tween DOMoveX(Node* node, float to, float duration);
Tween DOMoveY(Node* node, float to, float duration);
Tween DOMoveZ(Node* node, float to, float duration);
Tween DOScale(Node* node, const glm::vec3& to, float duration);
Tween DOScale(Node* node, float to, float duration);
Tween DOScaleX(Node* node, float to, float duration);
Tween DOScaleY(Node* node, float to, float duration);
Tween DOLocalRotate(Node* node, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotate(Node* node, const glm::vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Node* node, const glm::quat& to, float duration);
// Catmull-Rom through the current position and then `points`, at constant speed.
Tween DOPath(Node* node, std::span<const glm::vec3> points, float duration);
Tween DOLocalPath(Node* node, std::span<const glm::vec3> points, float duration);
inline Tween DOPath(Node* node, std::initializer_list<glm::vec3> points, float duration) {
    return DOPath(node, std::span<const glm::vec3>(points.begin(), points.size()), duration);
}
inline Tween DOLocalPath(Node* node, std::initializer_list<glm::vec3> points, float duration) {
    return DOLocalPath(node, std::span<const glm::vec3>(points.begin(), points.size()), duration);
}

// Any value through a getter and a setter; `target` (optional) ends the tween when destroyed.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
         const Object* target = nullptr);
Tween To(std::function<double()> get, std::function<void(double)> set, double end, float duration,
         const Object* target = nullptr);
Tween To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
         const glm::vec2& end, float duration, const Object* target = nullptr);
Tween To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
         const glm::vec3& end, float duration, const Object* target = nullptr);
Tween To(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
         const glm::vec4& end, float duration, const Object* target = nullptr);
// Shortest way between orientations.
Tween To(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
         const glm::quat& end, float duration, const Object* target = nullptr);
// A value that belongs to nobody: from -> to, reported on every step.
Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onValue);
Tween VirtualDouble(double from, double to, double duration, std::function<void(double)> onValue);
// Calls fn once after `delay` seconds (scaled unless unscaledTime).
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime = false);
Sequence DOSequence();
// Kills every tween on `target` (complete = true: jump to the end first).
int DOKill(const Object* target, bool complete = false);

// Helpers over any type with the named property accessors (cameras, canvas
// groups, images, rects): they compile only where used, so the types can live
// in later modules.
template <class T>
Tween DOFieldOfView(T* t, float to, float duration) {
    return To([t] { return t->fieldOfView(); }, [t](float v) { t->SetFieldOfView(v); }, to,
              duration, t);
}
template <class T>
Tween DOOrthoSize(T* t, float to, float duration) {
    return To([t] { return t->orthographicSize(); }, [t](float v) { t->SetOrthographicSize(v); },
              to, duration, t);
}
template <class T>
Tween DOFade(T* t, float to, float duration) {
    return To([t] { return t->alpha(); }, [t](float v) { t->SetAlpha(v); }, to, duration, t);
}
template <class T>
Tween DOFillAmount(T* t, float to, float duration) {
    return To([t] { return t->fillAmount(); }, [t](float v) { t->SetFillAmount(v); }, to, duration,
              t);
}
template <class T>
Tween DOAnchorPos(T* t, const glm::vec2& to, float duration) {
    return To([t] { return glm::vec2(t->anchoredPosition()); },
              [t](const glm::vec2& v) { t->SetAnchoredPosition(v); }, to, duration, t);
}
template <class T>
Tween DOSizeDelta(T* t, const glm::vec2& to, float duration) {
    return To([t] { return glm::vec2(t->sizeDelta()); },
              [t](const glm::vec2& v) { t->SetSizeDelta(v); }, to, duration, t);
}

}  // namespace eng
