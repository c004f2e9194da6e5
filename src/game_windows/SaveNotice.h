#pragma once
// Tells the player when progress stops being saved (a read-only file, a full
// disk): a notice when commits start failing, repeated while they keep
// failing, so nobody plays an hour believing it is kept. The game goes on.

#include "core/Singleton.h"

namespace eng {
class PrefStore;
}

class SaveNotice : public Singleton<SaveNotice> {
  public:
    // Once per frame; `now` in real seconds.
    void Update(const eng::PrefStore& store, double now);
    void Update();  // the engine's store and real time

    static constexpr const char* kText = "Progress cannot be saved";
    static constexpr double kRepeatSeconds = 120.0;

    int shown() const { return shown_; }

  private:
    bool failing_ = false;
    double lastShown_ = 0.0;
    int shown_ = 0;
};
