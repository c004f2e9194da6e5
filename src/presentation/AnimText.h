#pragma once
// A text widget that counts up (or down) to a new whole number over a short
// time; small changes, and the first change after it was hidden, show at once.

#include <string>

#include "engine/ui/Graphic.h"

class AnimText : public eng::Text {
    ENG_COMPONENT(AnimText)

    std::string headStr;
    float animTime = 0.5f;
    float curAnimTime = 0.0f;
    int targetValue = 0;
    int curValue = 0;
    int lastValue = 0;
    bool skipAnim = true;
    int skipNumLimit = 3;

    void SetHeadStr(std::string head) { headStr = std::move(head); }
    void SetAnimTime(float time) { animTime = time; }
    void SetTarget(int value);

  protected:
    void Update() override;
    void OnDisable() override { skipAnim = true; }

  private:
    void RefreshText();
};
