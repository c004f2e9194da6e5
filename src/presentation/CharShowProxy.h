#pragma once
// One character's looks: which of the two bodies the player has (the
// world's player index), and the equipment bought in the exercise hall,
// which adds up: each piece shows with every piece before it.

#include <string>

#include "core/Send.h"
#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"
#include "presentation/NodeLinks.h"

class CharShowProxy : public eng::Component, public eng::PrefabLinked {
    ENG_COMPONENT(CharShowProxy)

    NodeLink Char1, Char2;
    NodeLink Char1LeftHand, Char1RightHand, Char2LeftHand, Char2RightHand;
    NodeLink Hair, Hat;
    NodeLink Helmet;
    NodeLink leftHandpads, rightHandpads;
    NodeLink leftFootpads, rightFootpads;
    NodeLink leftShoulderpads, rightShoulderpads;
    NodeLink Armor;

    CharShowProxy() = default;
    CharShowProxy(const CharShowProxy& other);

    // 1 "Helmet" … 5 "Armor"; 0 for anything else.
    static int EquipmentLevel(const std::string& name);

    void CharShow();
    void SetPlayer();
    void OnSetPlayer(ObjArray& objs);

    // Every link in field order, for the registry and the asset check.
    template <class F>
    static void EachField(F&& f) {
        f("Char1", &CharShowProxy::Char1);
        f("Char2", &CharShowProxy::Char2);
        f("Char1LeftHand", &CharShowProxy::Char1LeftHand);
        f("Char1RightHand", &CharShowProxy::Char1RightHand);
        f("Char2LeftHand", &CharShowProxy::Char2LeftHand);
        f("Char2RightHand", &CharShowProxy::Char2RightHand);
        f("Hair", &CharShowProxy::Hair);
        f("Hat", &CharShowProxy::Hat);
        f("Helmet", &CharShowProxy::Helmet);
        f("leftHandpads", &CharShowProxy::leftHandpads);
        f("rightHandpads", &CharShowProxy::rightHandpads);
        f("leftFootpads", &CharShowProxy::leftFootpads);
        f("rightFootpads", &CharShowProxy::rightFootpads);
        f("leftShoulderpads", &CharShowProxy::leftShoulderpads);
        f("rightShoulderpads", &CharShowProxy::rightShoulderpads);
        f("Armor", &CharShowProxy::Armor);
    }

    bool ResolvePrefabLinks(eng::Node& prefabRoot, std::string& error) override;
    void OnCloned(const CloneMap& map) override;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Refresh();
    MsgConnection setPlayer_;
};
