/*
 * Shows or hides the body, hair, hand and gear nodes of a character to match the current world.
 * Waking subscribes to the SetPlayer message, and both that message and enabling run Refresh.
 * Refresh calls CharShow for the bare looks and then SetPlayer for the gear. The order matters,
 * because SetPlayer hides hair and hands under gear but does not turn them back on.
 */
#include "presentation/CharShowProxy.h"

#include "core/Util.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

void Show(const NodeLink& link, bool on) {
    // A model without that piece skips it.
    if (eng::Node* n = link.Get()) Util::SetExpandActive(n, on);
}

}  // namespace

// The message connection is left out, so a copy subscribes for itself in Awake.
CharShowProxy::CharShowProxy(const CharShowProxy& o) : eng::Component(o) {
    EachField([&](const char*, NodeLink CharShowProxy::*m) { this->*m = o.*m; });
}

int CharShowProxy::EquipmentLevel(const std::string& name) {
    static const char* const kLevels[] = {"Helmet", "Hand pads", "Foot pads", "Shoulder pads",
                                          "Armor"};
    for (int i = 0; i < 5; ++i)
        if (name == kLevels[i]) return i + 1;
    return 0;
}

bool CharShowProxy::ResolvePrefabLinks(eng::Node&, std::string& error) {
    bool ok = true;
    // After the first failure the remaining links are skipped, so the error names that one field.
    EachField([&](const char* key, NodeLink CharShowProxy::*m) {
        if (ok && !ResolveLink(*node(), this->*m, error)) {
            error = std::string(key) + ": " + error;
            ok = false;
        }
    });
    return ok;
}

void CharShowProxy::OnCloned(const CloneMap& map) {
    EachField([&](const char*, NodeLink CharShowProxy::*m) { RemapLink(this->*m, map); });
}

void CharShowProxy::Awake() {
    setPlayer_ = MsgConnection(SendType::SetPlayer,
                               BroadcastCallBack::Bind<&CharShowProxy::OnSetPlayer>(this));
}

void CharShowProxy::OnEnable() {
    Refresh();
}

void CharShowProxy::OnSetPlayer(ObjArray&) {
    Refresh();
}

void CharShowProxy::Refresh() {
    CharShow();
    SetPlayer();
}

void CharShowProxy::CharShow() {
    const WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    // Without a world the index is 0, which matches neither body, so both are hidden.
    const int i = world ? world->PlayerIndex() : 0;
    for (const NodeLink* n : {&Char1, &Char1LeftHand, &Char1RightHand, &Hair}) Show(*n, i == 1);
    for (const NodeLink* n : {&Char2, &Char2LeftHand, &Char2RightHand, &Hat}) Show(*n, i == 2);
}

void CharShowProxy::SetPlayer() {
    const WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    // Level 3, "Foot pads", hides hair, hat and bare hands, shows helmet, hand pads and foot pads,
    // and hides shoulder pads and armor.
    const int e = world ? EquipmentLevel(world->CurPlayerName) : 0;
    if (e >= 1) {
        Show(Hair, false);
        Show(Hat, false);
    }
    if (e >= 2)
        for (const NodeLink* n : {&Char1LeftHand, &Char1RightHand, &Char2LeftHand, &Char2RightHand})
            Show(*n, false);
    Show(Helmet, e >= 1);
    Show(leftHandpads, e >= 2);
    Show(rightHandpads, e >= 2);
    Show(leftFootpads, e >= 3);
    Show(rightFootpads, e >= 3);
    Show(leftShoulderpads, e >= 4);
    Show(rightShoulderpads, e >= 4);
    Show(Armor, e == 5);
}
