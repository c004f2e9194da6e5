#pragma once
// The top of the HUD: gold, diamonds, income per second, the x2 badge while
// double income runs, and the coins that fly into the gold counter.

#include <glm/vec3.hpp>
#include <string>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
    ENG_COMPONENT(TopDataWindow)

    TopDataWindow() = default;
    TopDataWindow(const TopDataWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* GOLD_TEXT_PATH = "Root/IncomeBg/BgMoney/txtMoney";
    static constexpr const char* GOLD_IMAGE_PATH = "Root/IncomeBg/BgMoney/imgMoney";
    static constexpr const char* DIAMOND_TEXT_PATH = "Root/IncomeBg/BgDiamond/txtDiamond";
    static constexpr const char* DIAMOND_IMAGE_PATH = "Root/IncomeBg/BgDiamond/imgDiamond";
    static constexpr const char* INCOME_TEXT_PATH = "Root/imgSecondIncomeBG/txtSecondIncome";
    static constexpr const char* MUL_TEXT_PATH = "Root/imgSecondIncomeBG/txtSecondIncome/txtMul";
    // The gear: opens the settings.
    static constexpr const char* SETTING_BUTTON_PATH = "Root/BtnSetting";
    // Flying coins: the pooled coin and the sprite it shows.
    static constexpr const char* FLY_FOLDER = "Particle";
    static constexpr const char* FLY_NAME = "FxFly";
    static constexpr const char* FLY_ICON = "coin_02";
    static constexpr float FLY_RADIUS = 0.75f;
    static constexpr float FLY_SIZE = 1.0f;

    eng::Handle<eng::Text> txtGold;
    eng::Handle<eng::Text> txtIncome;
    eng::Handle<eng::Text> txtBoostMul;
    eng::Handle<eng::Text> txtDiamond;
    eng::Handle<eng::Image> imgGold;
    eng::Handle<eng::Image> imgDiamond;
    eng::Handle<eng::Button> btnSetting;

    void RefreshGold();
    void RefreshIncome();
    // World positions; `count` coins burst out at `start` and fly to `final`.
    void ShowFlyEffect(const glm::vec3& start, const glm::vec3& final, int count,
                       const std::string& iconStr);

    void OnGoldChange(ObjArray& objs);
    void OnRefreshIncome(ObjArray& objs);
    // [0] currency (not used), [1] world position of the source, [2] int coin count.
    void OnShowFlyEffect(ObjArray& objs);
    // [0] bool on.
    void OnDoubleIncomOpen(ObjArray& objs);
    void OnSettingClick();

  protected:
    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    MsgConnections msgs_;
};
