#pragma once
// Offers a locked scene when the camera arrives at it: its icon, "Unlock "
// and its name, and a button with the gold it takes. The cost is a
// threshold, not a price: unlocking spends nothing.

#include <glm/vec3.hpp>

#include "core/Send.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"
#include "world/SceneViewPort.h"

class BaseSceneInfo;

class UnlockWindow : public BaseWindowWrapper<UnlockWindow> {
    ENG_COMPONENT(UnlockWindow)

    UnlockWindow() = default;
    UnlockWindow(const UnlockWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* LOCK_COLOR = "#BBBCBB";
    static constexpr const char* UNLOCK_COLOR = "#27F264";
    static constexpr const char* LOCK_SHADOW_COLOR = "#909090";
    static constexpr const char* UNLOCK_SHADOW_COLOR = "#18983F";

    bool IsOpen() const { return m_isOpen; }
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Image> imgButton;
    eng::Handle<eng::Shadow> shadowButton;
    eng::Handle<eng::Button> btnUnlock;
    eng::Handle<eng::Text> txtCost;
    eng::Handle<eng::Text> txtDesc;
    BaseSceneInfo* sceneInfo = nullptr;

    // Fills the window for `baseSceneInfo` and opens it.
    void OpenWindow(BaseSceneInfo* baseSceneInfo);
    void CheckButton();
    void OnUnlockClick();
    glm::vec3 GetUnlockButtonPos() const;

    void OnCheckUpgradeViewButton(ObjArray& objs);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override { m_isOpen = true; }
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    bool m_isOpen = false;
    MsgConnections msgs_;
};

// Makes the tutorial and unlock windows loadable from their assets.
void RegisterGameWindowComponents();

// The world offers a locked scene through this; it is the unlock window.
ISceneUnlockPrompt& UnlockWindowPrompt();
