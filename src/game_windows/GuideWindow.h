#pragma once
// The tutorial's pointer: a window holding only a finger, placed every
// frame on the button the running step wants tapped.

#include <functional>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/ui/RectTransform.h"
#include "window_framework/BaseWindowWrapper.h"
#include "world/GuideType.h"

class GuideWindow : public BaseWindowWrapper<GuideWindow> {
    ENG_COMPONENT(GuideWindow)

    GuideWindow() = default;
    GuideWindow(const GuideWindow& o) : BaseWindowWrapper(o) {}

    // Band of world y in which a finger pointing into the scrolling list is shown.
    static constexpr double kBandMin = -4.2;
    static constexpr double kBandMax = -1.2;

    eng::Handle<eng::RectTransform> guideRT;
    bool IsOpen = false;

    // Where each step points (world position), or nothing when that button
    // is not known yet.
    static inline std::function<std::optional<glm::vec3>(GuideType)> pointerPosition;
    static std::optional<glm::vec3> DefaultPointerPosition(GuideType step);
    // Steps whose button sits in the scrolling list.
    static bool PointsIntoList(GuideType step);
    // An open window the step does not point into sits over the main screen
    // (the welcome-back offer, an ad, a gift): the finger must not cover it.
    static bool CoveredByOtherWindow(GuideType step);

  protected:
    void InitCtrl() override;
    void OnOpen() override { IsOpen = true; }
    void OnClose() override;
    void Update() override;
};
