#pragma once
// Achievements: small goals over the game's own events. Name is a translation
// key; Scene names a scene for the kinds that have one ("Home" .. "Battle"),
// "None" otherwise; Target is the count, level sum or amount to reach.

#include <memory>
#include <optional>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefAchievement : public RefBase {
    COWBELL_REF_ROW(RefAchievement)

    // Rows by key, in file order: the list window shows them so.
    static inline OrderedMap<int, std::unique_ptr<RefAchievement>> cacheMap;

    int Id = 0;
    AchievementKind Kind = AchievementKind::None;
    std::string Scene;
    // Income and gold goals pass what a float holds exactly.
    double Target = 0.0;
    std::string Name;

    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Id = GetInt("Id");
        Kind = GetEnum<AchievementKind>("Kind");
        Scene = GetString("Scene");
        const std::string target = GetString("Target");
        if (std::optional<double> v = Format::ParseDouble(target))
            Target = *v;
        else
            eng::Log::Error("RefAchievement " + std::to_string(Id) + ": Target \"" + target +
                            "\" is no number");
        Name = GetString("Name");
    }

    // Kinds whose rows name a scene.
    bool HasScene() const {
        return Kind == AchievementKind::FirstPurchase || Kind == AchievementKind::SceneUnlock;
    }

    // The row with key `id`, or null (logged).
    static RefAchievement* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefAchievement key:" + std::to_string(id));
        return nullptr;
    }
};
