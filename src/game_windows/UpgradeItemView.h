#pragma once
// One row of an upgrade list: a task's icon, name, price, income, level
// progress, lock state and the levels it waits for, and the button that buys
// it. A maxed task folds into a compact "done" row. One subclass per list.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "world/UpgradeType.h"

class TaskInfo;

class UpgradeItemView {
  public:
    static constexpr const char* BG_COLOR_1 = "#27F264";
    static constexpr const char* BG_COLOR_2 = "#2D55C3";
    static constexpr const char* BG_OVER_COLOR_1 = "#27F264";
    static constexpr const char* BG_OVER_COLOR_2 = "#C16100";
    static constexpr const char* ROOT_OVER_COLOR_1 = "#DEFFC4";
    static constexpr const char* ROOT_OVER_COLOR_2 = "#FFF08D";
    static constexpr const char* BUTTON_GRAY_COLOR = "#ABABAB";
    static constexpr const char* BUTTON_UPGRADE_COLOR = "#27F264";
    static constexpr const char* BUTTON_GRAY_SHADOW_COLOR = "#6F6F6F";
    static constexpr const char* BUTTON_UPGRADE_SHADOW_COLOR = "#1FBE4C";
    static constexpr const char* BUTTON_LOCK_COLOR = "#FF9100";
    static constexpr const char* BUTTON_LOCK_SHADOW_COLOR = "#B36C1D";
    static constexpr const char* CONDITION_COMPLETE_COLOR = "#00FF0A";
    static constexpr float SHOW_MIN_Y = -6.3f;
    static constexpr float SHOW_MAX_Y = -0.2f;
    // The bands above are for a 9:16 screen, whose bottom edge is at
    // y = -6.67. The panel sits on the bottom edge, so on a taller or shorter
    // screen they move with it: add this to both.
    static float BandShift();

    // The sound of a purchase.
    static constexpr const char* UPGRADE_SOUND = "upgrade";
    static constexpr const char* NEED_CONDITIONS = "Requires";
    static constexpr const char* NEED_PREVIOUS = "Unlock the item above first";

    UpgradeItemView(eng::Node* row, UpgradeType type);
    // A row dropped before its node (a world loaded again) leaves its buttons.
    virtual ~UpgradeItemView();
    UpgradeItemView(const UpgradeItemView&) = delete;
    UpgradeItemView& operator=(const UpgradeItemView&) = delete;

    eng::Handle<eng::Node> ItemGO;
    UpgradeType upgradeType;
    eng::Handle<eng::RectTransform> rt;
    eng::Handle<eng::Node> root;
    TaskInfo* task = nullptr;
    eng::Handle<eng::Text> txtCost;
    eng::Handle<eng::Text> txtLevel;
    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Text> txtIncome;
    eng::Handle<eng::Image> imgRoot;
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Image> imgLevel;
    eng::Handle<eng::Image> imgIconBG;
    eng::Handle<eng::Image> lockImgIcon;
    eng::Handle<eng::Image> imgButton;
    eng::Handle<eng::Shadow> shadowButton;
    eng::Handle<eng::Button> btnUpgrade;
    eng::Handle<eng::Text> txtUpgradeGroundCount;
    eng::Handle<eng::RectTransform> iconRT;
    eng::Handle<eng::RectTransform> iconBGRect;
    eng::Handle<eng::Node> conditionRoot;
    eng::Handle<eng::Node> yesGO;
    eng::Handle<eng::Node> lock_showGO;
    eng::Handle<eng::Node> lock_cantShowGO;
    eng::Handle<eng::ParticleSystem> upgradeFx;
    std::vector<eng::Handle<eng::Text>> conditionTextList;
    // On the locked overlay, when the asset has them: the task's name, and
    // what it waits for (its conditions, or the row above when it has none).
    eng::Handle<eng::Text> lockTxtName;
    eng::Handle<eng::Text> lockTxtNeed;
    eng::Tween iconTW, incomeTW, levelTW, upgradeBtnTW;

    virtual void SetData(TaskInfo* task);
    virtual void OnUpgradeClick();
    virtual void RefreshCondition();
    virtual void RefreshState();
    virtual void RefreshUpgradeCount();
    virtual void RefreshLevelProgress();
    virtual void RefreshCost();
    virtual void RefreshIncome();
    virtual void CheckMax(bool needAnim);
    virtual void SetMaxColor();
    virtual bool TaskIsMax();
    virtual void CheckButton();
    // Only the rows of the exercise, rank and battle lists mark a selection.
    virtual void SetSelectColor(bool isSelect) { (void)isSelect; }

    void InitCondition();
    void RefreshAll();
    void UpradeEffect();
    void CheckShow();
    std::string GetIconPath() const;
    glm::vec3 GetButtonPos() const;

  protected:
    // The gold check, the payment and the levels, as every level purchase makes them.
    bool BuyLevels();
    void AfterPurchase(bool burst);
    void SetButtonColors(const char* face, const char* shadow);
    void SetIconBGColor(const char* hex);

    // What the texts show now: a refresh that finds the same numbers writes
    // nothing, so the once-a-second gold change costs no text work.
    double shownCost_ = -1.0;
    double shownIncome_ = -1.0;
    int shownCount_ = -2;
    int shownLevel_ = -1;
    bool maxShown_ = false;
};

class UpgradeItemHome : public UpgradeItemView {
  public:
    using UpgradeItemView::UpgradeItemView;
    // Furniture is bought once: the asset's level, count and income texts stay.
    void RefreshLevelProgress() override {}
    void RefreshUpgradeCount() override {}
    void RefreshIncome() override {}
    void RefreshState() override {}
};

// The rows that can also be chosen as what the scene shows.
class SelectableItemView : public UpgradeItemView {
  public:
    static constexpr const char* SELECT_COLOR = "#DDCA00";
    static constexpr const char* NO_SELECT_COLOR = "#C0C0C0";
    // Where the select label goes in a compact row.
    static constexpr glm::vec2 MAX_SELECT_POS{474.0f, 0.0f};

    SelectableItemView(eng::Node* row, UpgradeType type);
    ~SelectableItemView() override;

    eng::Handle<eng::Text> txtSelect;
    eng::Handle<eng::Button> btnSelect;

    virtual void OnSelectClick() = 0;

  protected:
    void ShowSelect(bool btnVisible, bool txtVisible);
    void PaintSelect(const char* hex, bool selected);
    bool SelectIsColor(const char* hex) const;
    // The label (and its tap area) slide to the right side of a compact row.
    void MoveSelectToMax(bool needAnim);
};

class UpgradeItemExercise : public SelectableItemView {
  public:
    using SelectableItemView::SelectableItemView;
    void SetData(TaskInfo* task) override;
    void OnUpgradeClick() override;
    void CheckMax(bool needAnim) override;
    void OnSelectClick() override;
    void SetSelectColor(bool isSelect) override;
};

class UpgradeItemRank : public SelectableItemView {
  public:
    using SelectableItemView::SelectableItemView;
    void SetData(TaskInfo* task) override;
    void CheckMax(bool needAnim) override;
    void OnSelectClick() override;
    void SetSelectColor(bool isSelect) override;
};

class UpgradeItemBattle : public SelectableItemView {
  public:
    static constexpr const char* BATTLE_SELECT_COLOR = "#008FDD";

    using SelectableItemView::SelectableItemView;
    void SetData(TaskInfo* task) override;
    void OnUpgradeClick() override;
    void OnSelectClick() override;
    void SetSelectColor(bool isSelect) override;
    void Refresh();
};

// Extra levels of an owned task: five steps of 5 % more income each.
class UpgradeItemSupplementary : public UpgradeItemView {
  public:
    static constexpr const char* UNLOCK_COLOR = "#FF9100";
    static constexpr const char* UNLOCK_SHADOW_COLOR = "#B36C1D";

    UpgradeItemSupplementary(eng::Node* row, UpgradeType type);

    eng::Tween progressTW;
    eng::Handle<eng::Image> imgBelong;

    void SetData(TaskInfo* task) override;
    void OnUpgradeClick() override;
    void RefreshLevelProgress() override;
    void RefreshCost() override;
    void CheckMax(bool needAnim) override;
    bool TaskIsMax() override;
    void CheckButton() override;
    void RefreshUpgradeCount() override {}
    void RefreshIncome() override {}
    void RefreshState() override {}
    std::string GetBelongIcon() const;

  private:
    int shownExtra_ = -1;
};

// The row class of a list.
std::unique_ptr<UpgradeItemView> MakeUpgradeItemView(eng::Node* row, UpgradeType type);
