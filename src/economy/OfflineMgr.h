#pragma once
// Offline earnings: remembers when the player left and, on return, offers a
// share of the world's income for the time away (at most 30 minutes).

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
  public:
    static constexpr std::string_view OFFLINE_DATE_KEY = "OfflineDate";

    // Shows the offer for `offlineTime` counted seconds. Installed by the
    // window layer; the model never names the window class.
    using WindowOpener = std::function<void(std::int64_t offlineTime)>;

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // Seconds away, capped; 0 when the clock was set back behind the mark.
    std::int64_t CountOffTime() const;
    // true: the player leaves (focus lost, quit); false: the player is back.
    void OnPause(bool pause);
    // The plain payout for `offlineTime` seconds at `perSecondIncome`.
    double GetReward(double perSecondIncome, std::int64_t offlineTime) const;

    std::int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(std::int64_t value);

    void SetWindowOpener(WindowOpener opener) { opener_ = std::move(opener); }

    bool hasInit = false;
    int maxOffTime = 1800;
    int showWindowTime = 300;
    float rewardMul = 0.1f;

  private:
    std::int64_t m_offlineDate = 0;
    WindowOpener opener_;
};
