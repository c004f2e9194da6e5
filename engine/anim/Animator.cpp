/*
 * Plays keyframed clips on a node tree through a layered state machine. Each frame Update scales
 * the time step and Advance runs StepLayer on each layer in order, which moves the state's time,
 * fires clip events, writes the pose to the nodes with Sample and then takes at most one
 * transition. Layer states and parameter values live here, while states, clips and transitions are
 * read from a shared const controller. EnsureStarted must run before layers are touched, so Awake,
 * Play and Advance all call it. Event handlers may switch state or destroy the animator in
 * mid-step, which the entry counter and self handles detect.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
// Lets the name getters return a reference even when no state or clip is current.
const std::string kEmpty;
// A clip shorter than this counts as a pose: it is "done" at once.
constexpr double kMinLength = 1e-6;
// Bound on event loops per frame for very short looping clips.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      controllerPath_(other.controllerPath_),
      controller_(other.controller_),
      params_(other.params_),
      layers_(other.layers_),
      started_(other.started_) {}  // bindings point into the original tree: bind again

// The clone keeps its states and times, since started_ is copied; clearing bound_ alone makes the
// next EnsureStarted look up nodes in the new tree without restarting the layers.
void Animator::OnCloned(const CloneMap&) {
    bound_ = false;
}

// Loads before changing anything, so on failure the current controller, path and playback stay as
// they were. The error pointer may be null.
bool Animator::SetControllerPath(std::string path, std::string* error) {
    std::string why;
    auto c = AnimatorController::Load(path, why);
    if (!c) {
        if (error) *error = "controller \"" + path + "\": " + why;
        return false;
    }
    controllerPath_ = std::move(path);
    SetController(std::move(c));
    return true;
}

// Drops all playback state, because parameter, layer and clip indices are meaningful only within
// one controller. Null leaves the animator idle. Before Awake only the parameter defaults are set
// up, so they can already be changed; the layers start later.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    bindings_.clear();
    bound_ = false;
    started_ = false;
    if (!controller_) return;
    for (auto& p : controller_->parameters) params_.push_back(p.defaultValue);
    if (awoken()) EnsureStarted();
}

void Animator::Awake() {
    EnsureStarted();
}

// Binding and starting are separate steps: a clone or a rebound animator needs new node handles
// but must carry on from its current time. Default states are sampled at once, so the first pose
// shows before any time has passed.
void Animator::EnsureStarted() {
    if (!controller_) return;
    if (!bound_) Rebind();
    if (started_) return;
    started_ = true;
    layers_.assign(controller_->layers.size(), LayerState{});
    for (size_t l = 0; l < layers_.size(); ++l) {
        Enter(static_cast<int>(l), controller_->layers[l].defaultState, 0.0);
        Sample(static_cast<int>(l));
    }
}

// Builds one list per clip with one handle per curve, in curve order, because Sample pairs binding
// i with curve i. An empty path means the animator's own node.
void Animator::Rebind() {
    bound_ = true;
    if (!controller_ || !node()) {
        bindings_.clear();
        return;
    }
    // Pooled views rebind each time they are shown again: keep the lists.
    bindings_.resize(controller_->clips.size());
    for (size_t c = 0; c < bindings_.size(); ++c) {
        std::vector<Binding>& b = bindings_[c];
        b.clear();
        b.reserve(controller_->clips[c].curves.size());
        for (auto& curve : controller_->clips[c].curves)
            b.push_back({Handle<Node>(curve.path.empty() ? node() : node()->Find(curve.path))});
    }
}

void Animator::Enter(int layer, int state, double time) {
    LayerState& L = layers_[layer];
    L.state = state;
    L.time = time;
    // Events fire when their time is strictly after eventsFrom, so starting at -1 lets an event at
    // time 0 fire. When entering at 1.5, an event at exactly 1.5 counts as already passed.
    L.eventsFrom = time > 0.0 ? time : -1.0;
    // Changes on every entry, even into the same state, so a running step can tell that a handler
    // restarted it.
    ++L.entry;
}

const AnimClip* Animator::ClipOf(int layer) const {
    if (!controller_ || layer < 0 || layer >= int(layers_.size())) return nullptr;
    const int s = layers_[layer].state;
    if (s < 0) return nullptr;
    const int c = controller_->layers[layer].states[s].clip;
    return c >= 0 ? &controller_->clips[c] : nullptr;
}

// A negative layer searches all layers and takes the first with that state name. A NaN time means
// "keep going if already there, otherwise start at 0"; a real number always restarts. For example,
// 0.5 on a 2 second clip enters at 1.0 second, and negative values are clamped to 0.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureStarted();
    if (!controller_) return;
    int found = -1, at = -1;
    for (int l = 0; l < int(controller_->layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        found = controller_->layers[l].FindState(state);
        if (found >= 0) {
            at = l;
            break;
        }
    }
    if (found < 0) {
        Log::Warning("Animator: no state \"" + std::string(state) + "\" in " + controller_->name);
        return;
    }
    if (std::isnan(normalizedTime) && layers_[at].state == found) return;
    const AnimClip* clip = controller_->layers[at].states[found].clip >= 0
                               ? &controller_->clips[controller_->layers[at].states[found].clip]
                               : nullptr;
    const double t = std::isnan(normalizedTime) || !clip
                         ? 0.0
                         : double(std::max(0.0f, normalizedTime)) * clip->length;
    Enter(at, found, t);
    Sample(at);
}

// ------------------------------------------------------------- parameters

int Animator::Param(std::string_view name, AnimParamType type) const {
    // Values of every type share one float array, so the type check here is what stops, say, a
    // Bool being written as a Float. A failed lookup logs a warning; setters then do nothing and
    // getters return zero or false.
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0 || controller_->parameters[i].type != type) {
        Log::Warning("Animator: no parameter \"" + std::string(name) + "\" of that type");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view n) {
    // Stays set across frames until a transition uses it or ResetTrigger clears it.
    if (int i = Param(n, AnimParamType::Trigger); i >= 0) params_[i] = 1.0f;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Param(n, AnimParamType::Trigger); i >= 0) params_[i] = 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Param(n, AnimParamType::Int); i >= 0) params_[i] = float(v);
}
int Animator::GetInteger(std::string_view n) const {
    const int i = Param(n, AnimParamType::Int);
    return i >= 0 ? static_cast<int>(std::lround(params_[i])) : 0;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = Param(n, AnimParamType::Bool); i >= 0) params_[i] = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
    const int i = Param(n, AnimParamType::Bool);
    return i >= 0 && params_[i] != 0.0f;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int i = Param(n, AnimParamType::Float); i >= 0) params_[i] = v;
}
float Animator::GetFloat(std::string_view n) const {
    const int i = Param(n, AnimParamType::Float);
    return i >= 0 ? params_[i] : 0.0f;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= int(layers_.size()) || layers_[layer].state < 0)
        return kEmpty;
    return controller_->layers[layer].states[layers_[layer].state].name;
}

const std::string& Animator::GetCurrentClipName(int layer) const {
    const AnimClip* c = ClipOf(layer);
    return c ? c->name : kEmpty;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    const AnimClip* c = ClipOf(layer);
    if (!c) return 0.0f;
    // Not wrapped for looping clips: 5 seconds into a 2 second loop gives 2.5, so the whole part
    // counts finished loops.
    return c->length > kMinLength ? float(layers_[layer].time / c->length) : 1.0f;
}

bool Animator::HasState(std::string_view state, int layer) const {
    return controller_ && layer >= 0 && layer < int(controller_->layers.size()) &&
           controller_->layers[layer].FindState(state) >= 0;
}

// ---------------------------------------------------------------- stepping

void Animator::Update() {
    Advance(Time::deltaTime() * speed);
}

void Animator::Advance(float seconds) {
    EnsureStarted();
    if (!controller_) return;
    // The handle goes empty if a handler destroys this component, and it must be tested before
    // layers_ is read again.
    const Handle<Component> self(this);
    for (int l = 0; l < int(layers_.size()); ++l) {
        StepLayer(l, seconds);
        if (!self) return;  // an event destroyed us
    }
}

void Animator::StepLayer(int layer, double dt) {
    const AnimLayer& def = controller_->layers[layer];
    LayerState& L = layers_[layer];
    if (L.state < 0) return;
    const AnimState& st = def.states[L.state];
    const AnimClip* clip = ClipOf(layer);
    const unsigned entry = L.entry;
    const double prev = L.time;
    double next = prev + dt * st.speed;
    // A non-looping clip stops at its end and holds its last pose: from 0.9 with a step of 0.2 on
    // a 1 second clip, the time becomes 1.0. Looping time keeps growing and is wrapped only when
    // sampled.
    if (clip && !clip->loop) next = std::min(next, double(clip->length));
    L.time = next;

    // False means that the animator is gone or the layer was re-entered, so nothing here may be
    // touched afterwards.
    if (clip && !FireEvents(layer, *clip, L.eventsFrom, next)) return;
    if (layers_[layer].entry != entry) return;  // an event switched state
    L.eventsFrom = next;
    Sample(layer);  // the outgoing state shows its pose at this time, even when it is left now

    // The first match in list order wins. A negative source means any state, but such a transition
    // is skipped when its target is already current, or it would restart that state on each step
    // while its conditions hold.
    for (const AnimTransition& t : def.transitions) {
        if (t.from >= 0 && t.from != L.state) continue;
        if (t.from < 0 && t.to == L.state) continue;
        if (!Conditions(t) || !ExitTimeReached(t, st, prev, next)) continue;
        // Cleared only once the whole transition passes, so a trigger waits for a pending exit
        // time. Later layers in the same frame already see it as used.
        for (const AnimCondition& c : t.conditions)
            if (controller_->parameters[c.param].type == AnimParamType::Trigger)
                params_[c.param] = 0.0f;  // a trigger is used up by the transition it fires
        Enter(layer, t.to, 0.0);
        Sample(layer);
        break;
    }
}

// Fires events in the half-open window (from, to]. Successive steps share a boundary, so an event
// lying exactly on it fires once.
bool Animator::FireEvents(int layer, const AnimClip& clip, double from, double to) {
    if (clip.events.empty()) return true;
    const Handle<Component> self(this);
    const unsigned entry = layers_[layer].entry;
    auto dispatch = [&](const std::string& method) {
        // Indexed, with the size read again each time, because a handler may add or remove
        // components during the loop.
        for (size_t i = 0; i < node()->components().size(); ++i) {
            Component* c = node()->components()[i].get();
            if (!c->IsAlive()) continue;
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c)) r->OnAnimationEvent(method);
            if (!self || layers_[layer].entry != entry) return false;
        }
        return true;
    };
    const double len = clip.length;
    if (!clip.loop || len <= kMinLength) {
        for (const AnimEvent& e : clip.events)
            if (e.time > from && e.time <= to)
                if (!dispatch(e.method)) return false;
        return true;
    }
    // Looping: walk the loops this step crossed, firing each loop's events in order.
    const double first = std::floor(std::max(from, 0.0) / len);
    const double last = std::floor(to / len);
    // With a 1 second loop, an event at 0.25 and a step from 0.9 to 2.3, loops 0 to 2 are walked
    // and it fires at 1.25 and 2.25. Past the loop bound, the remaining events of this step are
    // dropped.
    for (double k = first; k <= last && k - first < kMaxLoopsPerStep; k += 1.0)
        for (const AnimEvent& e : clip.events) {
            const double at = k * len + e.time;
            if (at > from && at <= to)
                if (!dispatch(e.method)) return false;
        }
    return true;
}

// All conditions must hold, so an empty list passes and the exit time alone decides.
bool Animator::Conditions(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const float v = params_[c.param];
        switch (c.mode) {
            case AnimCondition::Mode::If:
                if (v == 0.0f) return false;
                break;
            case AnimCondition::Mode::IfNot:
                if (v != 0.0f) return false;
                break;
            case AnimCondition::Mode::Equals:
                if (v != c.value) return false;
                break;
            case AnimCondition::Mode::NotEqual:
                if (v == c.value) return false;
                break;
            case AnimCondition::Mode::Greater:
                if (!(v > c.value)) return false;
                break;
            case AnimCondition::Mode::Less:
                if (!(v < c.value)) return false;
                break;
        }
    }
    return true;
}

// Exit time is in normalised time of the source state. On a looping clip an
// exit time below 1 comes round once per loop; otherwise it is reached once
// and stays reached.
bool Animator::ExitTimeReached(const AnimTransition& t, const AnimState& st, double prev,
                               double next) const {
    if (!t.hasExitTime) return true;
    const int clipIndex = st.clip;
    const AnimClip* clip = clipIndex >= 0 ? &controller_->clips[clipIndex] : nullptr;
    if (!clip || clip->length <= kMinLength) return true;
    const double a = prev / clip->length, b = next / clip->length;
    const double e = t.exitTime;
    if (!clip->loop || e >= 1.0) return b >= e;
    const double k = std::floor(b - e);  // the last loop whose exit point is at or before b
    // With exit time 0.75 and a step from 1.7 to 1.8 loops, k is 1 and 1.75 lies inside, so it is
    // reached; the next step, from 1.8 to 1.9, misses it. The small tolerance admits a point equal
    // to the step's start, which lets exit time 0 pass on the first step.
    return k >= 0.0 && k + e > a - 1e-9 && k + e <= b;
}

void Animator::Sample(int layer) {
    const AnimClip* clip = ClipOf(layer);
    if (!clip) return;
    if (!bound_) Rebind();
    const int clipIndex = controller_->layers[layer].states[layers_[layer].state].clip;
    const auto& binds = bindings_[clipIndex];
    double t = layers_[layer].time;
    // A looping clip at exactly its length shows its first pose again. Wrapping in double before
    // narrowing to float keeps precision after long play.
    if (clip->loop && clip->length > kMinLength) t = std::fmod(t, double(clip->length));
    const float ft = static_cast<float>(t);
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        Node* n = binds[i].node.Get();
        // A curve whose node is missing or destroyed is skipped, and the others still apply.
        if (!n) continue;
        const AnimCurve& c = clip->curves[i];
        const glm::vec3 v = c.Sample(ft);
        switch (c.property) {
            case AnimProperty::Position:
                n->SetLocalPosition(v);
                break;
            case AnimProperty::Rotation:
                n->SetLocalEulerAngles(v);
                break;
            case AnimProperty::Scale:
                n->SetLocalScale(v);
                break;
            case AnimProperty::Active:
                n->SetActive(v.x > 0.5f);
                break;
        }
    }
}

}  // namespace eng
