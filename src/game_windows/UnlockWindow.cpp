/*
 * Shows the unlock offer for one BaseSceneInfo and passes the player's consent on to it. The world
 * reaches the window through the Prompt adapter, whose Open hands over the scene; OpenWindow then
 * fills the controls, sets the button state and has WindowMgr show the window. Between InitMsg and
 * ClearMsg, CheckUpgradeViewButton messages re-run CheckButton against the current gold. A click
 * unlocks the scene, closes the window and announces GoldChange. The scene is held by a plain
 * pointer and not owned, so it must outlive its use here.
 */
#include "game_windows/UnlockWindow.h"

#include "core/AmountText.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/RefEnums.h"
#include "economy/CurrencyMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "game_windows/BuyButtonState.h"
#include "game_windows/GuideWindow.h"
#include "game_windows/UpgradeWindow.h"
#include "window_framework/WindowControls.h"
#include "world/BaseSceneInfo.h"

void UnlockWindow::InitCtrl() {
    imgIcon = Util::GetChildControl<eng::Image>(node(), "Root/Image/Image");
    imgButton = Util::GetChildControl<eng::Image>(node(), "Root/Image/BG");
    shadowButton = Util::GetChildControl<eng::Shadow>(node(), "Root/Image/BG");
    btnUnlock = Util::GetChildControl<eng::Button>(node(), "Root/Image/BG");
    txtCost = Util::GetChildControl<eng::Text>(node(), "Root/Image/BG/txtCost");
    txtDesc = Util::GetChildControl<eng::Text>(node(), "Root/Image/Text");
}

void UnlockWindow::OpenWindow(BaseSceneInfo* baseSceneInfo) {
    sceneInfo = baseSceneInfo;
    if (!sceneInfo) return;
    // The enum name serves twice: as the word after "Unlock" and as the last part of the sprite's
    // path.
    const std::string name = EnumName(sceneInfo->GetUpgradeType());
    AmountText::Set(txtCost.Get(), sceneInfo->GetUnlockCost(), "$");
    if (eng::Text* t = txtDesc.Get()) t->SetText("Unlock " + name);
    if (eng::Image* img = imgIcon.Get()) {
        const std::string path = "Atlas/UI/" + name;
        eng::SpritePtr sprite = eng::Image::spriteLoader ? eng::Image::spriteLoader(path) : nullptr;
        img->SetSprite(sprite);
        // Without a renderer nothing loads; the name still says what is meant.
        if (!sprite) img->spriteName = path;
    }
    CheckButton();
    WindowMgr::Instance().OpenWindow<UnlockWindow>();
}

void UnlockWindow::CheckButton() {
    if (!sceneInfo) return;
    // Gold equal to the cost is enough: at a cost of 500, 500 enables the button and 499 greys it.
    const bool affordable = CurrencyMgr::Instance().Gold() >= sceneInfo->GetUnlockCost();
    const ToolMgr& tool = ToolMgr::Instance();
    if (eng::Button* b = btnUnlock.Get()) b->SetInteractable(affordable);
    BuyButtonState::Show(btnUnlock.Get(), affordable);
    if (eng::Image* img = imgButton.Get())
        img->SetColor(tool.HexToColor(affordable ? UNLOCK_COLOR : LOCK_COLOR));
    if (eng::Shadow* s = shadowButton.Get())
        s->effectColor = tool.HexToColor(affordable ? UNLOCK_SHADOW_COLOR : LOCK_SHADOW_COLOR);
}

void UnlockWindow::OnUnlockClick() {
    if (sceneInfo) sceneInfo->Unlock();
    WindowMgr::Instance().CloseWindow<UnlockWindow>();
    // No gold is deducted in this method; the message makes its listeners, such as the HUD
    // counters, re-read their values after the unlock.
    Send::SendMsg(SendType::GoldChange);
}

glm::vec3 UnlockWindow::GetUnlockButtonPos() const {
    const eng::Button* b = btnUnlock.Get();
    return b ? b->node()->position() : glm::vec3(0.0f);
}

void UnlockWindow::OnCheckUpgradeViewButton(ObjArray&) {
    CheckButton();
}

void UnlockWindow::OnClose() {
    // The flag goes down before the base class runs, so code asking IsOpen during the close
    // already gets false. OnPreOpen raises it.
    m_isOpen = false;
    BaseWindow::OnClose();
}

void UnlockWindow::InitMsg() {
    if (eng::Button* b = btnUnlock.Get())
        b->onClick.AddListener<&UnlockWindow::OnUnlockClick>(this);
    msgs_.Add<&UnlockWindow::OnCheckUpgradeViewButton>(SendType::CheckUpgradeViewButton, this);
}

void UnlockWindow::ClearMsg() {
    if (eng::Button* b = btnUnlock.Get())
        b->onClick.RemoveListener<&UnlockWindow::OnUnlockClick>(this);
    msgs_.Clear();
}

namespace {
class Prompt : public ISceneUnlockPrompt {
  public:
    bool IsOpen() const override {
        UnlockWindow* w = UnlockWindow::Instance();
        return w && w->IsOpen();
    }
    void Open(BaseSceneInfo& scene) override {
        // Does nothing while there is no window instance.
        if (UnlockWindow* w = UnlockWindow::Instance()) w->OpenWindow(&scene);
    }
    void Close() override { WindowMgr::Instance().CloseWindow<UnlockWindow>(); }
};
}  // namespace

ISceneUnlockPrompt& UnlockWindowPrompt() {
    // One stateless adapter, built on first use and alive until the program ends, so callers may
    // keep the reference.
    static Prompt prompt;
    return prompt;
}

void RegisterGameWindowComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<GuideWindow>();
    reg.Register<UnlockWindow>();
    RegisterUpgradeWindow();
    WindowControls::Declare("GuideWindow", {{"Finger", "RectTransform"}});
    // Root/Image/BG is listed once per component, because the image, the shadow and the button all
    // sit on that node.
    WindowControls::Declare("UnlockWindow", {{"Root/Image/Image", "Image"},
                                             {"Root/Image/BG", "Image"},
                                             {"Root/Image/BG", "Shadow"},
                                             {"Root/Image/BG", "Button"},
                                             {"Root/Image/BG/txtCost", "Text"},
                                             {"Root/Image/Text", "Text"}});
}
