/*
 * Turns clamped, normalised time into eased progress by closed formulas, with no state kept
 * between calls. Tweens::Seek evaluates it on each update and uses the result to blend values or
 * to pick a moment on a sequence's timeline.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

float EaseValue(Ease ease, float t, float amplitude, float /*period*/) {
    constexpr float kPi = std::numbers::pi_v<float>;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: {
            // The default overshoot passes the end by about a tenth: InBack dips to roughly -0.1
            // before it rises.
            const float s = std::isnan(amplitude) ? 1.70158f : amplitude;
            if (ease == Ease::InBack) return t * t * ((s + 1.0f) * t - s);
            if (ease == Ease::OutBack) {
                const float u = t - 1.0f;
                return u * u * ((s + 1.0f) * u + s) + 1.0f;
            }
            // Each half is scaled by 0.5, so a larger overshoot keeps about the same dip.
            const float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::Flash: {
            const float a = std::isnan(amplitude) ? 1.0f : amplitude;
            // An amplitude of 0 or less plays as one swing.
            const int swings = std::max(1, static_cast<int>(std::lround(a)));
            if (t >= 1.0f) return swings % 2 == 1 ? 1.0f : 0.0f;
            const float s = t * static_cast<float>(swings);
            // With 2 swings, t = 0.6 gives s = 1.2, k = 1 and f = 0.2, so the result has fallen
            // back to 0.8. The min keeps k in the last swing if the product rounds up.
            const int k = std::min(swings - 1, static_cast<int>(s));
            const float f = s - static_cast<float>(k);
            // Odd swings rise towards the end value, even ones fall back.
            return k % 2 == 0 ? f : 1.0f - f;
        }
    }
    return t;
}

}  // namespace eng
