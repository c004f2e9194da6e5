#pragma once
// The game's one random source. Seedable so that tests and the balance
// simulator replay the same draws.

#include <cmath>
#include <cstdint>
#include <random>

class Random {
  public:
    static std::mt19937& Engine() {
        static std::mt19937 engine{std::random_device{}()};
        return engine;
    }
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }

    // Integer in [min, max); min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    // Integer in [min, max]; min when max < min.
    static int RangeInclusive(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max)(Engine());
    }
    // Float in [min, max].
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min,
                                                     std::nextafter(max, max + 1.0f))(Engine());
    }
    // Float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
};
