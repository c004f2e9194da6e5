/*
 * AddDelayTime raises waitTime and Update counts it down: after adding 5 seconds, IsReady stays
 * false until they have elapsed.
 */
#pragma once
// Throttle for repeated reports: ready while waitTime <= 0.

class WaitLogEvent {
  public:
    explicit WaitLogEvent(float delay = 5.0f) : DELAY_TIME(delay) {}

    bool IsReady() const { return waitTime <= 0.0f; }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    void Update(float dt) {
        if (waitTime > 0.0f) waitTime -= dt;
    }

    float DELAY_TIME;
    float waitTime = 0.0f;
};
