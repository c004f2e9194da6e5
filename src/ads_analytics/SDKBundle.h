#pragma once
// The game's analytics call.

#include <functional>
#include <string_view>

#include "core/BroadcastCallBack.h"

class SDKBundle {
  public:
    SDKBundle() = delete;

    // Sends one design event: the name followed by ":" and each argument in
    // turn ("UnlockHome" with [3] -> "UnlockHome:3"). More arguments than the
    // bundle's limit are logged as an error; the event is still sent.
    static void TrackCustomEvent(std::string_view eventName, const ObjArray& args);
    static void TrackCustomEvent(std::string_view eventName) { TrackCustomEvent(eventName, {}); }

    // Asks the store to show its rating page and records the "RateUs"
    // event. The phone builds plug their store's page in; a desktop has
    // none, so there it is a log line "Show Rate" and the event.
    static void ShowRate();
    static inline std::function<void()> storeRatePage;
};
