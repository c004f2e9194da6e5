#pragma once
// The game's analytics call.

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
};
