#pragma once
// One backpack slot of boost items: a row of the boost table and how many
// of its items the player holds.

#include <string_view>

class RefBoost;

class BoostInfo {
  public:
    static constexpr std::string_view BOOST_BACKPACK_KEY = "BoostBackpack_";

    explicit BoostInfo(const RefBoost& ref);

    int BoostBackpack() const { return m_boostBackpack; }
    // Stores the count and sends BoostBackpackChange.
    void SetBoostBackpack(int value);

    // Spends `count` items and runs their time on the timer of their type.
    void Use(int count);
    void Add(bool showTip);

    const RefBoost& refBoost() const { return *refBoost_; }
    int index() const { return index_; }

  private:
    const RefBoost* refBoost_;
    int index_ = 0;
    int m_boostBackpack = 0;
};
