/*
 * Defines the task row and the map that owns the loaded rows. LoadByLine fills the fields from one
 * table line, and GetRef hands out pointers that cacheMap still owns, so they end when the map is
 * cleared.
 */
#pragma once
// Tasks: the upgrade items of every scene, in chain order.

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefTask : public RefBase {
    COWBELL_REF_ROW(RefTask)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefTask>> cacheMap;

    int TaskId = 0;
    ::TaskType TaskType = ::TaskType{};
    std::string Name;
    std::string IconName;
    std::string TipName;
    bool ChangeScene = false;
    int SceneLevel = 0;
    int MaxLevel = 0;
    float CameraOffset = 0.0f;
    std::string Precondition;

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        // Must come first: it sets the lineValue slot that every reader below uses.
        RefBase::LoadByLine(_value, _line);
        TaskId = GetInt("TaskId");
        // "Rank", "rank" and "3" all give TaskType::Rank; an empty or unknown cell gives Home, the
        // zero value.
        TaskType = GetEnum<::TaskType>("TaskType");
        Name = GetString("Name");
        IconName = GetString("IconName");
        TipName = GetString("TipName");
        // Only "true" and "false" in any letter case are accepted; "1" is logged and reads as
        // false.
        ChangeScene = GetBool("ChangeScene");
        SceneLevel = GetInt("SceneLevel");
        MaxLevel = GetInt("MaxLevel");
        CameraOffset = GetFloat("CameraOffset");
        Precondition = GetString("Precondition");
    }

    // The row with key `id`, or null (logged).
    static RefTask* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefTask key:" + std::to_string(id));
        return nullptr;
    }
};
