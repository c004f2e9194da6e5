/*
 * Looks windows up by name, builds them from their assets on first request, and tracks which are
 * open. A new window is hidden and placed under its layer of the UI root; opening brings it to the
 * front and hands over to BaseWindow::DoOpen. Closing removes the name from openList before
 * DoClose starts, so IsOpen is false during the close animation. Masks are pooled and reused once
 * a window has given them back.
 */
#include "window_framework/WindowMgr.h"

#include <algorithm>

#include "core/Format.h"
#include "core/GameStateMgr.h"
#include "data/LocalAssetMgr.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "window_framework/UIRootTwoD.h"

namespace {
eng::Node* Place(std::unique_ptr<eng::Node> tree) {
    if (!tree) return nullptr;
    return eng::Engine::Get().scenes().active().AddRoot(std::move(tree));
}

}  // namespace

UIRootTwoD* EnsureUIRoot() {
    if (UIRootTwoD* r = UIRootTwoD::Instance()) return r;
    eng::PrefabStatus status;
    Place(eng::Prefabs::Get().Instantiate(UIRootTwoD::kAssetPath, &status));
    // Placing the copy wakes it, and its Awake sets the instance; still null here means the asset
    // failed to load or carries no UIRootTwoD.
    if (!UIRootTwoD::Instance())
        eng::Log::Error(std::string("UI root missing: ") + UIRootTwoD::kAssetPath);
    return UIRootTwoD::Instance();
}

eng::Node* InstantiateWindowAsset(const std::string& name) {
    const eng::Node* t = LocalAssetMgr::Instance().Load_UI(name);
    return t ? Place(t->Clone()) : nullptr;
}

eng::Node* InstantiateUiPrefab(const std::string& name) {
    const eng::Node* t = LocalAssetMgr::Instance().Load_UIPrefab(name);
    return t ? Place(t->Clone()) : nullptr;
}

WindowMgr::WindowMgr() {
    // The callback captures this, so the destructor has to clear it.
    GameStateMgr::Instance().closeGroupWindow = [this](int group) { CloseGroupWindow(group); };
}

WindowMgr::~WindowMgr() {
    if (GameStateMgr::HasInstance()) GameStateMgr::Instance().closeGroupWindow = nullptr;
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    if (it != allList.end()) return it->second.Get();
    // Stored even when empty, so that a failed creation is not retried.
    BaseWindow* win = InstantiateWin(name);
    allList[name] = win;
    return win;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    eng::Node* go = InstantiateWindowAsset(winName);
    if (!go) {
        eng::Log::Error(Format::Str("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    go->SetName("Win_" + winName);
    // Hidden only after placing, so Awake has already run and InitCtrl has looked up the controls.
    go->SetActive(false);
    auto* win = go->GetComponent<BaseWindow>();
    if (!win) {
        eng::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    WinSetParent(win);
    return win;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (UIRootTwoD* root = EnsureUIRoot())
        root->SortWindow(window->node(), window->windowInfo()->windowType);
}

void WindowMgr::OpenWindowNamed(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        eng::Log::Error("open window fail window is null " + name);
        return;
    }
    if (win->hasOpen) return;
    // Runs before the name joins openList, so the window does not close itself. With A of group 2
    // open, opening B of group 2 closes A first; group 0 means no group.
    if (const int group = win->windowInfo()->group; group != 0) CloseGroupWindow(group);
    openList.push_back(name);
    // Must precede DoOpen, which places the mask by the window's sibling index.
    win->node()->SetAsLastSibling();
    win->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* win = GetWindow(winName);
    if (!win) {
        eng::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!win->hasOpen) return;
    openList.erase(std::remove(openList.begin(), openList.end(), winName), openList.end());
    win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Over a copy: each close takes its name out of openList.
    const std::vector<std::string> copy = openList;
    for (const std::string& name : copy) {
        auto it = allList.find(name);
        if (it == allList.end()) continue;
        BaseWindow* win = it->second.Get();
        // Goes through the window's virtual CloseWindow, so an override takes part.
        if (win && win->windowInfo()->group == group) win->CloseWindow();
    }
}

std::shared_ptr<MaskItemView> WindowMgr::GetMaskView(eng::Node* winTR) {
    std::shared_ptr<MaskItemView> view;
    // A view whose node has been destroyed is passed over, as it has nothing left to show.
    for (auto& v : maskItemViewList)
        if (v->State() == UIMaskState::None && v->ItemGO()) {
            view = v;
            break;
        }
    if (!view) {
        eng::Node* go = InstantiateUiPrefab(kWindowMask);
        if (!go) return nullptr;
        view = std::make_shared<MaskItemView>(go);
        maskItemViewList.push_back(view);
    }
    view->SetData(winTR);
    return view;
}

bool WindowMgr::IsOpen(const std::string& name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

void WindowMgr::Clear() {
    // A mask still lent out survives this through the window's own shared pointer, but is no
    // longer in the pool.
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
}
