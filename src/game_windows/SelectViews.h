/*
 * Declares two views that are built over existing nodes and reach them through handles, which are
 * tested before use. Each view adds listeners bound to its own address, so it can be neither
 * copied nor assigned. Tweens are kept as members so that a new movement can stop the one before
 * it.
 */
#pragma once
// The upgrade panel's two bars: the tab bar at the bottom (which scene and
// which list) and the header (the chain's name, the purchase step, folding
// the panel).

#include <glm/vec3.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

class TaskMgr;

class BottomSelectView {
  public:
    static constexpr int TAB_COUNT = 5;
    // Used for a tapped tab's slide; ToDefaultScene places the highlight at once.
    static constexpr float MOVE_TIME = 0.1f;

    explicit BottomSelectView(eng::Node* itemGO);
    BottomSelectView(const BottomSelectView&) = delete;
    BottomSelectView& operator=(const BottomSelectView&) = delete;

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> selectBGTF;
    eng::Handle<eng::Node> selectRoot;
    eng::Tween bgMoveTW;
    eng::Handle<eng::Node> tipM3;
    eng::Handle<eng::Node> tipM4;

    void RefreshTip();
    // `p` is the tab's local position, of which the highlight takes only x.
    void OnBtnClick(int index, glm::vec3 p);
    void RefreshSelectBG(glm::vec3 p);
    void ToDefaultScene();
    glm::vec3 GetSelectButtonPos(int index) const;

  private:
    glm::vec3 TabPos(int index) const;
};

class TopSelectView {
  public:
    // Anchored heights of the open and the folded panel: a full fold travels 400.17 units in
    // FOLD_TIME.
    static constexpr float TOP_Y = 365.17f;
    static constexpr float DOWN_Y = -35.0f;
    static constexpr float FOLD_TIME = 0.3f;

    explicit TopSelectView(eng::Node* itemGO);
    TopSelectView(const TopSelectView&) = delete;
    TopSelectView& operator=(const TopSelectView&) = delete;

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::RectTransform> rt;
    eng::Handle<eng::Node> arrowTF;
    eng::Handle<eng::Button> btnDownUp;
    eng::Handle<eng::Button> btnUpgradeCount;
    eng::Tween arrowTW, upDownTW;
    eng::Handle<eng::Text> txtTipName;
    eng::Handle<eng::Text> txtUpgradeCont;
    bool curIsUp = true;
    // Not owned: it belongs to the current world and goes stale when that is replaced.
    TaskMgr* taskMgr = nullptr;

    void RefreshTipName();
    void RefreshUpgradeCountText();
    void OnUpgradeCountClick();
    void OnDownUpClick();
    void RefreshArrowImage(float moveTime);
};
