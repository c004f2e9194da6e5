/*
 * A test passes a config, often one from Quick, to BootWith or RestartWith, then counts log
 * entries with Count or Total. The counters keep nothing between calls: each reads the file again
 * and sees what has been written by then.
 */
#pragma once
// Boots the game with chosen ad settings and reads back the analytics log.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/TestAdNetwork.h"
#include "engine/platform/AppContext.h"
#include "support/GameFixture.h"

class AdsFixture : public GameFixture {
  protected:
    // Quick, predictable settings: ads load at once, short pauses.
    static AdsConfig Quick() {
        AdsConfig c;
        c.enableOpenIntervalTime = true;
        c.firstOpenInterstitialIntervalTime = 20.0f;
        c.OpenInterstitialIntervalTime = 10.0f;
        c.interstitialIntervalTime = 5.0f;
        c.loadSeconds = 0.0f;
        c.rewardedSeconds = 3.0f;
        c.interstitialSeconds = 2.0f;
        c.interstitialCloseAfter = 0.0f;
        return c;
    }

    // The config is put into the engine between making it and booting, so it is in place when
    // start-up runs.
    void BootWith(const AdsConfig& config) {
        MakeEngine();
        engine().Emplace<AdsConfig>(config);
        Boot();
    }
    void RestartWith(const AdsConfig& config) {
        Shutdown();
        BootWith(config);
    }

    AdManager& ads() { return AdManager::Instance(); }
    // Needs a manager that holds a test network, as the pointer is used without a check.
    TestAdNetwork& network() { return *AdManager::Instance().testNetwork(); }

    // One JSON value per line. A file that cannot be opened gives an empty list, and a malformed
    // line throws and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Both fields must match exactly, and every line in the log must have them.
    int Count(const std::string& service, const std::string& event) const {
        int n = 0;
        for (const auto& l : Lines())
            if (l["service"] == service && l["event"] == event) ++n;
        return n;
    }
    // The ad manager's own "ad_aa_Total_Event" reports with this argument.
    int Total(const std::string& what) const { return Count("ad", "ad_aa_Total_Event:" + what); }
};
