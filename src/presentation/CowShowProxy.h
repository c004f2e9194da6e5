#pragma once
// The battle arena's opponents: the one the player chose stands in the
// ring, the others are hidden.

#include <string>
#include <vector>

#include "core/Send.h"
#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"
#include "presentation/NodeLinks.h"

class CowShowProxy : public eng::Component, public eng::PrefabLinked {
    ENG_COMPONENT(CowShowProxy)

    std::vector<NodeLink> showCowList;  // one per opponent, named like it
    std::vector<NodeLink> dollList;     // the arena's training dummies

    CowShowProxy() = default;
    CowShowProxy(const CowShowProxy& o)
        : eng::Component(o), showCowList(o.showCowList), dollList(o.dollList) {}

    void OnShowCow(ObjArray& objs);

    bool ResolvePrefabLinks(eng::Node& prefabRoot, std::string& error) override;
    void OnCloned(const CloneMap& map) override;

  protected:
    void Start() override;

  private:
    MsgConnection showCow_;
};
