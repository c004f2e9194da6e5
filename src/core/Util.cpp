/*
 * Small setters for text, transforms and colours, plus pointer-event registration and number
 * parsing. The setters that change one component read the current value, replace that part and
 * write the whole back. Null nodes, widgets and triggers are ignored; only Entry expects a valid
 * trigger, which its callers check first.
 */
#include "core/Util.h"

#include "core/Format.h"
#include "engine/log/Log.h"

void Util::SetText(eng::Text* text, const std::tm& date) {
    if (!text) return;
    // tm counts years from 1900 and months from 0, so year 124, month 0, day 5 shows as 2024-1-5.
    text->SetText(Format::Str("{0}-{1}-{2}", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday));
}

void Util::SetExpandActive(eng::Node* node, bool isActive) {
    if (node && node->activeSelf() != isActive) node->SetActive(isActive);
}

namespace {
// Axis indexes the vector: 0 is x, 1 is y, 2 is z. Positions and angles are local to the parent.
template <int Axis>
void SetPos(eng::Node* node, float v) {
    if (!node) return;
    glm::vec3 p = node->localPosition();
    p[Axis] = v;
    node->SetLocalPosition(p);
}
template <int Axis>
void SetRot(eng::Node* node, float v) {
    if (!node) return;
    glm::vec3 e = node->localEulerAngles();
    e[Axis] = v;
    node->SetLocalEulerAngles(e);
}
}  // namespace

void Util::SetPosX(eng::Node* node, float x) {
    SetPos<0>(node, x);
}
void Util::SetPosY(eng::Node* node, float y) {
    SetPos<1>(node, y);
}
void Util::SetPosZ(eng::Node* node, float z) {
    SetPos<2>(node, z);
}
void Util::SetRotX(eng::Node* node, float x) {
    SetRot<0>(node, x);
}
void Util::SetRotY(eng::Node* node, float y) {
    SetRot<1>(node, y);
}
void Util::SetRotZ(eng::Node* node, float z) {
    SetRot<2>(node, z);
}
void Util::SetScale(eng::Node* node, float s) {
    if (node) node->SetLocalScale(glm::vec3(s));
}

// Counterpart of SetRGB: this keeps the colour and replaces the alpha, SetRGB does the reverse.
void Util::SetAlpha(eng::Graphic* graphic, float alpha) {
    if (!graphic) return;
    glm::vec4 c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

void Util::SetRGB(eng::Graphic* graphic, const glm::vec3& rgb) {
    if (!graphic) return;
    graphic->SetColor(glm::vec4(rgb, graphic->color().a));
}

// The reference points into the trigger's own list, so use it at once, as both AddListener forms
// do.
eng::EventTrigger::Entry& Util::Entry(eng::EventTrigger* trigger, eng::EventTriggerType kind) {
    if (auto* e = trigger->Find(kind)) return *e;
    trigger->triggers.push_back({kind, {}});
    return trigger->triggers.back();
}

const void* Util::AddListener(eng::EventTrigger* trigger, eng::EventTriggerType kind,
                              PointerListener listener, const void* key) {
    if (!trigger) return nullptr;
    return Entry(trigger, kind).callback.AddListener(std::move(listener), key);
}

void Util::RemoveListener(eng::EventTrigger* trigger, eng::EventTriggerType kind, const void* key) {
    if (!trigger) return;
    // Looks the entry up without creating one, and leaves it in place once its listener is gone.
    if (auto* e = trigger->Find(kind)) e->callback.RemoveListener(key);
}

bool Util::TryDoubleParse(std::string_view text, double& value) {
    if (std::optional<double> v = Format::ParseDouble(text)) {
        value = *v;
        return true;
    }
    // Overwrites the caller's earlier value, so a default must be applied after a false return,
    // not before the call.
    value = 0;
    const std::string t(text);
    eng::Log::Error(t + " Error:" + "System.FormatException: The input string '" + t +
                    "' was not in a correct format, or lies outside the range of a double.");
    return false;
}
