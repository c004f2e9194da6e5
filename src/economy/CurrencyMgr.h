#pragma once
// The wallet: gold (earned and spent by the economy) and diamonds (stored
// and shown only). Every set is written through to the store and announced
// on the bus.

#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

// Told after every gold gain, once the new amount is stored and announced.
class IGoldGainListener {
  public:
    virtual ~IGoldGainListener() = default;
    virtual void OnGoldGain() = 0;
};

class CurrencyMgr : public Singleton<CurrencyMgr> {
  public:
    static constexpr std::string_view GOLD = "Gold";
    static constexpr std::string_view DIAMOND_KEY = "Diamond";
    // The largest finite double times 0.99 in single precision; gold never
    // rises above it.
    static constexpr double GOLD_CAP =
        std::numeric_limits<double>::max() * static_cast<double>(0.99f);

    double Gold() const { return m_gold; }
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    void SetDiamond(double value);

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void DeleteData();

    void AddCoin(double value);
    // No balance check: callers compare Gold() with the price first.
    void MinusCoin(double value);
    void AddDiamond(double value) { SetDiamond(Diamond() + value); }
    void MinusDiamond(double value) { SetDiamond(Diamond() - value); }
    void CheckOverflow(bool isoverflow);

    // In the order added; a listener added twice is told once.
    void AddGoldGainListener(IGoldGainListener* listener);
    void RemoveGoldGainListener(IGoldGainListener* listener);

  private:
    double m_gold = 0.0;
    double m_diamond = 0.0;
    std::vector<IGoldGainListener*> m_goldGainListeners;
    // Payments fall every second: their message arguments and the copy of
    // the listeners are kept between them, one set per nesting level (a
    // listener may change the gold while it is told).
    static constexpr int kReuseDepth = 4;
    std::array<ObjArray, kReuseDepth> m_goldArgs;
    std::array<std::vector<IGoldGainListener*>, kReuseDepth> m_telling;
    int m_setDepth = 0;
    int m_tellDepth = 0;
};
