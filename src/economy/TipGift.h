#pragma once
// The gift tips: a chest of gold now and then, a trophy to sell on a slower
// beat. Both timers run on game time (the speed boost brings gifts sooner)
// and only while a slot is free; filling the last slot restarts them.

#include <chrono>

#include "economy/TipGroup.h"
#include "engine/time/PeriodicTimer.h"

class TipGiftInfo;
enum class TipGiftType;

class TipGift : public TipGroup {
  public:
    static constexpr float baseGiftTime = 120.0f;
    static constexpr float baseGoldTime = 180.0f;
    // The first chest waits a little longer than the ones after it; the
    // trophies after the first come sooner.
    static constexpr float FIRST_GIFT_EXTRA = 10.0f;
    static constexpr float GOLD_TIME_CUT = 50.0f;
    // The draw that follows the first chest finds one half of the time.
    static constexpr float GIFT_CHANCE = 0.5f;

    void InitDic() override;
    // One frame of game time.
    void m_Update() override;
    void Advance(float dt);
    // Draws a chest (certain the first time); nothing comes out if the draw misses.
    void RandomTip() override;
    void RandomGold();
    void ChangeShowCount(int count) override;
    // The first gift kind of that type in table order, or null.
    TipGiftInfo* GetGiftTip(TipGiftType type) const;

    float curTime() const { return giftTimer.elapsed().count(); }
    float giftTime() const { return giftTimer.period().count(); }
    float curGoldTime() const { return goldTimer.elapsed().count(); }
    float goldTime() const { return goldTimer.period().count(); }

    eng::PeriodicTimer giftTimer = Every(baseGiftTime + FIRST_GIFT_EXTRA);
    eng::PeriodicTimer goldTimer = Every(baseGoldTime);
    bool firstGift = true;

  private:
    static eng::PeriodicTimer Every(float seconds) {
        return eng::PeriodicTimer(std::chrono::duration<float>(seconds), eng::TimeBase::Game,
                                  eng::Overrun::Drop);
    }
};
