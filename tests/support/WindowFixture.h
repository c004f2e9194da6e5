/*
 * Lets tests open windows from assets they write themselves and check which hooks ran and in what
 * order. SetUp copies the real UI assets to a temporary folder and makes it the content root. A
 * test then declares a class with PROBE_WINDOW, registers it, writes its asset with WriteWindow
 * and opens it through the window manager, while the class notes each hook in the shared HookLog.
 */
#pragma once
// Window tests: a bare engine on a manual clock, the real UI assets plus test
// windows written into a temporary content folder, and a pointer driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/assets/Content.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/UiComponents.h"
#include "launch/WindowComponents.h"
#include "support/TempDir.h"
#include "window_framework/BaseWindowWrapper.h"
#include "window_framework/UIRootTwoD.h"
#include "window_framework/WindowMgr.h"

// Hooks of every probe window, in the order they ran ("Name:Hook").
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

template <class T>
class ProbeWindow : public BaseWindowWrapper<T> {
  public:
    // Counts the opens of this one object, while HookLog covers all probe windows.
    int opened = 0;

  protected:
    void Note(const char* hook) {
        // The name comes from the derived class T, so a probe called Shop logs "Shop:OnOpen".
        HookLog().push_back(std::string(T::StaticTypeName()) + ":" + hook);
    }
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void InitMsg() override { Note("InitMsg"); }
    void OnOpen() override {
        ++opened;
        Note("OnOpen");
    }
    void ClearMsg() override { Note("ClearMsg"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        Note("OnClose");
        // The only hook here that passes on to the base. The note comes first, so it stands in the
        // log ahead of anything the base call sets off.
        BaseWindow::OnClose();
    }
};

#define PROBE_WINDOW(Name)                  \
    class Name : public ProbeWindow<Name> { \
        ENG_COMPONENT(Name)                 \
    }

class WindowTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        namespace fs = std::filesystem;
        // Must run before SetContentRoot, because it copies from the root still in force. Test
        // windows then land in the copy and leave the real assets alone.
        fs::copy(eng::ContentRoot() + "/ui", dir_ / "ui", fs::copy_options::recursive);
        eng::SetContentRoot(dir_.path());
        // The log is a static that outlives each test, so hooks of an earlier one would still be
        // in it.
        HookLog().clear();
        clock_ = std::make_shared<eng::ManualClock>();
        engine_ = std::make_unique<eng::Engine>(
            eng::EngineConfig{clock_, std::make_shared<eng::ManualWallClock>()});
        eng::RegisterEngineComponents();
        eng::RegisterUiComponents();
        RegisterWindowComponents();
        input.SetScreen({750, 1334});
    }
    void TearDown() override {
        // The engine goes first, so windows torn down with it can still reach the singletons.
        engine_.reset();
        ISingleton::ResetAll();
        // The root is global and must not go on naming this test's folder, which is deleted with
        // the fixture.
        eng::SetContentRoot("");
    }

    // A window asset "ui/Win_<name>" with the given WindowInfo fields and children.
    void WriteWindow(const std::string& name, const std::string& info,
                     const std::string& children = "[]", bool withScript = true,
                     bool withInfo = true) {
        // Switching off the script or the info gives an incomplete asset for failure tests. With
        // both on and an empty info, "Shop" gets the components {"type": "Shop"}, {"type":
        // "WindowInfo"}.
        std::string comps;
        if (withScript) comps += R"({"type": ")" + name + R"("})";
        if (withInfo)
            comps += std::string(comps.empty() ? "" : ", ") + R"({"type": "WindowInfo")" +
                     (info.empty() ? "" : ", " + info) + "}";
        std::ofstream(dir_ / ("ui/Win_" + name + ".json"))
            << R"({"name": ")" << name
            << R"(", "layer": 5, "rect": {"stretch": true}, "components": [)" << comps
            << R"(], "children": )" << children << "}";
    }
    template <class T>
    static void Register() {
        // The asset names its script by type, so the class must be registered before the window is
        // opened.
        eng::ComponentRegistry::Get().Register<T>();
    }

    // Step(0.3) runs 18 frames of 1/60.
    void Step(double seconds, double dt = kStep) {
        // Small slack so that float sums reach the mark.
        for (double t = 0; t + 1e-9 < seconds; t += dt) Frame(dt);
    }
    void Frame(double dt = kStep) {
        clock_->Advance(dt);
        engine_->Frame();
    }

    eng::Engine& engine() { return *engine_; }
    eng::CaptureSink& log() { return *capture_; }
    WindowMgr& mgr() { return WindowMgr::Instance(); }
    std::string contentDir() const { return dir_.path(); }
    eng::InputDriver input{[this] { Frame(); }};

  private:
    TempDir dir_;
    eng::ScopedLogCapture capture_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
};
