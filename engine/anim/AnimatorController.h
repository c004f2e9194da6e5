#pragma once
// Animation content: clips key-framed over named descendants and a state
// machine of layers, states and transitions. Loaded from JSON (the format is
// in content/README.md); immutable once loaded and shared by every Animator
// that plays it.

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AnimProperty { Position, Rotation, Scale, Active };

struct AnimKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};  // Euler degrees for rotation; x > 0.5 means active
};

struct AnimCurve {
    std::string path;  // relative to the animator's node; "" is the node itself
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // sorted by time
    // Value at `time`: linear between keys, held before the first and after the
    // last; active curves step.
    glm::vec3 Sample(float time) const;
};

struct AnimEvent {
    float time = 0.0f;
    std::string method;
};

struct AnimClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time
};

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Int;
    float defaultValue = 0.0f;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    int param = -1;
    Mode mode = Mode::If;
    float value = 0.0f;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    std::vector<AnimCondition> conditions;
};

struct AnimState {
    std::string name;
    int clip = -1;  // -1: a state without motion
    float speed = 1.0f;
};

struct AnimLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // any-state transitions first, then in file order
    int FindState(std::string_view name) const;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimParam> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;

    int FindParameter(std::string_view name) const;

    // Parses a controller. On failure returns null and fills `error` with the
    // JSON path and the reason ("/layers/0/states/1/clip: unknown clip \"Run\"").
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc,
                                                              std::string name, std::string& error);
    // content/<path>.json, cached by path (failures are not cached).
    static std::shared_ptr<const AnimatorController> Load(std::string_view path,
                                                          std::string& error);
    static void ClearCache();
};

}  // namespace eng
