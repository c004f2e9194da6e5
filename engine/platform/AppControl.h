#pragma once
// What game code may ask of the program around it, as an engine service:
// the App registers one and reads it after every frame. Where no App runs
// (tests, tools) there is none, and nothing is asked.

namespace eng {

struct AppControl {
    // End the run after this frame, through the usual quit step.
    bool quitAsked = false;
};

}  // namespace eng
