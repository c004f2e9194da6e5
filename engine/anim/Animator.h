#pragma once
// Plays an AnimatorController on the node it sits on: each layer runs one
// state at a time, samples its clip onto the named descendants every Update
// (game time, Time::deltaTime), fires the clip's events on the node's event
// receivers and follows transitions when their conditions and exit time hold.
// Transitions are immediate (no blending).

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace eng {

class Node;

// Components on the animator's node that receive the clips' events by method name.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view method) = 0;
};

class Animator : public Component {
    ENG_COMPONENT(Animator)

    // Clip events fire only while it samples: logic that hangs on them is
    // not presentation, and a run with presentation off hears none.
    bool PresentationOnly() const override { return true; }

    Animator() = default;
    Animator(const Animator& other);

    // Content path of the controller ("anim/Cow" -> content/anim/Cow.json); false if it fails to
    // load.
    bool SetControllerPath(std::string path, std::string* error = nullptr);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    const std::string& controllerPath() const { return controllerPath_; }

    float speed = 1.0f;

    // Switches at once. layer -1: the first layer that has the state.
    // normalizedTime NaN: from the start, unless the state is already playing.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    // Finds the animated nodes again (after the hierarchy changed).
    void Rebind();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // "" when nothing plays.
    const std::string& GetCurrentStateName(int layer = 0) const;
    const std::string& GetCurrentClipName(int layer = 0) const;
    float GetCurrentNormalizedTime(int layer = 0) const;
    bool HasState(std::string_view state, int layer = 0) const;

    // Advances by `seconds` of animation time (Update uses Time::deltaTime × speed).
    void Advance(float seconds);

    void OnCloned(const CloneMap& map) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct LayerState {
        int state = -1;
        double time = 0.0;
        double eventsFrom = -1.0;  // events after this clip time are still to fire
        unsigned entry = 0;        // bumped on every state change
    };
    struct Binding {
        Handle<Node> node;
    };

    void EnsureStarted();
    void Enter(int layer, int state, double time);
    void StepLayer(int layer, double dt);
    bool FireEvents(int layer, const AnimClip& clip, double from, double to);
    bool Conditions(const AnimTransition& t) const;
    bool ExitTimeReached(const AnimTransition& t, const AnimState& st, double prev,
                         double next) const;
    void Sample(int layer);
    int Param(std::string_view name, AnimParamType type) const;
    const AnimClip* ClipOf(int layer) const;

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> params_;
    std::vector<LayerState> layers_;
    std::vector<std::vector<Binding>> bindings_;  // per clip, per curve
    bool bound_ = false;
    bool started_ = false;
};

}  // namespace eng
