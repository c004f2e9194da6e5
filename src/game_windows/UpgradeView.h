#pragma once
// One upgrade list (one per scene, plus the extra levels): its rows are built
// from the world's tasks the first time it is shown and kept. Only the list
// on screen listens to the bus.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game_windows/UpgradeItemView.h"
#include "world/UpgradeType.h"

class TaskInfo;

class UpgradeView {
  public:
    // Pool folder and asset of a list's rows: "UI", "Upgrade_" + list name.
    static constexpr const char* POOL_FOLDER = "UI";

    UpgradeView(eng::Node* itemGO, UpgradeType type);
    UpgradeView(const UpgradeView&) = delete;
    UpgradeView& operator=(const UpgradeView&) = delete;

    eng::Handle<eng::Node> ItemGO;
    UpgradeType upgradeType;
    eng::Handle<eng::RectTransform> RT;
    std::vector<std::unique_ptr<UpgradeItemView>> itemViewList;
    bool isInit = false;

    void Show();
    void Hide();
    bool IsShown() const { return !msgs_.Empty(); }
    void InitUpgradeItemView();
    void AddExtraItem(TaskInfo* task);

    void SetExerciseSelect(TaskInfo* task);
    void SetRankSelect(TaskInfo* task);
    void SetBattleSelect();

    void RefreshUpgradeItemUpgradeCount();
    void CheckAllButton();
    void RefreshAllIncome();
    void CheckShow();
    // Where item `index`'s upgrade button is; nothing before the rows exist.
    std::optional<glm::vec3> GetButtonPos(int index) const;
    UpgradeItemView* ItemOf(const TaskInfo* task) const;

    void OnSetCurSelectColor(ObjArray& objs);
    void OnCheckUpgradeViewButton(ObjArray& objs);
    void OnRefreshUpgradeItemUpgradeCount(ObjArray& objs);
    void OnRefreshUpgradeStateView(ObjArray& objs);
    void OnRefreshUpgradeViewCondition(ObjArray& objs);

  private:
    UpgradeItemView* AddItem(TaskInfo* task, UpgradeType rowType);
    void Build();
    void Refresh();
    // Rows hold the tasks of the world they were built for: after the world
    // is loaded again they are dropped, and rebuilt when shown.
    void CheckWorld();
    // Places the rows now (not at the end of the frame), so that their
    // positions can be read at once.
    void Relayout();

    MsgConnections msgs_;
    int builtFor_ = -1;  // the world load the rows belong to
};
