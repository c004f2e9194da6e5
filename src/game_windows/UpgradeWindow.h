#pragma once
// The bottom panel of the main screen where gold is spent: one scrolling
// list per scene and one for the extra levels, the tab bar that turns the
// world and the list, and the header with the chain's name, the purchase
// step and the fold button.

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>

#include "core/Send.h"
#include "game_windows/SelectViews.h"
#include "game_windows/UpgradeView.h"
#include "window_framework/BaseWindowWrapper.h"
#include "world/UpgradeType.h"

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
    ENG_COMPONENT(UpgradeWindow)

    UpgradeWindow() = default;
    // A copy of the asset builds its own views when it wakes.
    UpgradeWindow(const UpgradeWindow& o) : BaseWindowWrapper(o) {}
    ~UpgradeWindow() override;

    static constexpr const char* GUIDE_CLICK = "GUIDE_CLICK";

    std::unique_ptr<TopSelectView> selectView;
    std::unique_ptr<BottomSelectView> bottomSelectView;
    std::map<UpgradeType, std::unique_ptr<UpgradeView>> upgradeViewDic;
    UpgradeView* CurUpgradeView = nullptr;
    eng::Handle<eng::ScrollRect> scroll;
    eng::Handle<eng::Node> guideClick;

    bool Guide() const { return m_guide; }
    void SetGuide(bool value);

    void ShowUpgradeView(UpgradeType type);
    void OnScrollValueChange(glm::vec2 value);
    void RefreshGuideClick();
    void FinishGuide();
    UpgradeView* GetUpgradeView(UpgradeType type) const;

    // World positions the tutorial points at; nothing while the button is not there.
    std::optional<glm::vec3> GetSelectButtonPos(int selectIndex) const;
    std::optional<glm::vec3> GetButtonPos(UpgradeType upgradeType, int index) const;

    void OnGoldChange(ObjArray& objs);
    void OnToDefaultScene(ObjArray& objs);
    void OnRefreshTipName(ObjArray& objs);
    void OnAddExtraTaskView(ObjArray& objs);
    void OnSelectUpgradeViewChange(ObjArray& objs);

  protected:
    void InitCtrl() override;
    void OnOpen() override { RefreshGuideClick(); }
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void InitUpgradeView();

    bool m_guide = false;
    MsgConnections msgs_;
};

// Makes the window loadable from its asset and declares the paths it reads.
void RegisterUpgradeWindow();
