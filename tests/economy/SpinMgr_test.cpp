#include "economy/SpinMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/D2TableMgr.h"
#include "data/RefSpin.h"
#include "support/TweenFixture.h"

namespace {

class SpinDraws : public EngineFixture {
  protected:
    void TearDown() override { RefSpin::cacheMap.clear(); }
    // Coin rows keyed 1, 2, ... with these weights, and the wheel built on them.
    static SpinMgr& Wheel(const std::vector<int>& weights) {
        std::string rows;
        for (size_t i = 0; i < weights.size(); ++i)
            rows += std::to_string(i + 1) + "\tCoin\t60\t" + std::to_string(weights[i]) + "\n";
        RefSpin::cacheMap.clear();
        D2TableMgr::LoadByTable(
            RefSpin::cacheMap,
            D2TableMgr::LoadTableByText(
                "spin", "spin\nIndex\tRewardType\tValue\tProbability\n" + rows, 2, 3));
        SpinMgr::Instance().Init();
        return SpinMgr::Instance();
    }
    static std::map<int, int> Draw(const SpinMgr& wheel, int n) {
        std::map<int, int> seen;
        for (int i = 0; i < n; ++i) ++seen[wheel.GetSpinIndex()];
        return seen;
    }
};

// 10 000 seeded draws against the weights: Pearson's chi-square stays below
// the 0.1 % critical value for the degrees of freedom, for several tables.
TEST_F(SpinDraws, DrawsFollowTheWeights) {
    // Critical values of chi-square at p = 0.001 for 1 ... 7 degrees of freedom.
    const double critical[] = {0, 10.83, 13.82, 16.27, 18.47, 20.52, 22.46, 24.32};
    const std::vector<std::vector<int>> tables = {
        {28, 5, 24, 2, 20, 8, 12, 1},  // as shipped
        {1, 1},
        {10, 0, 30},
        {1, 99, 1000},
    };
    for (const auto& weights : tables) {
        Random::Seed(20240611);
        SpinMgr& wheel = Wheel(weights);
        int total = 0, kinds = 0;
        for (int w : weights) total += w, kinds += w > 0;
        EXPECT_EQ(wheel.totalProbability, total);
        constexpr int kDraws = 10000;
        auto seen = Draw(wheel, kDraws);
        double chi2 = 0.0;
        for (size_t i = 0; i < weights.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (weights[i] == 0) {
                EXPECT_EQ(seen[index], 0) << "a weightless segment was drawn";
                continue;
            }
            const double expected = double(kDraws) * weights[i] / total;
            chi2 += (seen[index] - expected) * (seen[index] - expected) / expected;
        }
        int drawn = 0;
        for (auto& [index, count] : seen) drawn += count;
        EXPECT_EQ(drawn, kDraws) << "an index outside the table";
        EXPECT_LT(chi2, critical[kinds - 1]) << "weights " << ::testing::PrintToString(weights);
    }
}

TEST_F(SpinDraws, EdgesOfTheTable) {
    // Only weightless rows: the walk finds nothing and answers the last row.
    EXPECT_EQ(Wheel({0, 0}).GetSpinIndex(), 2);
    // An empty table draws 0 and has no segments.
    SpinMgr& empty = Wheel({});
    EXPECT_EQ(empty.GetSpinIndex(), 0);
    EXPECT_TRUE(empty.infoList.empty());
    // Lookups by Index, in table order.
    SpinMgr& wheel = Wheel({3, 4});
    ASSERT_EQ(wheel.infoList.size(), 2u);
    EXPECT_EQ(wheel.GetSpinInfo(2), &wheel.infoList[1]);
    EXPECT_EQ(wheel.GetSpinInfo(9), nullptr);
}

}  // namespace
