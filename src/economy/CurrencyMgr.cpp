#include "economy/CurrencyMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/Format.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/Util.h"

namespace {

// Ties go to the even neighbour (the default floating-point rounding mode).
double RoundHalfEven(double v) {
    return std::nearbyint(v);
}

// The shared parser logs a stored amount that does not read back as a number.
std::optional<double> ParseAmount(const std::string& text) {
    double v = 0;
    if (Util::TryDoubleParse(text, v)) return v;
    return std::nullopt;
}

}  // namespace

void CurrencyMgr::SetGold(double value) {
    // Not a number would be stored as text that reads back as an overflow,
    // turning the wallet into the cap at the next start.
    if (std::isnan(value)) {
        eng::Log::Error("CurrencyMgr: gold set to NaN, kept at " + Format::Text(m_gold));
        return;
    }
    const double old = m_gold;
    m_gold = RoundHalfEven(value);
    // The capped set runs completely (store and both messages) before this
    // one finishes, so listeners see the cap first and then this change.
    if (m_gold > GOLD_CAP) SetGold(GOLD_CAP);
    // The requested amount is stored, not the rounded one; a capped amount
    // is capped again when it is read back.
    // On the stack: this runs on every payment.
    char text[400];
    const size_t n = Format::NumberTo(text, value, "0");
    if (n <= sizeof text)
        LocalSave::SetString(GOLD, std::string_view(text, n));
    else
        LocalSave::SetString(GOLD, Format::Number(value, "0"));
    if (m_setDepth < kReuseDepth) {
        ObjArray& args = m_goldArgs[static_cast<size_t>(m_setDepth)];
        args.resize(2);
        args[0] = value - old;
        args[1] = m_gold;
        ++m_setDepth;
        Send::SendMsg(SendType::GoldChange, args);
        --m_setDepth;
    } else {
        Send::SendMsg(SendType::GoldChange, ObjArray{value - old, m_gold});
    }
    Send::SendMsg(SendType::CheckUpgradeViewButton);
}

void CurrencyMgr::SetDiamond(double value) {
    if (std::isnan(value)) {
        eng::Log::Error("CurrencyMgr: diamonds set to NaN, kept at " + Format::Text(m_diamond));
        return;
    }
    m_diamond = RoundHalfEven(value);
    LocalSave::SetString(DIAMOND_KEY, Format::Number(m_diamond, "0"));
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::Init() {
    m_diamond = ParseAmount(LocalSave::GetString(DIAMOND_KEY, "0")).value_or(0.0);
    // A number too large for a double does not parse: treat it as overflow.
    if (std::optional<double> gold = ParseAmount(LocalSave::GetString(GOLD, "100"))) {
        m_gold = *gold;
        CheckOverflow(false);
    } else {
        m_gold = 0.0;
        CheckOverflow(true);
    }
    if (m_gold < 10) SetGold(10);
}

void CurrencyMgr::DeleteData() {
    if (m_gold < 10) SetGold(10);
}

void CurrencyMgr::AddCoin(double value) {
    SetGold(Gold() + value);
    // Over a copy: a listener may leave while it is told.
    std::vector<IGoldGainListener*> own;
    std::vector<IGoldGainListener*>& listeners =
        m_tellDepth < kReuseDepth ? m_telling[static_cast<size_t>(m_tellDepth)] : own;
    listeners.assign(m_goldGainListeners.begin(), m_goldGainListeners.end());
    ++m_tellDepth;
    for (IGoldGainListener* l : listeners)
        if (std::find(m_goldGainListeners.begin(), m_goldGainListeners.end(), l) !=
            m_goldGainListeners.end())
            l->OnGoldGain();
    --m_tellDepth;
}

void CurrencyMgr::AddGoldGainListener(IGoldGainListener* listener) {
    if (std::find(m_goldGainListeners.begin(), m_goldGainListeners.end(), listener) ==
        m_goldGainListeners.end())
        m_goldGainListeners.push_back(listener);
}

void CurrencyMgr::RemoveGoldGainListener(IGoldGainListener* listener) {
    m_goldGainListeners.erase(
        std::remove(m_goldGainListeners.begin(), m_goldGainListeners.end(), listener),
        m_goldGainListeners.end());
}

void CurrencyMgr::MinusCoin(double value) {
    SetGold(Gold() - value);
}

void CurrencyMgr::CheckOverflow(bool isoverflow) {
    if (isoverflow || m_gold > GOLD_CAP) SetGold(GOLD_CAP);
}
