/*
 * Counts the shown number from lastValue to targetValue over animTime, or sets it at once when
 * SetTarget finds the step small or skipAnim set.
 */
#include "presentation/AnimText.h"

#include <cstdlib>

#include "core/ToolMgr.h"
#include "engine/time/Time.h"

void AnimText::SetTarget(int value) {
    // Widened so that far-apart ints cannot overflow. With a limit of 3, 10 to 13 jumps and 10 to
    // 14 counts.
    if (std::abs(static_cast<long long>(curValue) - value) <= skipNumLimit || skipAnim) {
        lastValue = curValue = targetValue = value;
        curAnimTime = animTime;
        skipAnim = false;
        RefreshText();
        return;
    }
    targetValue = value;
    lastValue = curValue;
    curAnimTime = 0.0f;
}

void AnimText::Update() {
    if (curAnimTime >= animTime) return;
    curAnimTime += eng::Time::deltaTime();
    curValue = ToolMgr::Instance().Lerp(lastValue, targetValue, curAnimTime / animTime);
    if (curAnimTime >= animTime) curValue = targetValue;
    RefreshText();
}

void AnimText::RefreshText() {
    SetText(headStr + std::to_string(curValue));
}
