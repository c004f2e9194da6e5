#pragma once
// The rating prompt's manager: when the task that marks a player who has
// stayed a while unlocks (ShowRate), the prompt opens, once per player: the
// showing is stored, and a later ShowRate finds it and asks nothing.

#include <string_view>

#include "core/Send.h"
#include "core/Singleton.h"

class RateMgr : public Singleton<RateMgr> {
  public:
    static constexpr std::string_view RATE_SHOWN_KEY = "RateShown";

    void Init();
    void Clear() { msgs_.Clear(); }

    bool WasShown() const;
    void ShowRateWindow();
    // The store's rating page, through the ads and analytics bundle.
    void ShowRate();

    void OnShowRate(ObjArray& objs);

  private:
    MsgConnections msgs_;
};
