#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace eng {

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshActivation();
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && node_ && node_->activeInHierarchy();
}

void Component::RefreshActivation() {
    if (!IsAlive() || destroyCalled_) return;
    const bool nodeActive = node_ && node_->activeInHierarchy();
    if (nodeActive && !awoken_) {
        // Each flag is set before its hook runs, so a hook that leads back here does not run
        // twice.
        awoken_ = true;
        Awake();
        if (!IsAlive()) return;  // Awake may destroy its own component (singleton duplicates)
    }
    // The node is asked again because Awake may have deactivated it.
    const bool want = node_ && node_->activeInHierarchy() && enabled_;
    if (want && !enableCalled_) {
        enableCalled_ = true;
        CountFrameCalls(+1);
        OnEnable();
    } else if (!want && enableCalled_) {
        enableCalled_ = false;
        CountFrameCalls(-1);
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    return Engine::Get().routines().Start(std::move(routine), this, std::move(name));
}
void Component::StopCoroutine(RoutineHandle handle) {
    Engine::Get().routines().Stop(handle);
}
void Component::StopCoroutine(std::string_view name) {
    Engine::Get().routines().StopByName(name, this);
}
void Component::StopAllCoroutines() {
    Engine::Get().routines().StopAll(this);
}

void Component::CountFrameCalls(int delta) {
    const unsigned traits = Traits();
    if (node_ && (traits & kAnyHook))
        Node::BumpFrameCount(node_, delta, (traits & kPresentationTrait) ? 0 : delta);
}

void Component::RunStartIfNeeded() {
    if (started_) return;
    started_ = true;
    Start();
}

void Component::RunDestroy() {
    if (destroyCalled_) return;
    // Set first, so an OnDisable or OnDestroy that changes activation cannot enable the component
    // again.
    destroyCalled_ = true;
    if (enableCalled_) {
        enableCalled_ = false;
        CountFrameCalls(-1);
        OnDisable();
    }
    if (awoken_) OnDestroy();
}

}  // namespace eng
