#pragma once
// Enumerations that appear as table columns, with their names so that cells
// can name members ("Home", "home" or "0") and keys can be built from names
// ("BoostTotalTime_" + EnumName(BoostType::Boost_x2)).

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Format.h"

// Specialise with `name` (the enumeration's class name) and `members`.
template <class E>
struct EnumInfo;

#define COWBELL_ENUM_INFO(E, ...)                                         \
    template <>                                                           \
    struct EnumInfo<E> {                                                  \
        static constexpr std::string_view name = #E;                      \
        static constexpr auto members =                                   \
            std::to_array<std::pair<std::string_view, E>>({__VA_ARGS__}); \
    };

namespace enum_detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace enum_detail

// A member by name (any letter case) or by number; nullopt for anything else,
// numbers that name no member included.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
    text = Format::Trim(text);
    for (const auto& [n, v] : EnumInfo<E>::members)
        if (enum_detail::EqualsIgnoreCase(n, text)) return v;
    if (std::optional<int> number = Format::ParseInt(text))
        for (const auto& [n, v] : EnumInfo<E>::members)
            if (static_cast<int>(v) == *number) return v;
    return std::nullopt;
}

// The member's name, or its number when it has none.
template <class E>
std::string EnumName(E value) {
    for (const auto& [n, v] : EnumInfo<E>::members)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<int>(value));
}

// A task's kind (task table "TaskType").
enum class TaskType {
    Home = 0,
    Exercise = 1,
    ExerciseSupport = 2,
    Rank = 3,
    RankSupport = 4,
    Battle = 5,
    Supplementary = 6,
};
COWBELL_ENUM_INFO(TaskType, {"Home", TaskType::Home}, {"Exercise", TaskType::Exercise},
                  {"ExerciseSupport", TaskType::ExerciseSupport}, {"Rank", TaskType::Rank},
                  {"RankSupport", TaskType::RankSupport}, {"Battle", TaskType::Battle},
                  {"Supplementary", TaskType::Supplementary})

// A tip gift's kind (tip-gift table "TipGiftType").
enum class TipGiftType { None = 0, Cash = 1, GoldProduct = 2 };
COWBELL_ENUM_INFO(TipGiftType, {"None", TipGiftType::None}, {"Cash", TipGiftType::Cash},
                  {"GoldProduct", TipGiftType::GoldProduct})

// Boost items (boost table "BoostType").
enum class BoostType {
    Boost_x2 = 0,
    Boost_x4 = 1,
    Boost_x5 = 2,
    Boost_x10 = 3,
    Boost_x20 = 4,
    Boost_x50 = 5,
    Boost_x100 = 6,
    Boost_x500 = 7,
    Boost_x1000 = 8,
};
COWBELL_ENUM_INFO(BoostType, {"Boost_x2", BoostType::Boost_x2}, {"Boost_x4", BoostType::Boost_x4},
                  {"Boost_x5", BoostType::Boost_x5}, {"Boost_x10", BoostType::Boost_x10},
                  {"Boost_x20", BoostType::Boost_x20}, {"Boost_x50", BoostType::Boost_x50},
                  {"Boost_x100", BoostType::Boost_x100}, {"Boost_x500", BoostType::Boost_x500},
                  {"Boost_x1000", BoostType::Boost_x1000})

// Rewards of the spin wheel and the sign-in table.
enum class RewardType { Coin = 0, Item = 1, Diamond = 2 };
COWBELL_ENUM_INFO(RewardType, {"Coin", RewardType::Coin}, {"Item", RewardType::Item},
                  {"Diamond", RewardType::Diamond})

// How a shop item unlocks.
enum class UnLockType { None = 0, Gold = 1, Task = 2 };
COWBELL_ENUM_INFO(UnLockType, {"None", UnLockType::None}, {"Gold", UnLockType::Gold},
                  {"Task", UnLockType::Task})

// What an achievement counts (achievement table "Kind").
enum class AchievementKind {
    None = 0,
    FirstPurchase = 1,  // a first level bought in the row's scene
    SceneUnlock = 2,    // the row's scene unlocked
    Levels = 3,         // task levels owned, all scenes together
    Income = 4,         // best income per second
    GoldEarned = 5,     // gold earned in all
    Purchases = 6,      // task purchases made
    Taps = 7,           // taps on the world
    Ads = 8,            // rewarded ads watched to the end
    Days = 9,           // calendar days the game was played on
};
COWBELL_ENUM_INFO(AchievementKind, {"None", AchievementKind::None},
                  {"FirstPurchase", AchievementKind::FirstPurchase},
                  {"SceneUnlock", AchievementKind::SceneUnlock},
                  {"Levels", AchievementKind::Levels}, {"Income", AchievementKind::Income},
                  {"GoldEarned", AchievementKind::GoldEarned},
                  {"Purchases", AchievementKind::Purchases}, {"Taps", AchievementKind::Taps},
                  {"Ads", AchievementKind::Ads}, {"Days", AchievementKind::Days})
