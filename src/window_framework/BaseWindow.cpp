/*
 * Takes a window from hidden to shown and back. DoOpen resets the node, runs the hooks, shows it
 * and starts the entry animation; DoClose runs the closing hooks, and OnClose hides the node once
 * the exit animation ends. WindowMgr drives both, and a window's own close request goes back
 * through it so that its list of open windows stays right. Both animations share tweener, so
 * starting one cancels the tween held there, and hasOpen changes before either begins.
 */
#include "window_framework/BaseWindow.h"

#include "core/ToolMgr.h"
#include "engine/log/Log.h"
#include "engine/ui/Widgets.h"
#include "window_framework/WindowMgr.h"

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = node()->GetComponent<WindowInfo>();
        if (!m_windowInfo) {
            // An asset without its settings still behaves, with the defaults.
            eng::Log::Error("WindowInfo missing on " + std::string(TypeName()));
            m_windowInfo = node()->AddComponent<WindowInfo>();
        }
    }
    return m_windowInfo.Get();
}

void BaseWindow::Awake() {
    AddClose();
    InitCtrl();
    // Added when the asset has none, because the alpha animations use canvasGroup without a null
    // check.
    canvasGroup = node()->GetOrAddComponent<eng::CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    eng::Node* go = InstantiateUiPrefab(WindowMgr::kWindowClose);
    if (!go) return;
    go->SetLayer(node()->layer());
    go->SetName("EmptyClose");
    go->SetParent(node(), false);
    // Behind every part of the window: only taps outside its content reach it.
    go->SetAsFirstSibling();
    if (auto* btn = go->GetComponent<eng::Button>()) {
        // Drops listeners the prefab copy may carry, so that CloseWindow is the only reaction to a
        // tap.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener<&BaseWindow::CloseWindow>(this);
    }
    emptyClose = go;
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(std::string(TypeName()));
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    // The reset comes before OnPreOpen, so whatever that hook changes on the node is not
    // overwritten.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    node()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the animation, so a second close during it does nothing, while an open during
    // it is accepted and cancels it.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    node()->SetActive(false);
}

// Undoes what the last close animation left behind: a Scale close ends at scale 0 and an Alpha
// close at alpha 0, which would keep the next opening invisible. The position follows the authored
// type, not the reduced one, so a sliding window that only fades still appears at openPos.
void BaseWindow::ResetWindow() {
    WindowInfo* info = windowInfo();
    node()->SetLocalPosition(info->openAnimType == OpenAnimType::Position ? info->openPos
                                                                          : glm::vec3(0.0f));
    node()->SetLocalScale(glm::vec3(1.0f));
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

namespace {
// With reduced motion every moving or growing window only fades.
OpenAnimType Motion(OpenAnimType authored) {
    if (!ToolMgr::Instance().reducedMotion) return authored;
    return authored == OpenAnimType::None || authored == OpenAnimType::Custom ? authored
                                                                              : OpenAnimType::Alpha;
}
}  // namespace

// Window animations run on unscaled time, so they play while the game is paused.
void BaseWindow::PlayOpenAnim() {
    // Stops a close still running, so its completion cannot call OnClose and hide the window being
    // opened.
    if (tweener) tweener.Kill(false);
    tweener = eng::Tween{};
    WindowInfo* info = windowInfo();
    eng::Node* n = node();
    const float t = info->animTime;
    switch (Motion(info->openAnimType)) {
        case OpenAnimType::None:
            OnOpen();
            break;
        case OpenAnimType::Position:
            n->SetLocalPosition(info->defaultPos);
            tweener = eng::DOLocalMove(n, info->openPos, t).SetUpdate(true);
            break;
        case OpenAnimType::Scale:
            n->SetLocalScale(glm::vec3(0.0f));
            tweener = eng::DOScale(n, 1.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->SetAlpha(0.0f);
            tweener = eng::DOFade(canvasGroup.Get(), 1.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->SetAlpha(0.0f);
            n->SetLocalScale(glm::vec3(0.0f));
            tweener = eng::DOScale(n, 1.0f, t).SetUpdate(true);
            eng::DOFade(canvasGroup.Get(), 1.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::Custom:
            OnOpen();
            eng::Log::Error("未实现");
            break;
    }
    // None and Custom have already called OnOpen and left tweener empty; the other cases call it
    // when the tween ends.
    if (tweener)
        tweener.OnComplete([this] {
            OnOpen();
            tweener = eng::Tween{};
        });
}

void BaseWindow::PlayCloseAnim() {
    if (tweener) tweener.Kill(false);
    tweener = eng::Tween{};
    WindowInfo* info = windowInfo();
    eng::Node* n = node();
    const float t = info->animTime;
    switch (Motion(info->closeAnimType)) {
        case OpenAnimType::None:
            OnClose();
            break;
        case OpenAnimType::Position:
            n->SetLocalPosition(info->openPos);
            tweener = eng::DOLocalMove(n, info->defaultPos, t).SetUpdate(true);
            break;
        case OpenAnimType::Scale:
            tweener = eng::DOScale(n, 0.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::Alpha:
            tweener = eng::DOFade(canvasGroup.Get(), 0.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = eng::DOScale(n, 0.0f, t).SetUpdate(true);
            eng::DOFade(canvasGroup.Get(), 0.0f, t).SetUpdate(true);
            break;
        case OpenAnimType::Custom:
            OnClose();
            eng::Log::Error("未实现");
            break;
    }
    if (tweener)
        tweener.OnComplete([this] {
            OnClose();
            tweener = eng::Tween{};
        });
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A mask may still be held when the window reopens during its close animation, since the
    // cancelled animation never reached OnClose; it goes back to the pool before another is taken.
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    mask = WindowMgr::Instance().GetMaskView(node());
}
