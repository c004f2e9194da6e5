/*
 * Turns game time into gift tips. Each step feeds two timers; one that fires draws a tip, takes a
 * slot and sends ShowTip. TipGiftInfo::Recycle gives the slot back through ChangeShowCount, which
 * lets the timers run again.
 */
#include "economy/TipGift.h"

#include "core/Random.h"
#include "core/Send.h"
#include "data/RefTipGift.h"
#include "economy/TipGiftInfo.h"
#include "engine/time/Time.h"

void TipGift::InitDic() {
    // This destroys the old infos, so pointers sent with earlier ShowTip messages no longer hold.
    infoList.clear();
    for (const auto& [index, row] : RefTipGift::cacheMap)
        infoList.push_back(std::make_unique<TipGiftInfo>(this, row.get()));
    giftTimer = Every(baseGiftTime + FIRST_GIFT_EXTRA);
    goldTimer = Every(baseGoldTime);
}

void TipGift::m_Update() {
    // Frame by frame, also when one frame stands for several.
    const eng::TimeState* t = eng::CurrentTime();
    if (!t) return;
    // Two steps of 0.016 at scale 2 become two calls with 0.032, not one with 0.064, so the free
    // slots are checked again in between.
    for (float d : t->steps()) Advance(d * t->timeScale);
}

void TipGift::Advance(float dt) {
    const std::chrono::duration<float> step(dt);
    if (!IsFull() && giftTimer.Tick(step) > 0) {
        // The first wait is 130 seconds, later ones 120. Renewing the timer before the draw makes
        // a miss wait the full period too.
        giftTimer = Every(baseGiftTime);
        RandomTip();
    }
    // The chest may just have taken the last slot.
    if (!IsFull() && goldTimer.Tick(step) > 0) RandomGold();
    for (auto& info : infoList) info->m_Update();
}

void TipGift::RandomTip() {
    const float p = firstGift ? 1.0f : GIFT_CHANCE;
    // A miss asks for kind None, which normally matches no row and so yields null.
    const TipGiftType wanted = Random::Value() <= p ? TipGiftType::Cash : TipGiftType::None;
    TipGiftInfo* info = GetGiftTip(wanted);
    if (!info) return;
    // Cleared only once a chest was found, so the certain draw is not spent on a failed lookup.
    firstGift = false;
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, ObjArray{static_cast<TipInfo*>(info)});
}

void TipGift::RandomGold() {
    // Later trophies wait 180 - 50 = 130 seconds, even when the lookup below finds nothing.
    goldTimer = Every(baseGoldTime - GOLD_TIME_CUT);
    TipGiftInfo* info = GetGiftTip(TipGiftType::GoldProduct);
    if (!info) return;
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, ObjArray{static_cast<TipInfo*>(info)});
}

void TipGift::ChangeShowCount(int count) {
    TipGroup::ChangeShowCount(count);
    if (IsFull()) {
        giftTimer.Reset();
        goldTimer.Reset();
    }
}

TipGiftInfo* TipGift::GetGiftTip(TipGiftType type) const {
    for (const auto& info : infoList) {
        auto* gift = dynamic_cast<TipGiftInfo*>(info.get());
        if (gift && gift->giftType() == type) return gift;
    }
    return nullptr;
}
