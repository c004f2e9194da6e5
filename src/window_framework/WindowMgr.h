#pragma once
// Creates windows on first use and keeps them for the run; opens and closes
// them, keeps window groups exclusive, and lends dimming masks.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "window_framework/BaseWindow.h"
#include "window_framework/MaskItemView.h"

class WindowMgr : public Singleton<WindowMgr> {
  public:
    // Each game state switch closes the state window groups through this manager.
    WindowMgr();
    ~WindowMgr() override;

    // Every window ever requested; a failed creation stays as an empty entry.
    std::map<std::string, eng::Handle<BaseWindow>> allList;
    std::vector<std::string> openList;
    std::vector<std::shared_ptr<MaskItemView>> maskItemViewList;

    template <class T>
    void OpenWindow() {
        OpenWindowNamed(std::string(T::StaticTypeName()));
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(std::string(T::StaticTypeName()));
    }
    // By registration name, for code that lists the window assets.
    void OpenWindow(const std::string& winName) { OpenWindowNamed(winName); }
    void CloseWindow(const std::string& winName);
    void CloseGroupWindow(int group);
    // Created (hidden) on first request; null when creation failed.
    BaseWindow* GetWindow(const std::string& name);
    std::shared_ptr<MaskItemView> GetMaskView(eng::Node* winTR);
    bool IsOpen(const std::string& name) const;

    void Init() {}
    // Forgets everything; destroys nothing.
    void Clear();

    // Asset paths of the shared window parts.
    static constexpr const char* kWindowClose = "WindowClose";
    static constexpr const char* kWindowMask = "WindowMask";

  private:
    void OpenWindowNamed(const std::string& name);
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow* window);
};

class UIRootTwoD;
// The UI root, loaded from its asset when none is up yet (windows, the
// world's touch area).
UIRootTwoD* EnsureUIRoot();

// Window assets through the asset locations: "ui/Win_" + name, and the shared
// parts under "ui/Prefab/". The copy is placed in the active scene, so it wakes.
eng::Node* InstantiateWindowAsset(const std::string& name);
eng::Node* InstantiateUiPrefab(const std::string& name);
