#pragma once
// Easing curves: map a tween's normalised time (0..1) to its progress.
// Back and Flash read an amplitude (Back's overshoot, Flash's number of
// flashes); pass NaN to get the curve's own default.

#include <cstdint>
#include <limits>

namespace eng {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    // Swings between start and end `amplitude` times (odd: ends at the end
    // value, even: back at the start). The period is reserved for curves
    // that decay; none does yet.
    Flash,
};

inline constexpr float kEaseDefaultAmplitude = std::numeric_limits<float>::quiet_NaN();

float EaseValue(Ease ease, float t, float amplitude = kEaseDefaultAmplitude, float period = 0.0f);

}  // namespace eng
