#include "presentation/ClickEffectProxy.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"
#include "presentation/FxMgr.h"

void ClickEffectProxy::Awake() {
    startScale = node()->localScale();
}

void ClickEffectProxy::ScaleTo(const glm::vec3& to) {
    if (scaleTW) scaleTW.Kill(false);
    scaleTW = eng::DOScale(node(), to, SCALE_TIME);
}

void ClickEffectProxy::OnPointerDown(eng::PointerEventData&) {
    ScaleTo(startScale - glm::vec3(1.0f) * scaleMul);
    // A greyed-out button squashes but stays silent.
    const eng::Button* b = node()->GetComponent<eng::Button>();
    if (!b || b->IsInteractable()) FxMgr::PlaySound(FxMgr::SOUND_CLICK);
}

void ClickEffectProxy::OnPointerUp(eng::PointerEventData&) {
    ScaleTo(startScale);
}

void ClickEffectProxy::OnDisable() {
    if (scaleTW) scaleTW.Kill(false);
    scaleTW = eng::Tween{};
    // Only a squashed button is touched: a transform write on a node that was
    // never pressed would count as a move by hand for its layout.
    if (node() && node()->localScale() != startScale) node()->SetLocalScale(startScale);
}
