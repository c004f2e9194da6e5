/*
 * Gives widget tests an engine with no game on it, where time moves only through Frame. A test
 * builds a canvas with MakeCanvas, hangs rectangles or images under it, and points at them through
 * the input driver, using Screen to turn canvas points into pixels. The driver runs frames through
 * the same Frame, so pointer steps and test steps share one clock.
 */
#pragma once
// A bare engine on a manual clock with one screen-space canvas, for widget tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = std::make_shared<eng::ManualClock>();
        engine_ = std::make_unique<eng::Engine>(
            eng::EngineConfig{clock_, std::make_shared<eng::ManualWallClock>()});
        // Set before a test makes its canvases, so one design unit is one pixel for them.
        input.SetScreen(kScreen);
    }
    void TearDown() override { engine_.reset(); }

    // 750 x 1334 pixels: one pixel per design unit.
    static constexpr glm::vec2 kScreen{750.0f, 1334.0f};

    void Frame(double dt = 1.0 / 60.0) {
        clock_->Advance(dt);
        engine_->Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    eng::Node* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        eng::Node* n = engine_->scenes().active().CreateRoot(name);
        n->AddComponent<eng::RectTransform>();
        auto* c = n->AddComponent<eng::Canvas>();
        c->sortingOrder = sortingOrder;
        n->AddComponent<eng::CanvasScaler>();
        // Called here so the canvas is fitted at once, without waiting for a frame.
        c->Fit();
        n->AddComponent<eng::GraphicRaycaster>();
        return n;
    }
    // A child rectangle anchored at the parent's centre.
    static eng::Node* AddRect(eng::Node* parent, const std::string& name, glm::vec2 pos,
                              glm::vec2 size) {
        eng::Node* n = parent->AddChild(name);
        auto* rt = n->AddComponent<eng::RectTransform>();
        // With both anchors at the parent's centre, the size delta is the rectangle's whole size
        // and the position its offset from that centre.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return n;
    }
    static eng::Image* AddImage(eng::Node* parent, const std::string& name, glm::vec2 pos,
                                glm::vec2 size) {
        return AddRect(parent, name, pos, size)->AddComponent<eng::Image>();
    }
    // Screen pixel of a canvas point (design units from the centre, y up).
    static glm::vec2 Screen(glm::vec2 canvas) {
        // On the 750 x 1334 screen the canvas point (0, 0) is pixel (375, 667).
        return eng::UiSystem::Get().CanvasToScreen(canvas);
    }

    eng::Engine& engine() { return *engine_; }
    eng::InputDriver input{[this] { Frame(); }};

  private:
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
};
