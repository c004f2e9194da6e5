#pragma once
// The scene (and upgrade tab) a task belongs to. The value is also the
// scene's index in the world's lists, the camera and the views.

#include "data/RefEnums.h"

enum class UpgradeType : int {
    Home = 0,
    Exercise = 1,
    Rank = 2,
    Battle = 3,
    Supplementary = 4,
};
COWBELL_ENUM_INFO(UpgradeType, {"Home", UpgradeType::Home}, {"Exercise", UpgradeType::Exercise},
                  {"Rank", UpgradeType::Rank}, {"Battle", UpgradeType::Battle},
                  {"Supplementary", UpgradeType::Supplementary})

// Scene and tab of a task kind; unknown kinds count as Home.
inline UpgradeType GetUpgradeType(TaskType type) {
    switch (type) {
        case TaskType::Home:
            return UpgradeType::Home;
        case TaskType::Exercise:
        case TaskType::ExerciseSupport:
            return UpgradeType::Exercise;
        case TaskType::Rank:
        case TaskType::RankSupport:
            return UpgradeType::Rank;
        case TaskType::Battle:
            return UpgradeType::Battle;
        case TaskType::Supplementary:
            return UpgradeType::Supplementary;
    }
    return UpgradeType::Home;
}
