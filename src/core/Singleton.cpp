/*
 * Keeps the reset callbacks given to Track and runs them from the back.
 */
#include "core/Singleton.h"

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void ISingleton::Track(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ISingleton::ResetAll() {
    auto& r = Resets();
    while (!r.empty()) {
        auto fn = std::move(r.back());
        // Removed before the call, as a reset may itself reach Track and grow the list.
        r.pop_back();
        fn();
    }
}
